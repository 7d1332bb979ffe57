#pragma once

#include "files/WholeFile.h"

#include <QByteArray>

// A file's content written over in place, so that it keeps its inode: every hard link, the
// owner, the group, the mode and the attributes stay as they were.
namespace InPlaceWrite {

// Makes the content once without keeping it, to find a refusal and the size before anything
// is touched; then copies the old content (SaveCopies), reserves the space, writes the new
// content over the old, syncs it and removes the copy. A write that fails midway puts
// the copy's bytes back; where even that fails, the copy stays, for the next open to tell of.
WholeFile::Error overwrite(const QByteArray& target, const WholeFile::Content& content);

} // namespace InPlaceWrite
