#pragma once

#include <functional>

class QWidget;

// What the user is told when a command could not get its memory (MemoryGuard).
namespace MemoryMessage {

// Tells the user in a message box that a command could not get its memory.
void tell(QWidget* owner);

// Runs operation under MemoryGuard; when it runs out of memory, tells the user and returns
// false.
bool attemptOrTell(QWidget* owner, const std::function<void()>& operation);

} // namespace MemoryMessage
