#include "textview/TextBlock.h"

#include <algorithm>

namespace {

// Calls found(end) for every CR LF pair in characters, end being just after the LF.
// Searching for LF alone runs at memory speed; the CR before it is checked after.
template <typename Found> void forEachBreak(QStringView characters, Found found)
{
    for (qsizetype lf = characters.indexOf(u'\n', 1); lf >= 0;
         lf = characters.indexOf(u'\n', lf + 1)) {
        if (characters[lf - 1] == u'\r')
            found(lf + 1);
    }
}

} // namespace

TextBlock::TextBlock(QString text, qsizetype offset, qsizetype length)
    : m_text(std::move(text)), m_offset(offset), m_length(length)
{
    indexBreaks();
}

TextBlock::TextBlock(QString text, qsizetype offset, qsizetype length,
                     std::vector<qint32> breakEnds)
    : m_text(std::move(text)), m_offset(offset), m_length(length), m_breakEnds(std::move(breakEnds))
{
}

qsizetype TextBlock::breaksUpTo(qsizetype position) const
{
    return std::upper_bound(m_breakEnds.begin(), m_breakEnds.end(), position) - m_breakEnds.begin();
}

void TextBlock::shareFrom(QString storage, qsizetype offset)
{
    Q_ASSERT(QStringView(storage).sliced(offset, m_length) == characters());
    m_text = std::move(storage);
    m_offset = offset;
}

// The breaks that touched the replaced characters, or stood around an insertion, end in
// (position, position + length + 1]; they go, and the pairs among the new characters and
// their two neighbours come in their place. The breaks after them move with the characters.
void TextBlock::replace(qsizetype position, qsizetype length, QStringView with)
{
    if (m_offset != 0 || m_length != m_text.size())
        takeOwnCharacters(with.size() - length);
    m_text.replace(position, length, with.constData(), with.size());
    m_length = m_text.size();

    const auto first = std::upper_bound(m_breakEnds.begin(), m_breakEnds.end(), position);
    const auto last = std::upper_bound(first, m_breakEnds.end(), position + length + 1);
    const auto shift = qint32(with.size() - length);
    std::for_each(last, m_breakEnds.end(), [shift](qint32& end) { end += shift; });
    const qsizetype from = std::max<qsizetype>(position - 1, 0);
    const qsizetype to = std::min(position + with.size() + 1, m_length);
    std::vector<qint32> added;
    forEachBreak(QStringView(m_text).sliced(from, to - from),
                 [from, &added](qsizetype end) { added.push_back(qint32(from + end)); });
    m_breakEnds.insert(m_breakEnds.erase(first, last), added.begin(), added.end());
}

// Copies the block's range of the shared string, with room for the edit to come, so that
// the edit does not allocate a second time.
void TextBlock::takeOwnCharacters(qsizetype growth)
{
    QString own;
    own.reserve(m_length + std::max<qsizetype>(growth, 0) + m_length / 8);
    own.append(characters());
    m_text = std::move(own);
    m_offset = 0;
}

// Counts the breaks first, so that the index takes exactly the memory it needs: the blocks
// of a loaded text together hold one entry per line.
void TextBlock::indexBreaks()
{
    qsizetype count = 0;
    forEachBreak(characters(), [&count](qsizetype) { ++count; });
    std::vector<qint32> ends;
    ends.reserve(size_t(count));
    forEachBreak(characters(), [&ends](qsizetype end) { ends.push_back(qint32(end)); });
    m_breakEnds = std::move(ends);
}
