#include "platform/textview/TextBlock.h"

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

qsizetype TextBlock::breaksUpTo(qsizetype position) const
{
    return std::upper_bound(m_breakEnds.begin(), m_breakEnds.end(), position) - m_breakEnds.begin();
}

void TextBlock::replace(qsizetype position, qsizetype length, QStringView with)
{
    if (m_offset != 0 || m_length != m_text.size()) {
        m_text = characters().toString();
        m_offset = 0;
    }
    m_text.replace(position, length, with.constData(), with.size());
    m_length = m_text.size();
    indexBreaks();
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
