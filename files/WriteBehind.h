#pragma once

#include "files/Descriptor.h"

#include <QByteArrayView>
#include <fcntl.h>

// Writes a new file's bytes in order from its start, and asks the system to begin putting
// them on the disk every few megabytes as they come, so that the disk works while the rest
// is still being encoded and the sync at the end finds little left to write. Only the
// sync makes the bytes durable; starting the write-back early is a hint whose failure
// changes nothing.
class WriteBehind {
public:
    explicit WriteBehind(int fd) : m_fd(fd) {}

    // Writes all the bytes; 0 or the error number.
    int operator()(QByteArrayView bytes)
    {
        if (const int error = writeAll(m_fd, bytes))
            return error;
        m_written += bytes.size();
        if (m_written - m_started >= kStep) {
            ::sync_file_range(m_fd, m_started, m_written - m_started, SYNC_FILE_RANGE_WRITE);
            m_started = m_written;
        }
        return 0;
    }

private:
    static constexpr off_t kStep = 4 * 1024 * 1024;

    int m_fd;
    off_t m_written = 0;
    off_t m_started = 0;
};
