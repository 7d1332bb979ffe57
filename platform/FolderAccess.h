#pragma once

#include <QString>

// Whether this user can create files in the folder: its permission bits grant it, and the
// system agrees (access(W_OK), which knows read-only mounts, immutable folders and access
// lists). Root's power to write past the bits does not count: a folder closed to writing
// is not a place to write in.
bool canWriteIn(const QString& folder);
