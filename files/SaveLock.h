#pragma once

#include <QByteArray>
#include <sys/stat.h>

// The files a save makes beside the one it writes (its new content, a copy of the old)
// hold a lock while the save runs. The system lets the lock go when the process ends,
// however it ends, so such a file whose lock is free was left by a save that is over: one
// cut off, whose leftovers the next save removes or the next open tells of.
namespace SaveLock {

// Marks the open file as one a running save is making.
void hold(int descriptor);

enum class Found {
    Nothing,
    // A regular file whose save is over.
    LeftBehind,
    // A file a running save holds.
    InUse,
    // Something else: not a regular file, or one that cannot be opened to tell.
    Foreign,
};

// What stands at name in the folder (a descriptor); *status gets what the system says of a
// regular file found.
Found look(int folder, const QByteArray& name, struct stat* status = nullptr);

// Removes the file at name when a save that is over left it. Returns 0 once nothing is
// there, EBUSY when a running save holds it, EEXIST when something else has the name, or
// the error number.
int removeLeftBehind(int folder, const QByteArray& name);

} // namespace SaveLock
