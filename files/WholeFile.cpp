#include "files/WholeFile.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeFile {

namespace {

// A file descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now, so that a failure the system reports on closing (a network file system
    // writes late) is not lost.
    Error close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

qsizetype sizeOf(const Pieces& pieces)
{
    qsizetype size = 0;
    for (const QByteArray& piece : pieces)
        size += piece.size();
    return size;
}

Error writeAll(int fd, const Pieces& pieces)
{
    for (const QByteArray& piece : pieces) {
        const char* data = piece.constData();
        qsizetype left = piece.size();
        while (left > 0) {
            const ssize_t written = ::write(fd, data, size_t(left));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            data += written;
            left -= written;
        }
    }
    return 0;
}

Error syncAndClose(Descriptor& file)
{
    if (::fdatasync(file.get()) != 0 && errno != EINVAL && errno != EROFS)
        return errno;
    return file.close();
}

// The file a path names: the target of a symbolic link, so that the link stays a link.
QByteArray followedLinks(const QByteArray& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.constData(), resolved) ? QByteArray(resolved) : path;
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes over the existing file in place: it keeps its inode, so every hard link, the
// owner, the group and the mode stay as they were.
Error overwrite(const QByteArray& path, const struct stat& old, const Pieces& pieces)
{
    Descriptor file(::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (!file.valid())
        return errno;
    const qsizetype size = sizeOf(pieces);
    if (S_ISREG(old.st_mode) && size > old.st_size) {
        const int reserved = ::posix_fallocate(file.get(), 0, off_t(size));
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
            return reserved;
    }
    if (const Error error = writeAll(file.get(), pieces))
        return error;
    if (S_ISREG(old.st_mode) && ::ftruncate(file.get(), off_t(size)) != 0)
        return errno;
    return syncAndClose(file);
}

enum class Outcome { Replaced, Failed, NeedsOverwrite };

struct Attempt {
    Outcome outcome;
    Error error = 0;
};

// Writes a new file beside the old one with its owner, group and mode, and renames it
// over the old one.
Attempt replaceByRename(const QByteArray& path, const struct stat* old, const Pieces& pieces)
{
    const qsizetype slash = path.lastIndexOf('/');
    QByteArray temporary = folderOf(path) + '/' + '.' + path.mid(slash + 1) + ".XXXXXX";
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.valid()) {
        const Error error = errno;
        if (old && (error == EACCES || error == EPERM))
            return {Outcome::NeedsOverwrite};
        return {Outcome::Failed, error};
    }
    const auto fail = [&](Outcome outcome, Error error) {
        ::unlink(temporary.constData());
        return Attempt{outcome, error};
    };
    if (old && ::fchown(file.get(), old->st_uid, old->st_gid) != 0)
        return fail(Outcome::NeedsOverwrite, 0);
    if (::fchmod(file.get(), old ? old->st_mode & 07777 : newFileMode()) != 0)
        return fail(Outcome::Failed, errno);
    if (const Error error = writeAll(file.get(), pieces))
        return fail(Outcome::Failed, error);
    if (const Error error = syncAndClose(file))
        return fail(Outcome::Failed, error);
    if (::rename(temporary.constData(), path.constData()) != 0)
        return fail(Outcome::Failed, errno);
    return {Outcome::Replaced};
}

} // namespace

Error readThrough(const QString& path, const std::function<Error(int descriptor)>& use)
{
    // Not blocking: opening a FIFO would otherwise wait for a writer.
    Descriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.valid())
        return errno;
    struct stat status;
    if (::fstat(file.get(), &status) != 0)
        return errno;
    if (!S_ISREG(status.st_mode))
        return notRegularFile;
    return use(file.get());
}

Error read(const QString& path, QByteArray* bytes)
{
    return readThrough(path, [bytes](int descriptor) -> Error {
        struct stat status;
        if (::fstat(descriptor, &status) != 0)
            return errno;
        QByteArray content(qsizetype(status.st_size), Qt::Uninitialized);
        qsizetype done = 0;
        while (done < content.size()) {
            const ssize_t got =
                ::read(descriptor, content.data() + done, size_t(content.size() - done));
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            if (got == 0)
                break; // the file became shorter while it was read
            done += got;
        }
        content.truncate(done);
        *bytes = std::move(content);
        return 0;
    });
}

Error replace(const QString& path, const Pieces& pieces)
{
    const QByteArray target = followedLinks(QFile::encodeName(path));
    struct stat old;
    if (::stat(target.constData(), &old) != 0) {
        if (errno != ENOENT)
            return errno;
        const Attempt attempt = replaceByRename(target, nullptr, pieces);
        return attempt.error;
    }
    if (S_ISDIR(old.st_mode))
        return EISDIR;
    // The file itself must be writable, as it is to the user when the folder is.
    if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return errno;
    if (!S_ISREG(old.st_mode) || old.st_nlink > 1)
        return overwrite(target, old, pieces);
    const Attempt attempt = replaceByRename(target, &old, pieces);
    if (attempt.outcome == Outcome::NeedsOverwrite)
        return overwrite(target, old, pieces);
    return attempt.error;
}

} // namespace WholeFile
