#pragma once

#include <Qt>

// Keystrokes sent to the focused control, as if typed.
namespace Keystroke {

// Queues the key: it is handled after the current handler has returned, by the widget
// that has the keyboard focus then.
void sendLater(Qt::Key key, Qt::KeyboardModifiers modifiers);

} // namespace Keystroke
