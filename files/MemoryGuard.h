#pragma once

#include <QString>
#include <functional>

// Runs an operation that may not get the memory it asks for: the std::bad_alloc thrown
// inside ends that operation, never the program, so the editor and its other documents
// live on. The operation must leave things as they were when it throws, as the text box's
// edits and the file reading do (they allocate before they change anything).
namespace MemoryGuard {

// The reason given to the user.
const QString& outOfMemoryReason();

// Runs operation; false when it ran out of memory.
bool attempt(const std::function<void()>& operation);

} // namespace MemoryGuard
