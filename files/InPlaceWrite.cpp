#include "files/InPlaceWrite.h"

#include "files/Descriptor.h"
#include "files/SaveCopies.h"
#include "files/WriteBehind.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace InPlaceWrite {

namespace {

// Opened without following a link, waiting on a FIFO swapped in meanwhile or taking a
// terminal.
constexpr int kOpenFlags = O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;

} // namespace

WholeFile::Error overwrite(const QByteArray& target, const WholeFile::Content& content)
{
    qint64 size = 0;
    if (const WholeFile::Error error = content([&size](QByteArrayView bytes) {
            size += bytes.size();
            return 0;
        }))
        return error;
    Descriptor file(::open(target.constData(), O_WRONLY | kOpenFlags));
    if (!file.valid())
        return errno;
    struct stat status;
    if (::fstat(file.get(), &status) != 0)
        return errno;
    if (!S_ISREG(status.st_mode))
        return WholeFile::notRegularFile;
    const Descriptor original(::open(target.constData(), O_RDONLY | kOpenFlags));
    if (!original.valid())
        return WholeFile::noCopyPossible;
    SaveCopies::Copy copy;
    if (const int error = copy.make(target, original.get()))
        return error;
    // A full disk is found here, before the old content is touched; the size stays as it is,
    // and what was reserved goes again when the space is not all there.
    if (size > status.st_size &&
        ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, off_t(size)) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS) {
        const int error = errno;
        ::ftruncate(file.get(), status.st_size);
        copy.remove();
        return error;
    }

    const auto putBack = [&] {
        if (copy.restoreInto(file.get()) == 0)
            copy.remove();
    };
    WholeFile::Error error = 0;
    try {
        error = content(WriteBehind(file.get()));
    } catch (...) {
        // Out of memory while the content was made a second time: the old content goes
        // back as after any failure.
        putBack();
        throw;
    }
    if (!error && ::ftruncate(file.get(), off_t(size)) != 0)
        error = errno;
    if (!error)
        error = syncFile(file.get());
    if (error) {
        putBack();
        return error;
    }
    // What closing could report, the sync has found already.
    copy.remove();
    return 0;
}

} // namespace InPlaceWrite
