#include "textview/TextBlock.h"

#include "textview/TextAllocation.h"

#include <algorithm>
#include <cstring>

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

// A break lies within [from, to) when its CR does, at its end less two, and its LF too.
qsizetype TextBlock::breaksWithin(qsizetype from, qsizetype to) const
{
    return std::max<qsizetype>(breaksUpTo(to) - breaksUpTo(from + 1), 0);
}

void TextBlock::writeWithLf(qsizetype from, qsizetype to, char16_t* out) const
{
    const char16_t* characters = QStringView(m_text).utf16() + m_offset;
    const auto last = m_breakEnds.begin() + breaksUpTo(to);
    qsizetype copied = from;
    for (auto end = m_breakEnds.begin() + breaksUpTo(from + 1); end < last; ++end) {
        const qsizetype run = *end - 2 - copied;
        std::memcpy(out, characters + copied, size_t(run) * sizeof(char16_t));
        out += run;
        *out++ = u'\n';
        copied = *end;
    }
    std::memcpy(out, characters + copied, size_t(to - copied) * sizeof(char16_t));
}

void TextBlock::shareFrom(QString storage, qsizetype offset)
{
    Q_ASSERT(QStringView(storage).sliced(offset, m_length) == characters());
    m_text = std::move(storage);
    m_offset = offset;
}

void TextBlock::replace(qsizetype position, qsizetype length, QStringView with,
                        const TextAllocation& allocation)
{
    const qsizetype newLength = m_length - length + with.size();
    if (!ownsRoomFor(newLength))
        takeOwnCharacters(newLength, allocation);
    std::vector<qint32> breakEnds = breakEndsAfter(position, length, with);
    // The characters are the block's alone and have room: nothing is allocated from here on.
    m_text.replace(position, length, with.constData(), with.size());
    m_length = newLength;
    m_breakEnds = std::move(breakEnds);
}

// Whether the block's characters are a string of its own, shared with none, where length
// characters fit without a new allocation.
bool TextBlock::ownsRoomFor(qsizetype length) const
{
    return m_offset == 0 && m_length == m_text.size() && m_text.isDetached() &&
           m_text.capacity() - m_text.data_ptr().freeSpaceAtBegin() >= length;
}

// Copies the block's characters into a string of its own with room for length characters
// and then some, so that the next edits do not allocate again.
void TextBlock::takeOwnCharacters(qsizetype length, const TextAllocation& allocation)
{
    QString own = allocation.string(std::max(length, m_length) + m_length / 8);
    own.append(characters());
    m_text = std::move(own);
    m_offset = 0;
}

// The index of breaks once length characters at position have given way to with. The
// breaks that touched the replaced characters, or stood around an insertion, end in
// (position, position + length + 1]; they go, and the pairs among the new characters and
// their two neighbours come in their place. The breaks after them move with the characters.
std::vector<qint32> TextBlock::breakEndsAfter(qsizetype position, qsizetype length,
                                              QStringView with) const
{
    // The characters of the block after the edit, read before it.
    const auto after = [&](qsizetype index) {
        if (index < position)
            return at(index);
        if (index < position + with.size())
            return with[index - position];
        return at(index - with.size() + length);
    };
    const auto first = m_breakEnds.begin() + breaksUpTo(position);
    const auto last = std::upper_bound(first, m_breakEnds.end(), position + length + 1);
    const auto shift = qint32(with.size() - length);
    const qsizetype from = std::max<qsizetype>(position - 1, 0);
    const qsizetype to = std::min(position + with.size() + 1, m_length + with.size() - length);

    std::vector<qint32> ends;
    ends.reserve(m_breakEnds.size() + size_t(with.count(u'\n')) + 1);
    ends.insert(ends.end(), m_breakEnds.begin(), first);
    for (qsizetype index = from + 1; index < to; ++index) {
        if (after(index) == u'\n' && after(index - 1) == u'\r')
            ends.push_back(qint32(index + 1));
    }
    for (auto end = last; end != m_breakEnds.end(); ++end)
        ends.push_back(*end + shift);
    return ends;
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
