#pragma once

#include <QString>

// The built editor copied into a folder of its own: it keeps its settings beside its
// executable, so a copy starts as on its first run and leaves the build directory alone.
// Returns the copy's path, or an empty string when it could not be made.
QString copyEditorInto(const QString& folder);
