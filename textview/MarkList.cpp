/*
 * Keeps the marks sorted and finds them by binary search over their true positions: the stored
 * position plus, from the step on, the pending shift. An edit first brings the step to the place
 * it touches, then alters the vector and the shift together. The per-bit counts follow each value
 * that comes or goes.
 */
#include "textview/MarkList.h"

#include <algorithm>

void MarkList::assign(TextMarks marks)
{
    m_marks = std::move(marks);
    m_step = 0;
    m_pending = 0;
    m_bitCounts = {};
    for (const TextMark& mark : m_marks)
        count(mark.value, 1);
}

TextMarks MarkList::in(qsizetype from, qsizetype to) const
{
    TextMarks found;
    for (qsizetype index = firstAtOrAfter(from); index < qsizetype(m_marks.size()); ++index) {
        const qsizetype position = positionAt(index);
        if (position >= to)
            break;
        found.push_back({position - from, m_marks[size_t(index)].value});
    }
    return found;
}

void MarkList::replace(qsizetype position, qsizetype removed, qsizetype added, bool withNext)
{
    const qsizetype first = firstAtOrAfter(position);
    const qsizetype last = firstAtOrAfter(position + removed + (withNext ? 1 : 0));
    // The step must stand at first before the erase: the marks that follow the erased ones then
    // all owe the shift, so the change to m_pending below moves exactly those. With marks at 2, 5
    // and 9, replacing [4, 6) by 5 characters drops the one at 5 and makes 9 read as 12.
    moveStep(first);
    for (qsizetype index = first; index < last; ++index)
        count(m_marks[size_t(index)].value, -1);
    m_marks.erase(m_marks.begin() + first, m_marks.begin() + last);
    // The marks from first on are those after the removed characters.
    m_pending += added - removed;
}

void MarkList::insert(qsizetype position, const TextMarks& marks)
{
    if (marks.empty())
        return;
    const qsizetype first = firstAtOrAfter(position);
    moveStep(first);
    m_marks.insert(m_marks.begin() + first, marks.begin(), marks.end());
    for (auto mark = m_marks.begin() + first;
         mark != m_marks.begin() + first + qsizetype(marks.size()); ++mark) {
        // Stored as the marks from the step on are: owing the pending shift.
        mark->position += position - m_pending;
        count(mark->value, 1);
    }
}

void MarkList::change(quint32 (*newValue)(quint32))
{
    // Settles the shift into every stored position, since assign sets the step and the shift back
    // to zero.
    moveStep(qsizetype(m_marks.size()));
    TextMarks kept;
    for (const TextMark& mark : m_marks) {
        if (const quint32 value = newValue(mark.value))
            kept.push_back({mark.position, value});
    }
    assign(std::move(kept));
}

qsizetype MarkList::positionAt(qsizetype index) const
{
    return m_marks[size_t(index)].position + (index >= m_step ? m_pending : 0);
}

qsizetype MarkList::firstAtOrAfter(qsizetype position) const
{
    qsizetype low = 0;
    qsizetype high = qsizetype(m_marks.size());
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (positionAt(middle) < position)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void MarkList::moveStep(qsizetype to)
{
    // With nothing owed, stored positions are true on both sides of the step, so it jumps without
    // touching a mark.
    if (m_pending == 0) {
        m_step = to;
        return;
    }
    for (; m_step < to; ++m_step)
        m_marks[size_t(m_step)].position += m_pending;
    for (; m_step > to; --m_step)
        m_marks[size_t(m_step - 1)].position -= m_pending;
}

void MarkList::count(quint32 value, qsizetype by)
{
    for (size_t bit = 0; bit < m_bitCounts.size(); ++bit) {
        if (value & (1u << bit))
            m_bitCounts[bit] += by;
    }
}
