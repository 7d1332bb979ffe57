#pragma once

#include <QtGlobal>
#include <span>
#include <vector>

// Where each block of a text starts: its first position and the number of its first line.
// Both ascend from block to block. An edit shifts the starts of every block after it, and
// that shift is applied lazily: the blocks from a step index on owe a pending shift, and the
// next edit moves only the entries between the step and its own place. Typing in one place
// thus costs O(1) however many blocks follow, and a far jump no more than a pass over the
// small array of blocks.
class BlockStarts {
public:
    struct Start {
        qsizetype position = 0;
        qsizetype line = 0;
    };

    qsizetype size() const { return qsizetype(m_starts.size()); }
    Start at(qsizetype block) const;

    // The last block that starts at or before position, and the last whose first line is
    // at or before line.
    qsizetype lastAtPosition(qsizetype position) const;
    qsizetype lastAtLine(qsizetype line) const;

    // Moves the starts of the blocks from `from` on by the given amounts.
    void shift(qsizetype from, Start by);
    // The count entries from first give way to the given starts; when the memory for them
    // runs out, nothing changes.
    void replace(qsizetype first, qsizetype count, std::span<const Start> with);

private:
    qsizetype lastAtOrBefore(qsizetype Start::*field, qsizetype value) const;
    // Applies the pending shift to the entries [m_step, to), so that they hold their true
    // values, or takes it back from [to, m_step) so that they owe it.
    void moveStep(qsizetype to);

    std::vector<Start> m_starts;
    qsizetype m_step = 0; // the entries from here on lack m_pending
    Start m_pending;
};
