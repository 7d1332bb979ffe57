/*
 * Reads a file's bytes through a descriptor and decodes them only from a read during which the
 * file stayed the same. FileContents records size and times when constructed; decodeUnchanged
 * compares them after decoding and starts over with a new record if they differ. The descriptor is
 * borrowed and not closed here.
 */
#include "files/FileContents.h"

#include <cerrno>
#include <unistd.h>

namespace {

// Reads of a file that keeps changing before it is given up.
constexpr int kReadAttempts = 3;

struct stat statusOf(int descriptor)
{
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        throw ByteSource::ReadError{errno};
    return status;
}

bool sameTime(const timespec& one, const timespec& other)
{
    return one.tv_sec == other.tv_sec && one.tv_nsec == other.tv_nsec;
}

} // namespace

FileContents::FileContents(int descriptor)
    : m_descriptor(descriptor), m_status(statusOf(descriptor))
{
}

void FileContents::read(qint64 offset, char* into, qint64 length) const
{
    // pread may give less than asked: 60 bytes of 100 leave 40 to read from offset + 60.
    while (length > 0) {
        const ssize_t got = pread(m_descriptor, into, size_t(length), off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw ReadError{errno};
        // Number 0 marks a cut file, which decodeUnchanged answers with another attempt; other
        // numbers are real errors and end it.
        if (got == 0) // the file was cut short while it was read
            throw ReadError{0};
        offset += got;
        into += got;
        length -= got;
    }
}

bool FileContents::unchanged() const
{
    const struct stat now = statusOf(m_descriptor);
    // The change time also moves when a program sets the modification time back.
    return now.st_size == m_status.st_size && sameTime(now.st_mtim, m_status.st_mtim) &&
           sameTime(now.st_ctim, m_status.st_ctim);
}

namespace FileContentsReading {

std::optional<ParallelCodec::DecodedLines>
decodeUnchanged(int descriptor,
                const std::function<ParallelCodec::DecodedLines(const ByteSource&)>& decode)
{
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        const FileContents contents(descriptor);
        try {
            ParallelCodec::DecodedLines decoded = decode(contents);
            if (contents.unchanged())
                return decoded;
        } catch (const ByteSource::ReadError& failure) {
            if (failure.number != 0) // not a file cut short while it was read
                throw;
        }
    }
    return std::nullopt;
}

} // namespace FileContentsReading
