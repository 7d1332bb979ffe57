#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

// Whole files as bytes, through the system's own calls, so that every failure comes with
// its error number.
namespace WholeFile {

// What went wrong: 0 for nothing, an errno value, or one of the negative values below.
using Error = int;
// The path names no regular file but a FIFO, a device or a socket, which is never opened.
constexpr Error notRegularFile = -1;
// A file that changed during every one of a few reads (TextFile).
constexpr Error changedWhileRead = -2;
// The content refused to be made (Content's own reason, which its maker keeps).
constexpr Error contentRefused = -3;
// A file to be written in place whose old content could be copied nowhere first.
constexpr Error noCopyPossible = -4;

// Opens the regular file at path for reading and hands its descriptor to use, whose error
// it returns. A FIFO or a device is refused without being read, so it can never make the
// program hang.
Error readThrough(const QString& path, const std::function<Error(int descriptor)>& use);
// Reads the regular file at path. Throws std::bad_alloc when the bytes do not fit in
// memory.
Error read(const QString& path, QByteArray* bytes);

// Takes the next bytes of a file's new content; returns 0 or the error that ends the write.
using Put = std::function<Error(QByteArrayView bytes)>;
// Makes a file's new content, handing it to put as it goes; returns 0, put's error, or
// contentRefused. It may be asked twice, and gives the same bytes each time.
using Content = std::function<Error(const Put& put)>;

// Where the new content is written before it takes the file's name.
enum class Temporary {
    // An unnamed file (O_TMPFILE) where the file system offers one, else a named one.
    Unnamed,
    // A named file even where an unnamed one could be had (for tests of that way).
    Named,
};

// Replaces the file's content, keeping what the file is: its owner, group, mode and
// extended attributes (its ACL among them), every hard link, and a symbolic link stays a
// link, followed to the end of a chain of links (the target of a link that names no file
// is created). Anything that is not a regular file (a FIFO, a device, a socket) is refused
// at once, before anything is written.
//
// Where it can, the new content goes into a new file beside the old one, which is synced
// and renamed over it, and the folder is synced, so that a save cut off at any moment
// leaves the old file whole and, with an unnamed new file, no other. A named one left by a
// save cut off is removed at the next save of the file. A file with several hard links, one
// whose owner, group or attributes a new file could not take, or one in a folder where no
// new file can be made is written over in place instead, after a synced copy of its old
// content (SaveCopies), which is removed once the new content is synced: a save cut off
// meanwhile leaves the old content whole in the copy. Either way the content is made while
// it is written; a file written in place has it made once more beforehand, to find a
// refusal or the space it needs before the old content is touched. A new file gets the mode
// 0666 less the umask (or as the folder's default ACL says), as the kernel gives it.
Error replace(const QString& path, const Content& content,
              Temporary temporary = Temporary::Unnamed);

} // namespace WholeFile
