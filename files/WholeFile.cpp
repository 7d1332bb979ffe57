/*
 * Reads and replaces whole regular files, reporting each failed system call by its errno. Reading
 * opens the file, checks the open descriptor and passes it to a callback. Replacing first follows
 * the path's links to their end, then either puts a new file in the old one's place or writes over
 * the old one.
 */
#include "files/WholeFile.h"

#include "files/Descriptor.h"
#include "files/InPlaceWrite.h"
#include "files/LinkChain.h"
#include "files/Replacement.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>

namespace WholeFile {

Error readThrough(const QString& path, const std::function<Error(int descriptor)>& use)
{
    // Not blocking: opening a FIFO would otherwise wait for a writer.
    const Descriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.valid())
        return errno;
    struct stat status;
    if (::fstat(file.get(), &status) != 0)
        return errno;
    // Checked on the open descriptor, not the path, so the file checked is the one use reads even
    // if the path is renamed meanwhile.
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
        // The size now is the most that is read: with 10 bytes here, a file that grows still gives
        // 10, and one cut to 6 gives 6.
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
        // The caller's bytes change only here, so a failed read leaves them as they were.
        content.truncate(done);
        *bytes = std::move(content);
        return 0;
    });
}

Error replace(const QString& path, const Content& content, Temporary temporary)
{
    QByteArray target;
    if (const Error error = LinkChain::end(QFile::encodeName(path), &target))
        return error;
    struct stat old;
    const bool exists = ::stat(target.constData(), &old) == 0;
    // Only a missing target counts as a new file; old is then unfilled, so nullptr is passed on
    // below.
    if (!exists && errno != ENOENT)
        return errno;
    if (exists) {
        if (S_ISDIR(old.st_mode))
            return EISDIR;
        if (!S_ISREG(old.st_mode))
            return notRegularFile;
        // The file itself must be writable, as it is to the user when the folder is.
        if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
            return errno;
        // A rename would move just this name to the new file and leave the other links with the
        // old content.
        if (old.st_nlink > 1)
            return InPlaceWrite::overwrite(target, content);
    }
    const Replacement::Attempt attempt =
        Replacement::replace(target, exists ? &old : nullptr, content, temporary);
    if (attempt.outcome == Replacement::Outcome::InPlace)
        return InPlaceWrite::overwrite(target, content);
    return attempt.error;
}

} // namespace WholeFile
