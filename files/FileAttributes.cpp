#include "files/FileAttributes.h"

#include <cerrno>
#include <cstring>
#include <sys/xattr.h>
#include <vector>

namespace FileAttributes {

namespace {

bool isKept(const char* name)
{
    return std::strncmp(name, "user.", 5) == 0 || std::strcmp(name, "system.posix_acl_access") == 0;
}

// What read(buffer, size) gives, in a buffer as large as it needs (it may grow meanwhile);
// false with errno set when it fails.
template <typename Read> bool readGrowing(std::vector<char>* bytes, const Read& read)
{
    for (;;) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return false;
        bytes->resize(size_t(size));
        const ssize_t got = read(bytes->data(), bytes->size());
        if (got >= 0) {
            bytes->resize(size_t(got));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

} // namespace

int copy(const QByteArray& path, int to)
{
    const char* const from = path.constData();
    std::vector<char> names;
    if (!readGrowing(
            &names, [from](char* buffer, size_t size) { return ::llistxattr(from, buffer, size); }))
        return errno == ENOTSUP ? 0 : errno;
    std::vector<char> value;
    for (size_t at = 0; at < names.size(); at += std::strlen(&names[at]) + 1) {
        const char* const name = &names[at];
        if (!isKept(name))
            continue;
        if (!readGrowing(&value, [from, name](char* buffer, size_t size) {
                return ::lgetxattr(from, name, buffer, size);
            })) {
            if (errno == ENODATA)
                continue; // gone since the list was read
            return errno;
        }
        if (::fsetxattr(to, name, value.data(), value.size(), 0) != 0)
            return errno;
    }
    return 0;
}

} // namespace FileAttributes
