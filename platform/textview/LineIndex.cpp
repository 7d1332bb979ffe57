#include "platform/textview/LineIndex.h"

#include <algorithm>

namespace {

// Appends the starts of the lines that the CR LF pairs within text begin, text standing at
// offset. Searching for LF alone runs at memory speed; the CR before it is checked after.
void appendLineStarts(QStringView text, qsizetype offset, std::vector<qsizetype>* starts)
{
    for (qsizetype lf = text.indexOf(u'\n', 1); lf >= 0; lf = text.indexOf(u'\n', lf + 1)) {
        if (text[lf - 1] == u'\r')
            starts->push_back(offset + lf + 1);
    }
}

} // namespace

LineIndex::LineIndex() : m_starts{0} {}

void LineIndex::rebuild(QStringView text)
{
    m_starts.assign(1, 0);
    appendLineStarts(text, 0, &m_starts);
}

void LineIndex::replace(qsizetype position, qsizetype removed, QStringView inserted, QChar before,
                        QChar after)
{
    // The pairs that touched the replaced characters, or stood around an insertion, start
    // the lines in (position, position + removed + 1]; they go, and the pairs among the new
    // characters and their two neighbours come in their place.
    const auto first = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    const auto last = std::upper_bound(first, m_starts.end(), position + removed + 1);
    const qsizetype shift = inserted.size() - removed;
    std::for_each(last, m_starts.end(), [shift](qsizetype& start) { start += shift; });

    std::vector<qsizetype> added;
    const auto addIfPair = [&added](QChar cr, QChar lf, qsizetype lfPosition) {
        if (cr == u'\r' && lf == u'\n')
            added.push_back(lfPosition + 1);
    };
    if (inserted.isEmpty()) {
        addIfPair(before, after, position);
    } else {
        addIfPair(before, inserted.front(), position);
        appendLineStarts(inserted, position, &added);
        addIfPair(inserted.back(), after, position + inserted.size());
    }
    m_starts.insert(m_starts.erase(first, last), added.begin(), added.end());
}

qsizetype LineIndex::lineOf(qsizetype position) const
{
    return std::upper_bound(m_starts.begin(), m_starts.end(), position) - m_starts.begin() - 1;
}
