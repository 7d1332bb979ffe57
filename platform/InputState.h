#pragma once

#include <Qt>

// Mouse buttons and modifier keys as the bit sets the windows test against:
// buttons left 1, right 2, middle 4; modifiers Shift 1, Ctrl 2, Alt 4.
namespace InputState {

constexpr int buttonValue(Qt::MouseButtons buttons)
{
    return (buttons.testFlag(Qt::LeftButton) ? 1 : 0) |
           (buttons.testFlag(Qt::RightButton) ? 2 : 0) |
           (buttons.testFlag(Qt::MiddleButton) ? 4 : 0);
}

constexpr int shiftValue(Qt::KeyboardModifiers modifiers)
{
    return (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) |
           (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) |
           (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

constexpr int rightButton = 2;

} // namespace InputState
