#include "textview/EditHistory.h"

namespace {

bool holdsLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

// The marks of two runs of removed characters, the second following the first, as those of
// one run.
TextMarks joined(TextMarks first, qsizetype firstSize, const TextMarks& second)
{
    for (const TextMark& mark : second)
        first.push_back({firstSize + mark.position, mark.value});
    return first;
}

} // namespace

void EditHistory::clear()
{
    m_steps.clear();
    m_done = 0;
    m_grouping = false;
}

void EditHistory::record(Edit edit, Kind kind)
{
    m_steps.resize(m_done); // a new edit drops what was undone
    if (!merge(edit, kind)) {
        m_steps.push_back(std::move(edit));
        ++m_done;
    }
    m_lastKind = kind;
    m_grouping = (kind == Kind::Typing || kind == Kind::Deleting) &&
                 !holdsLineBreak(m_steps.back().inserted);
}

bool EditHistory::merge(const Edit& edit, Kind kind)
{
    if (!m_grouping || kind != m_lastKind || m_steps.empty())
        return false;
    Edit& last = m_steps.back();
    if (kind == Kind::Typing) {
        if (!edit.removed.isEmpty() || edit.position != last.position + last.inserted.size() ||
            holdsLineBreak(edit.inserted))
            return false;
        last.inserted += edit.inserted;
        return true;
    }
    if (!edit.inserted.isEmpty() || !last.inserted.isEmpty())
        return false;
    if (edit.position == last.position) { // Delete, again and again
        last.removedMarks =
            joined(std::move(last.removedMarks), last.removed.size(), edit.removedMarks);
        last.removed += edit.removed;
        return true;
    }
    if (edit.position + edit.removed.size() == last.position) { // Backspace
        last.removedMarks = joined(edit.removedMarks, edit.removed.size(), last.removedMarks);
        last.removed.prepend(edit.removed);
        last.position = edit.position;
        return true;
    }
    return false;
}

std::optional<Edit> EditHistory::undo()
{
    m_grouping = false;
    if (m_done == 0)
        return std::nullopt;
    return m_steps[--m_done].inverse();
}

std::optional<Edit> EditHistory::redo()
{
    m_grouping = false;
    if (m_done == m_steps.size())
        return std::nullopt;
    return m_steps[m_done++];
}
