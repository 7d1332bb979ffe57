#pragma once

#include <QByteArrayView>
#include <cerrno>
#include <unistd.h>
#include <utility>

// A file descriptor closed when it goes out of scope.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Writes all the bytes; 0 or the error number.
inline int writeAll(int fd, QByteArrayView bytes)
{
    const char* data = bytes.data();
    qsizetype left = bytes.size();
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
    return 0;
}

// Syncs a file's data, and with metadata what describes it too (a mode just set), so that
// they survive a power cut; 0 or the error number. File systems that cannot sync count as
// synced.
inline int syncFile(int fd, bool metadata = false)
{
    if ((metadata ? ::fsync(fd) : ::fdatasync(fd)) != 0 && errno != EINVAL && errno != EROFS)
        return errno;
    return 0;
}

// Syncs a folder, so that the names just given in it survive a power cut; 0 or the error
// number. File systems that cannot sync a folder, and a folder open only as a path, count as
// synced.
inline int syncFolder(int fd)
{
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS && errno != EBADF)
        return errno;
    return 0;
}
