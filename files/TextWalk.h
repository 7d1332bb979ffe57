#pragma once

#include "files/Codec.h"
#include "files/OriginalForm.h"

#include <span>

// What the encoders share: a walk over the text that finds its line breaks (each CR LF one
// break) and the mark of each position, and the bytes they write.

// The marks of a text, looked up at positions that only grow.
class MarkCursor {
public:
    explicit MarkCursor(std::span<const TextMark> marks) : m_marks(marks) {}

    quint32 at(qsizetype position)
    {
        while (m_next < m_marks.size() && m_marks[m_next].position < position)
            ++m_next;
        return m_next < m_marks.size() && m_marks[m_next].position == position
                   ? m_marks[m_next].value
                   : 0;
    }

private:
    std::span<const TextMark> m_marks;
    size_t m_next = 0;
};

// Bytes written into room made beforehand for the most a text can take.
class ByteOutput {
public:
    explicit ByteOutput(qsizetype capacity) : m_bytes(capacity, Qt::Uninitialized)
    {
        m_out = m_bytes.data();
    }
    void put(uchar byte) { *m_out++ = char(byte); }
    void put(QByteArrayView bytes)
    {
        for (const char byte : bytes)
            *m_out++ = byte;
    }
    void putBreak(LineBreak kind)
    {
        if (kind != LineBreak::Lf)
            put('\r');
        if (kind != LineBreak::Cr)
            put('\n');
    }
    qsizetype written() const { return m_out - m_bytes.constData(); }
    QByteArray take()
    {
        m_bytes.resize(m_out - m_bytes.constData());
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
    char* m_out;
};

// Walks the text for an encoder: writer.lineBreak(index, kind, mark) for each CR LF,
// writer.character(index, codePoint, mark) for any other character (a surrogate pair as one
// code point, a lone surrogate as itself), writer.finish(mark at the end). Each returns -1,
// or the index of a character that cannot be encoded, which ends the walk and is returned.
template <typename Writer>
qsizetype walkText(Writer& writer, QStringView text, std::span<const TextMark> marks,
                   LineBreak lineBreak)
{
    MarkCursor cursor(marks);
    const char16_t* const characters = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        const quint32 mark = cursor.at(i);
        const char16_t character = characters[i];
        qsizetype failedAt = -1;
        if (character == u'\r' && i + 1 < size && characters[i + 1] == u'\n') {
            failedAt = writer.lineBreak(i, OriginalForm::breakOf(mark).value_or(lineBreak), mark);
            i += 2;
        } else if (QChar::isHighSurrogate(character) && i + 1 < size &&
                   QChar::isLowSurrogate(characters[i + 1])) {
            failedAt =
                writer.character(i, QChar::surrogateToUcs4(character, characters[i + 1]), mark);
            i += 2;
        } else {
            failedAt = writer.character(i, character, mark);
            ++i;
        }
        if (failedAt >= 0)
            return failedAt;
    }
    return writer.finish(cursor.at(size));
}

// The text walked by the writer, and what it wrote, or where it stopped.
template <typename Writer>
Codec::Encoded encodeWith(Writer&& writer, QStringView text, std::span<const TextMark> marks,
                          LineBreak lineBreak)
{
    const qsizetype failedAt = walkText(writer, text, marks, lineBreak);
    if (failedAt >= 0)
        return {QByteArray(), failedAt};
    return {writer.take(), -1};
}
