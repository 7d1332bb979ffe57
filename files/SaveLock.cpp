#include "files/SaveLock.h"

#include "files/Descriptor.h"

#include <fcntl.h>
#include <sys/file.h>

namespace SaveLock {

namespace {

// The file at name opened without following a link or waiting on a FIFO, for reading or,
// where only writing is allowed, for writing (a save's own file may have a write-only mode).
Descriptor openToLock(int folder, const QByteArray& name)
{
    constexpr int flags = O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    Descriptor file(::openat(folder, name.constData(), O_RDONLY | flags));
    if (!file.valid() && errno == EACCES)
        file = Descriptor(::openat(folder, name.constData(), O_WRONLY | flags));
    return file;
}

bool sameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

} // namespace

void hold(int descriptor)
{
    ::flock(descriptor, LOCK_EX);
}

Found look(int folder, const QByteArray& name, struct stat* status)
{
    const Descriptor file = openToLock(folder, name);
    if (!file.valid())
        return errno == ENOENT ? Found::Nothing : Found::Foreign;
    struct stat found;
    if (::fstat(file.get(), &found) != 0 || !S_ISREG(found.st_mode))
        return Found::Foreign;
    if (status)
        *status = found;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? Found::InUse : Found::Foreign;
    return Found::LeftBehind;
}

int removeLeftBehind(int folder, const QByteArray& name)
{
    const Descriptor file = openToLock(folder, name);
    if (!file.valid())
        return errno == ENOENT ? 0 : errno == ELOOP ? EEXIST : errno;
    struct stat found;
    if (::fstat(file.get(), &found) != 0)
        return errno;
    if (!S_ISREG(found.st_mode))
        return EEXIST;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? EBUSY : errno;
    // Still the same file under the name, now that its lock is ours.
    struct stat named;
    if (::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    if (!sameFile(found, named))
        return EBUSY;
    if (::unlinkat(folder, name.constData(), 0) != 0 && errno != ENOENT)
        return errno;
    return 0;
}

} // namespace SaveLock
