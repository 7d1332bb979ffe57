#pragma once

// Whether two text buffers are the same in all a user can reach: their text, marks and
// attribute now and after each of the same undos and redos.
#include "textview/TextBuffer.h"

inline bool sameTextMarksAndAttribute(const TextBuffer& one, const TextBuffer& other)
{
    return one.text() == other.text() &&
           one.marks(0, one.size() + 1) == other.marks(0, other.size() + 1) &&
           one.attribute() == other.attribute();
}

// Undoes every step of both copies, then redoes every step, comparing them all the way.
inline bool sameTextAndHistory(TextBuffer one, TextBuffer other)
{
    for (bool undone = true; undone;) {
        if (!sameTextMarksAndAttribute(one, other))
            return false;
        undone = one.undo().has_value();
        if (undone != other.undo().has_value())
            return false;
    }
    for (bool redone = true; redone;) {
        redone = one.redo().has_value();
        if (redone != other.redo().has_value() || !sameTextMarksAndAttribute(one, other))
            return false;
    }
    return true;
}
