#pragma once

#include "files/WholeFile.h"

#include <QByteArray>
#include <sys/stat.h>

// A file's content replaced by a new file renamed over it.
namespace Replacement {

enum class Outcome {
    Replaced,
    Failed,
    // The old file must be written in place: its folder takes no new file, or a new file
    // could not take its owner, group or attributes.
    InPlace,
};

struct Attempt {
    Outcome outcome;
    WholeFile::Error error = 0;
};

// Writes the content into a new file in target's folder (an unnamed one where the file
// system offers it, and temporary asks for it), with the old file's owner, group, mode and
// attributes where there is an old file, syncs it, gives it target's name and syncs the
// folder. A named new file left by an earlier save of target that was cut off is removed
// first. Whatever fails, no part of the new file is left behind.
Attempt replace(const QByteArray& target, const struct stat* old, const WholeFile::Content& content,
                WholeFile::Temporary temporary);

} // namespace Replacement
