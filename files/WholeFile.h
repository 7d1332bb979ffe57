#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

// Whole files as bytes, through the system's own calls, so that every failure comes with
// its error number.
namespace WholeFile {

// What went wrong: 0 for nothing, an errno value, or notRegularFile.
using Error = int;
constexpr Error notRegularFile = -1;

// The bytes of a file, in order, in as many pieces as they were made in.
using Pieces = std::vector<QByteArray>;

// Opens the regular file at path for reading and hands its descriptor to use, whose error
// it returns. A FIFO or a device is refused without being read, so it can never make the
// program hang.
Error readThrough(const QString& path, const std::function<Error(int descriptor)>& use);
// Reads the regular file at path. Throws std::bad_alloc when the bytes do not fit in
// memory.
Error read(const QString& path, QByteArray* bytes);

// Replaces the file's content with the pieces, keeping what the file is: its owner, group and
// mode, and a symbolic link stays a link to the file it names. Where it can, it writes a
// new file beside the old one and renames it over, so a failure leaves the old file whole.
// A file with several hard links, or one whose owner or group a new file could not take
// (another user's file in a shared folder), or one in a folder where no new file can be
// made, is written over in place instead, so that it keeps every name and its owner; the
// space is reserved first, so that a full disk is found before the old content is touched.
// A new file gets the mode 0666 less the umask, as an editor's new files do.
Error replace(const QString& path, const Pieces& pieces);

} // namespace WholeFile
