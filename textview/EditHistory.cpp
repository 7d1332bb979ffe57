#include "textview/EditHistory.h"

#include "textview/Room.h"

namespace {

bool holdsLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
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
    for (const TextMark& mark : second)
        first.push_back({firstSize + mark.position, mark.value});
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
    if (std::optional<Edit> grown = grownBy(edit, kind))
        return {std::move(*grown), kind, true};
    makeRoom(m_steps, m_done + 1);
    return {edit, kind, false};
}

void EditHistory::record(Entry entry) noexcept
{
    m_steps.resize(m_done); // a new edit drops what was undone
    if (entry.m_grows) {
        m_steps.back() = std::move(entry.m_step);
    } else {
        m_steps.push_back(std::move(entry.m_step)); // into the room prepare made
        ++m_done;
    }
    m_lastKind = entry.m_kind;
    m_grouping = (entry.m_kind == Kind::Typing || entry.m_kind == Kind::Deleting) &&
                 !holdsLineBreak(m_steps.back().inserted);
}

// The last step with the edit taken into it, when the edit continues its group.
std::optional<Edit> EditHistory::grownBy(const Edit& edit, Kind kind) const
{
    if (!m_grouping || kind != m_lastKind || m_done == 0)
        return std::nullopt;
    Edit last = m_steps[m_done - 1];
    if (kind == Kind::Typing) {
        if (!edit.removed.isEmpty() || edit.position != last.position + last.inserted.size() ||
            holdsLineBreak(edit.inserted))
            return std::nullopt;
        last.inserted += edit.inserted;
        return last;
    }
    if (!edit.inserted.isEmpty() || !last.inserted.isEmpty())
        return std::nullopt;
    if (edit.position == last.position) { // Delete, again and again
        last.removedMarks = joined(std::move(last.removedMarks), last.removed.size(),
                                   edit.removedMarks, edit.removed.size());
        last.removed += edit.removed;
        return last;
    }
    if (edit.position + edit.removed.size() == last.position) { // Backspace
        last.removedMarks =
            joined(edit.removedMarks, edit.removed.size(), last.removedMarks, last.removed.size());
        last.removed.prepend(edit.removed);
        last.position = edit.position;
        return last;
    }
    return std::nullopt;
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
