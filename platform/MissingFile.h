#pragma once

#include <QString>

// Whether nothing at all stands at the path, as the system answers (ENOENT): no file, no
// folder, not even a dangling link. A path that exists, or one that cannot be looked at (in
// a folder without the right to enter it), is not missing.
bool isMissingFile(const QString& path);
