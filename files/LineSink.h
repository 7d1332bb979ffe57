#pragma once

#include "files/Codec.h"
#include "files/OriginalForm.h"

// Where a decoding loop puts what it reads: characters, markers, line breaks as CR LF with
// the index of their ends and their counts, and marks, one per position. A plain sink keeps
// the line breaks as they were read and no marks.
class LineSink {
public:
    enum class Breaks : bool { AsCrLf, AsRead };

    LineSink(Codec::LineText* text, LineBreak usual, Breaks breaks = Breaks::AsCrLf)
        : m_text(text), m_start(text->characters), m_out(text->characters + text->size),
          m_usual(usual), m_plain(breaks == Breaks::AsRead)
    {
    }
    // Writes the size back into the text.
    void close() { m_text->size = position(); }

    qsizetype position() const { return m_out - m_start; }

    void put(char16_t character) { *m_out++ = character; }
    void putCodePoint(char32_t codePoint)
    {
        if (codePoint < 0x10000) {
            put(char16_t(codePoint));
            return;
        }
        put(char16_t(0xD800 + ((codePoint - 0x10000) >> 10)));
        put(char16_t(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
    }
    void putMarker(uchar byte)
    {
        put(char16_t(Codec::markerBase + byte));
        ++m_text->markerCount;
    }
    // A character read from a code that encoding does not write for it.
    void putCoded(char16_t character, quint32 code)
    {
        mark(OriginalForm::withCode(0, code));
        put(character);
    }
    void lineBreak(LineBreak kind)
    {
        if (m_plain) {
            if (kind != LineBreak::Lf)
                put(u'\r');
            if (kind != LineBreak::Cr)
                put(u'\n');
            return;
        }
        if (kind != m_usual)
            mark(OriginalForm::withBreak(0, kind));
        ++m_text->breakCounts[size_t(kind)];
        put(u'\r');
        put(u'\n');
        m_text->breakEnds.push_back(position());
    }

    // Adds bits to the mark at the current position (each field of a value has bits of its
    // own, so they combine by or).
    void mark(quint32 bits)
    {
        if (m_plain)
            return;
        TextMarks& marks = m_text->marks;
        if (!marks.empty() && marks.back().position == position())
            marks.back().value |= bits;
        else
            marks.push_back({position(), bits});
    }
    // The value marked at the current position so far, 0 for none.
    quint32 markHere() const
    {
        const TextMarks& marks = m_text->marks;
        return !marks.empty() && marks.back().position == position() ? marks.back().value : 0;
    }
    void unmarkHere()
    {
        if (markHere() != 0)
            m_text->marks.pop_back();
    }

    quint8& state() { return m_text->state; }

private:
    Codec::LineText* m_text;
    char16_t* m_start;
    char16_t* m_out;
    LineBreak m_usual;
    bool m_plain;
};

// The loop of the byte encodings: line breaks are the bytes CR and LF in each of them, and
// never part of a longer code; the rest is decoder.step(in, end, moreFollow, sink), which
// decodes at least one byte and returns where it stopped, or nullptr where the bytes left
// may begin a character with bytes of the next call (only when moreFollow).
template <typename Decoder>
qsizetype decodeByteLines(Decoder& decoder, QByteArrayView bytes, bool moreFollow, LineSink& sink)
{
    const auto* const begin = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const end = begin + bytes.size();
    const uchar* in = begin;
    while (in != end) {
        if (*in == '\r') {
            if (in + 1 == end && moreFollow)
                break;
            const bool crLf = in + 1 != end && in[1] == '\n';
            sink.lineBreak(crLf ? LineBreak::CrLf : LineBreak::Cr);
            in += crLf ? 2 : 1;
        } else if (*in == '\n') {
            sink.lineBreak(LineBreak::Lf);
            ++in;
        } else {
            const uchar* next = decoder.step(in, end, moreFollow, sink);
            if (!next)
                break;
            in = next;
        }
    }
    sink.close();
    return in - begin;
}
