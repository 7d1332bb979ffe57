#pragma once

#include "files/Codec.h"
#include "files/OriginalForm.h"

#include <algorithm>
#include <concepts>
#include <limits>
#include <span>

// What the encoders share: a walk over a run of the text that finds its line breaks (each
// CR LF one break) and the mark of each position, and the bytes they write.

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
    // Where the next mark stands, from the position asked last on.
    qsizetype next() const
    {
        return m_next < m_marks.size() ? m_marks[m_next].position
                                       : std::numeric_limits<qsizetype>::max();
    }

private:
    std::span<const TextMark> m_marks;
    size_t m_next = 0;
};

// Bytes written into room made beforehand for the most a run can take (Codec::mostBytes).
// They are written as char8_t, which unlike char aliases nothing else, so that the compiler
// keeps an encoder's state in registers across the writes instead of reloading it after
// each byte.
class ByteOutput {
public:
    explicit ByteOutput(char* out) : m_begin(reinterpret_cast<char8_t*>(out)), m_out(m_begin) {}
    void put(uchar byte) { *m_out++ = char8_t(byte); }
    void put(QByteArrayView bytes)
    {
        for (const char byte : bytes)
            *m_out++ = char8_t(byte);
    }
    void putBreak(LineBreak kind)
    {
        if (kind != LineBreak::Lf)
            put('\r');
        if (kind != LineBreak::Cr)
            put('\n');
    }
    qsizetype written() const { return m_out - m_begin; }
    // The bytes written from offset on.
    const uchar* at(qsizetype offset) const
    {
        return reinterpret_cast<const uchar*>(m_begin + offset);
    }

private:
    char8_t* m_begin;
    char8_t* m_out;
};

// What a writer took of a stretch of plain characters: how many, or where it stopped at a
// character that cannot be encoded.
struct Taken {
    qsizetype count = 0;
    qsizetype failedAt = -1;
};

// A writer may take unmarked characters by the stretch, in a loop of its own:
// writer.stretch(index, characters, count) takes from the first of count characters on while
// they are plain to it (no CR, no surrogate, nothing that looks at its neighbours), and
// returns what it took; none, and the walk takes the character the usual way.
template <typename Writer>
concept TakesStretches = requires(Writer writer, const char16_t* characters)
{
    {
        writer.stretch(qsizetype(), characters, qsizetype())
        } -> std::same_as<Taken>;
};

// Whether a stretch stops before the character: a CR, which may begin a break, or a
// surrogate, a half of a pair or a marker.
constexpr bool endsStretch(char16_t character)
{
    return character == u'\r' || QChar::isSurrogate(character);
}

// Walks a run of the text for an encoder: writer.lineBreak(index, kind, mark) for each
// CR LF, writer.character(index, codePoint, mark) for any other character (a surrogate pair
// as one code point, a lone surrogate as itself), or the stretches it takes
// (TakesStretches), then writer.finish(mark at the end, endsText). The run's characters come
// in chunks, in order, none empty but a lone one; a CR LF or a surrogate pair may stand
// across two. Indexes count from the run's start. Each call returns -1, or the index of a
// character that cannot be encoded, which ends the walk and is returned.
template <typename Writer>
qsizetype walkRun(Writer& writer, std::span<const QStringView> chunks,
                  std::span<const TextMark> marks, LineBreak lineBreak, bool endsText)
{
    MarkCursor cursor(marks);
    qsizetype start = 0; // of the chunk, in the run
    qsizetype taken = 0; // of the chunk's characters, with the last one of the chunk before
    for (size_t chunk = 0; chunk < chunks.size(); ++chunk) {
        const char16_t* const characters = chunks[chunk].utf16();
        const qsizetype size = chunks[chunk].size();
        const auto after = [&](qsizetype i) -> char16_t {
            if (i + 1 < size)
                return characters[i + 1];
            return chunk + 1 < chunks.size() ? chunks[chunk + 1].front().unicode() : u'\0';
        };
        qsizetype i = taken;
        while (i < size) {
            const quint32 mark = cursor.at(start + i);
            const char16_t character = characters[i];
            qsizetype failedAt = -1;
            if constexpr (TakesStretches<Writer>) {
                if (mark == 0) {
                    const qsizetype limit = std::min(size, cursor.next() - start);
                    const Taken stretch = writer.stretch(start + i, characters + i, limit - i);
                    if (stretch.failedAt >= 0)
                        return stretch.failedAt;
                    if (stretch.count > 0) {
                        i += stretch.count;
                        continue;
                    }
                }
            }
            if (character == u'\r' && after(i) == u'\n') {
                failedAt = writer.lineBreak(start + i,
                                            OriginalForm::breakOf(mark).value_or(lineBreak), mark);
                i += 2;
            } else if (QChar::isHighSurrogate(character) && QChar::isLowSurrogate(after(i))) {
                failedAt =
                    writer.character(start + i, QChar::surrogateToUcs4(character, after(i)), mark);
                i += 2;
            } else {
                failedAt = writer.character(start + i, character, mark);
                ++i;
            }
            if (failedAt >= 0)
                return failedAt;
        }
        taken = i - size;
        start += size;
    }
    return writer.finish(cursor.at(start), endsText);
}

// The run walked by the writer: what it wrote, or where it stopped.
template <typename Writer>
Codec::RunEncoded encodeWith(Writer&& writer, std::span<const QStringView> chunks,
                             std::span<const TextMark> marks, LineBreak lineBreak, bool endsText)
{
    const qsizetype failedAt = walkRun(writer, chunks, marks, lineBreak, endsText);
    return {writer.written(), failedAt};
}
