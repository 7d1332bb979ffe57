#include "textview/BlockStarts.h"

#include <algorithm>

namespace {

BlockStarts::Start plus(BlockStarts::Start start, BlockStarts::Start by)
{
    return {start.position + by.position, start.line + by.line};
}

BlockStarts::Start minus(BlockStarts::Start start, BlockStarts::Start by)
{
    return {start.position - by.position, start.line - by.line};
}

} // namespace

BlockStarts::Start BlockStarts::at(qsizetype block) const
{
    const Start stored = m_starts[size_t(block)];
    return block >= m_step ? plus(stored, m_pending) : stored;
}

qsizetype BlockStarts::lastAtPosition(qsizetype position) const
{
    return lastAtOrBefore(&Start::position, position);
}

qsizetype BlockStarts::lastAtLine(qsizetype line) const
{
    return lastAtOrBefore(&Start::line, line);
}

// A binary search over the true values; block 0 starts at position 0 and line 0, so it
// answers when no other block does.
qsizetype BlockStarts::lastAtOrBefore(qsizetype Start::*field, qsizetype value) const
{
    qsizetype low = 0; // the answer lies in [low, high)
    qsizetype high = size();
    while (high - low > 1) {
        const qsizetype middle = low + (high - low) / 2;
        (at(middle).*field <= value ? low : high) = middle;
    }
    return low;
}

void BlockStarts::shift(qsizetype from, Start by)
{
    moveStep(from);
    m_pending = plus(m_pending, by);
}

void BlockStarts::replace(qsizetype first, qsizetype count, std::span<const Start> with)
{
    // The room first, so that nothing changes when it cannot be had.
    m_starts.reserve(m_starts.size() - size_t(count) + with.size());
    if (m_step < first + count)
        moveStep(first + count);
    const auto begin = m_starts.begin() + first;
    m_starts.insert(m_starts.erase(begin, begin + count), with.begin(), with.end());
    m_step += qsizetype(with.size()) - count;
}

void BlockStarts::moveStep(qsizetype to)
{
    to = std::min(to, size());
    for (; m_step < to; ++m_step)
        m_starts[size_t(m_step)] = plus(m_starts[size_t(m_step)], m_pending);
    for (; m_step > to; --m_step)
        m_starts[size_t(m_step - 1)] = minus(m_starts[size_t(m_step - 1)], m_pending);
}
