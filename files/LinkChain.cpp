/*
 * Splits paths and follows symbolic links one at a time with lstat and readlink, without opening a
 * file. The target is set only on success.
 */
#include "files/LinkChain.h"

#include <QStringBuilder>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace LinkChain {

namespace {

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;

} // namespace

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path)
{
    // Without a slash, lastIndexOf gives -1 and the whole path is the name.
    return path.mid(path.lastIndexOf('/') + 1);
}

int end(const QByteArray& path, QByteArray* target)
{
    QByteArray current = path;
    for (int links = 0;; ++links) {
        struct stat status;
        if (::lstat(current.constData(), &status) != 0) {
            // A missing file ends the chain like an ordinary one.
            if (errno != ENOENT)
                return errno;
            break;
        }
        if (!S_ISLNK(status.st_mode))
            break;
        // Forty links are followed; a forty-first gives ELOOP.
        if (links == kMostLinks)
            return ELOOP;
        char named[PATH_MAX];
        const ssize_t size = ::readlink(current.constData(), named, sizeof named);
        if (size < 0)
            return errno;
        // readlink cuts silently and adds no terminator, so a full buffer may hold only part of
        // the name.
        if (size == sizeof named)
            return ENAMETOOLONG;
        const QByteArray link(named, size);
        current = link.startsWith('/') ? link : QByteArray(folderOf(current) + '/' + link);
    }
    *target = current;
    return 0;
}

} // namespace LinkChain
