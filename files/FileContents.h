#pragma once

#include "files/ByteSource.h"
#include "files/ParallelCodec.h"

#include <QString>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <vector>

// The bytes of an open regular file, read in ranges with pread, so that several threads
// read their parts at once and no part of the file is held in memory longer than it takes
// to decode it. The size is the one the file had when the contents were taken; whether
// the file stayed the same while it was read is asked at the end (unchanged()), so that a
// file written meanwhile is read again rather than shown half old and half new.
class FileContents final : public ByteSource {
public:
    // Takes the file's size and times now. Throws ReadError when the system cannot tell
    // them.
    explicit FileContents(int descriptor);

    qint64 size() const override { return m_status.st_size; }
    // Throws ReadError on a failure, and when the file ends before the range does.
    void read(qint64 offset, char* into, qint64 length) const override;

    // Whether the file still has the size and the modification and change times it had
    // when the contents were taken.
    bool unchanged() const;

private:
    int m_descriptor;
    struct stat m_status;
};

namespace FileContentsReading {

// The open regular file decoded by `decode` (which reads it through the source it is given)
// in a read that found the file the same from its start to its end; nothing when the file
// changed during each of a few reads. Throws ByteSource::ReadError, or std::bad_alloc.
std::optional<ParallelCodec::DecodedLines>
decodeUnchanged(int descriptor,
                const std::function<ParallelCodec::DecodedLines(const ByteSource&)>& decode);

} // namespace FileContentsReading
