#pragma once

#include <Qt>

// Mouse buttons and modifier keys as the bit sets the windows test against:
// buttons left 1, right 2, middle 4; modifiers Shift 1, Ctrl 2, Alt 4.
namespace InputState {

constexpr int leftButton = 1;
constexpr int rightButton = 2;
constexpr int middleButton = 4;

constexpr int shiftKey = 1;
constexpr int ctrlKey = 2;
constexpr int altKey = 4;

constexpr int buttonValue(Qt::MouseButtons buttons)
{
    return (buttons.testFlag(Qt::LeftButton) ? leftButton : 0) |
           (buttons.testFlag(Qt::RightButton) ? rightButton : 0) |
           (buttons.testFlag(Qt::MiddleButton) ? middleButton : 0);
}

constexpr int shiftValue(Qt::KeyboardModifiers modifiers)
{
    return (modifiers.testFlag(Qt::ShiftModifier) ? shiftKey : 0) |
           (modifiers.testFlag(Qt::ControlModifier) ? ctrlKey : 0) |
           (modifiers.testFlag(Qt::AltModifier) ? altKey : 0);
}

} // namespace InputState
