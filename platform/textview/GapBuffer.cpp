#include "platform/textview/GapBuffer.h"

#include <algorithm>
#include <cstring>

namespace {

// Room the gap grows by at least, so that typing reallocates the text only now and then.
constexpr qsizetype minimumGap = 64 * 1024;

void moveCharacters(QChar* to, const QChar* from, qsizetype count)
{
    std::memmove(to, from, size_t(count) * sizeof(QChar));
}

} // namespace

void GapBuffer::assign(QString text)
{
    m_storage = std::move(text);
    m_gapStart = m_storage.size();
    m_gapLength = 0;
}

QChar GapBuffer::at(qsizetype position) const
{
    return m_storage.at(position < m_gapStart ? position : position + m_gapLength);
}

QString GapBuffer::mid(qsizetype position, qsizetype length) const
{
    const QStringView storage(m_storage);
    const qsizetype end = position + length;
    if (end <= m_gapStart)
        return storage.sliced(position, length).toString();
    if (position >= m_gapStart)
        return storage.sliced(position + m_gapLength, length).toString();
    QString result;
    result.reserve(length);
    return result.append(storage.sliced(position, m_gapStart - position))
        .append(storage.sliced(gapEnd(), end - m_gapStart));
}

QString GapBuffer::text() const
{
    closeGap();
    return m_storage;
}

void GapBuffer::replace(qsizetype position, qsizetype length, QStringView with)
{
    moveGapTo(position);
    m_gapLength += length; // the replaced characters now stand in the gap
    reserveGap(with.size());
    std::copy(with.begin(), with.end(), m_storage.data() + m_gapStart);
    m_gapStart += with.size();
    m_gapLength -= with.size();
}

void GapBuffer::moveGapTo(qsizetype position) const
{
    if (position == m_gapStart || m_gapLength == 0) {
        m_gapStart = position;
        return;
    }
    QChar* characters = m_storage.data();
    if (position < m_gapStart)
        moveCharacters(characters + position + m_gapLength, characters + position,
                       m_gapStart - position);
    else
        moveCharacters(characters + m_gapStart, characters + gapEnd(), position - m_gapStart);
    m_gapStart = position;
}

// The gap goes to the end and out of the string's size; the string keeps its capacity, so
// that the next edit can open the gap again without reallocating, unless text() is still
// shared then.
void GapBuffer::closeGap() const
{
    moveGapTo(size());
    m_storage.truncate(m_gapStart);
    m_gapLength = 0;
}

void GapBuffer::reserveGap(qsizetype length)
{
    if (m_gapLength >= length)
        return;
    const qsizetype textSize = size();
    const qsizetype after = m_storage.size() - gapEnd();
    const qsizetype gap = std::max(length, std::max(minimumGap, textSize / 16));
    const qsizetype capacity = textSize + gap;
    if (m_storage.capacity() < capacity)
        m_storage.reserve(capacity);
    m_storage.resize(capacity);
    QChar* characters = m_storage.data();
    moveCharacters(characters + capacity - after, characters + gapEnd(), after);
    m_gapLength = gap;
}
