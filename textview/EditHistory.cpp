#include "textview/EditHistory.h"

#include "textview/Room.h"

namespace {

bool holdsLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

// Puts more marks after marks, moved on by shift.
void appendShifted(TextMarks& marks, const TextMarks& more, qsizetype shift)
{
    for (const TextMark& mark : more)
        marks.push_back({shift + mark.position, mark.value});
}

// The marks of two runs of removed characters, the second following the first, as those of
// one run. A mark at the end of the first is the text's own end mark, the first having taken
// the rest of the text: it stays at the end, after the second.
TextMarks joined(TextMarks first, qsizetype firstSize, const TextMarks& second,
                 qsizetype secondSize)
{
    std::optional<TextMark> end;
    if (!first.empty() && first.back().position == firstSize) {
        end = first.back();
        first.pop_back();
    }
    appendShifted(first, second, firstSize);
    if (end)
        first.push_back({firstSize + secondSize, end->value});
    return first;
}

} // namespace

void EditHistory::clear()
{
    m_steps.clear();
    m_done = 0;
    m_grouping = false;
}

EditHistory::Entry EditHistory::prepare(const Edit& edit, Kind kind)
{
    using Growth = Entry::Growth;
    const Growth growth = growthBy(edit, kind);
    if (growth == Growth::NewStep) {
        makeRoom(m_steps, m_done + 1);
        return {edit, kind, growth};
    }
    Edit& last = m_steps[m_done - 1];
    if (growth == Growth::AtStart) {
        // The characters go before those of the step, which is put together anew.
        return {{.position = edit.position,
                 .removed = edit.removed + last.removed,
                 .inserted = {},
                 .removedMarks = joined(edit.removedMarks, edit.removed.size(), last.removedMarks,
                                        last.removed.size()),
                 .insertedMarks = {},
                 .attributeBefore = last.attributeBefore,
                 .attributeAfter = last.attributeAfter,
                 .inPlace = last.inPlace},
                kind,
                growth};
    }
    // The step takes the edit at its end in place, into room made now: a run of typing or of
    // Deletes copies none of what the step holds already.
    if (kind == Kind::Typing) {
        makeRoom(last.inserted, last.inserted.size() + edit.inserted.size());
    } else {
        makeRoom(last.removed, last.removed.size() + edit.removed.size());
        makeRoom(last.removedMarks, last.removedMarks.size() + edit.removedMarks.size());
    }
    return {edit, kind, growth};
}

void EditHistory::record(Entry entry) noexcept
{
    // What the entry types is all the step types, or what it adds to a step that typed no
    // line break.
    const bool typesLineBreak = holdsLineBreak(entry.m_step.inserted);
    m_steps.resize(m_done); // a new edit drops what was undone
    switch (entry.m_growth) {
    case Entry::Growth::NewStep:
        m_steps.push_back(std::move(entry.m_step)); // into the room prepare made
        ++m_done;
        break;
    case Entry::Growth::AtStart:
        m_steps.back() = std::move(entry.m_step);
        break;
    case Entry::Growth::AtEnd: { // into the room prepare made
        Edit& last = m_steps.back();
        const Edit& edit = entry.m_step;
        if (entry.m_kind == Kind::Typing) {
            last.inserted.append(edit.inserted);
        } else {
            appendShifted(last.removedMarks, edit.removedMarks, last.removed.size());
            last.removed.append(edit.removed);
        }
        break;
    }
    }
    m_lastKind = entry.m_kind;
    m_grouping =
        (entry.m_kind == Kind::Typing || entry.m_kind == Kind::Deleting) && !typesLineBreak;
}

// How the edit continues the last step's group, if it does.
EditHistory::Entry::Growth EditHistory::growthBy(const Edit& edit, Kind kind) const
{
    using Growth = Entry::Growth;
    if (!m_grouping || kind != m_lastKind || m_done == 0)
        return Growth::NewStep;
    const Edit& last = m_steps[m_done - 1];
    if (kind == Kind::Typing) {
        const bool follows = edit.removed.isEmpty() &&
                             edit.position == last.position + last.inserted.size() &&
                             !holdsLineBreak(edit.inserted);
        return follows ? Growth::AtEnd : Growth::NewStep;
    }
    if (!edit.inserted.isEmpty() || !last.inserted.isEmpty())
        return Growth::NewStep;
    if (edit.position == last.position) // Delete, again and again
        return Growth::AtEnd;
    if (edit.position + edit.removed.size() == last.position) // Backspace
        return Growth::AtStart;
    return Growth::NewStep;
}

std::optional<Edit> EditHistory::nextUndo() const
{
    return m_done > 0 ? std::optional(m_steps[m_done - 1].inverse()) : std::nullopt;
}

std::optional<Edit> EditHistory::nextRedo() const
{
    return m_done < m_steps.size() ? std::optional(m_steps[m_done]) : std::nullopt;
}

void EditHistory::stepBack() noexcept
{
    --m_done;
    m_grouping = false;
}

void EditHistory::stepForward() noexcept
{
    ++m_done;
    m_grouping = false;
}
