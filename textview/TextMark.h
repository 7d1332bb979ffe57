#pragma once

#include <QtGlobal>
#include <vector>

// A value kept with one position of a text: it moves with the text around it and goes with
// the character at its position when an edit removes that character (an undo brings it
// back). A mark may also stand at the end of the text. What the value means is its owner's
// business; the text view only carries it.
struct TextMark {
    qsizetype position = 0;
    quint32 value = 0;

    friend bool operator==(const TextMark&, const TextMark&) = default;
};

// Marks in the order of their positions, at most one at each position.
using TextMarks = std::vector<TextMark>;
