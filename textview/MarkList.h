#pragma once

#include "textview/Room.h"
#include "textview/TextMark.h"

#include <array>

// The marks of a text, in the order of their positions, following its edits. An edit
// shifts every mark after it, and that shift is applied lazily, as the line index does
// (BlockStarts): the marks from a step index on owe a pending shift, and the next edit moves
// only the marks between the step and its own place, so typing in a text with many marks
// costs what typing in one without them costs.
class MarkList {
public:
    qsizetype size() const { return qsizetype(m_marks.size()); }
    // Takes marks, sorted, in place of all.
    void assign(TextMarks marks);
    // The marks at [from, to), their positions relative to from.
    TextMarks in(qsizetype from, qsizetype to) const;
    // The characters [position, position + removed) became added characters: the marks of
    // the removed ones go, and the one just after them as well when withNext; those after
    // them move.
    void replace(qsizetype position, qsizetype removed, qsizetype added, bool withNext = false);
    // Makes room for more marks, so that inserting as many cannot fail for memory.
    void reserve(qsizetype more) { makeRoom(m_marks, m_marks.size() + size_t(more)); }
    // Puts marks, their positions relative to position, where none stand yet.
    void insert(qsizetype position, const TextMarks& marks);
    // Gives every mark the value newValue(value); a mark whose value becomes 0 goes.
    void change(quint32 (*newValue)(quint32));
    // How many marks have the given bit (0..7) of their value set.
    qsizetype countWithBit(int bit) const { return m_bitCounts[size_t(bit)]; }

private:
    qsizetype positionAt(qsizetype index) const;
    // The index of the first mark at or after position.
    qsizetype firstAtOrAfter(qsizetype position) const;
    // Applies the pending shift to the marks [m_step, to), or takes it back from [to, m_step).
    void moveStep(qsizetype to);
    void count(quint32 value, qsizetype by);

    TextMarks m_marks;
    qsizetype m_step = 0; // the marks from here on lack m_pending
    qsizetype m_pending = 0;
    std::array<qsizetype, 8> m_bitCounts{};
};
