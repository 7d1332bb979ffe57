#pragma once

#include <QByteArray>

// Symbolic links as a save follows them, so that a link stays a link.
namespace LinkChain {

// The path at the end of path's chain of symbolic links: path itself when it is no link,
// else what the link names (relative to the link's folder), followed link by link. The end
// may name no file yet: a link that names nothing has its target created. Returns 0 or the
// error number (ELOOP after as many links as the system follows).
int end(const QByteArray& path, QByteArray* target);

// The folder part of a path ("." for a bare name) and its last part.
QByteArray folderOf(const QByteArray& path);
QByteArray nameOf(const QByteArray& path);

} // namespace LinkChain
