#pragma once

#include <QByteArray>

// The extended attributes a user's file carries beyond its owner, group and mode.
namespace FileAttributes {

// Gives the new file (a descriptor) the extended attributes of the file at path that belong
// to its content: the user's own (user.*) and its access ACL (system.posix_acl_access), so
// that a file replaced by a new one keeps them. Returns 0, or the error number: ENOTSUP or
// EPERM when the new file cannot take one of them.
int copy(const QByteArray& path, int to);

} // namespace FileAttributes
