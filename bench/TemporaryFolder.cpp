/*
 * Hands out paths in a single folder that all calls share.
 */
#include "bench/TemporaryFolder.h"

#include <QTemporaryDir>

QString temporaryPath(const QString& name)
{
    static const QTemporaryDir folder;
    return folder.filePath(name);
}
