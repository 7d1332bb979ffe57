/*
 * Asks lstat, which does not follow links; errno counts only after it fails.
 */
#include "platform/MissingFile.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>

bool isMissingFile(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) != 0 && errno == ENOENT;
}
