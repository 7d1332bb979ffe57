#include "files/EucJpCodec.h"

#include "files/EucJpTables.h"
#include "files/TextWalk.h"

#include <algorithm>
#include <array>

namespace EucJpCodec {
namespace {

using Code = EucJpTables::Code;

struct Decoder {
    const EucJpTables& t;

    const uchar* step(const uchar* in, const uchar* end, bool moreFollow, LineSink& sink) const
    {
        const uchar lead = *in;
        // Two-byte codes first, the bulk of Japanese text: a byte that leads none has a row
        // of zeros.
        if (end - in >= 2) {
            const size_t cell = t.pairs.indexOf(lead, in[1]);
            if (const char16_t character = t.pairs.cells[cell]) {
                if (t.pairNotWritten[cell])
                    sink.putCoded(character, quint32(lead << 8 | in[1]));
                else
                    sink.put(character);
                return in + 2;
            }
        } else if (moreFollow && t.pairs.leadRow[lead]) {
            return nullptr;
        }
        if (lead == EucJpTables::threeByteLead) {
            if (end - in < 3) {
                if (moreFollow)
                    return nullptr;
            } else if (const char16_t character = t.triples.at(in[1], in[2])) {
                if (t.tripleNotWritten[t.triples.indexOf(in[1], in[2])])
                    sink.putCoded(character, quint32(lead << 16 | in[1] << 8 | in[2]));
                else
                    sink.put(character);
                return in + 3;
            }
        }
        const char16_t single = t.single[lead];
        if (Codec::isMarker(single))
            sink.putMarker(lead);
        else
            sink.put(single);
        return in + 1;
    }
};

// Whether the marker's byte at `at` reads back on its own, before the bytes after it.
bool standsAlone(const EucJpTables& t, const uchar* at, const uchar* end)
{
    if (*at == EucJpTables::threeByteLead)
        return end - at < 3 || t.triples.at(at[1], at[2]) == 0;
    return !t.pairs.leadRow[*at] || end - at < 2 || t.pairs.at(at[0], at[1]) == 0;
}

// Writes each character in the code its mark keeps, or the usual one; a marker writes its
// byte, but only where it does not begin a character with the bytes after it. A marker is
// checked as soon as the two bytes after it are written (no code is longer than three
// bytes), or at the end of the run, so that the first character that cannot be written is
// the one named, whichever comes first in the text.
class Writer {
public:
    explicit Writer(char* out) : m_out(out) {}

    qsizetype lineBreak(qsizetype, LineBreak kind, quint32)
    {
        m_out.putBreak(kind);
        return checkMarkers(false);
    }
    qsizetype character(qsizetype index, char32_t codePoint, quint32 mark)
    {
        if (codePoint > 0xFFFF)
            return index;
        const char16_t character = char16_t(codePoint);
        const Code code =
            OriginalForm::codeOf(mark) == 0 ? t.encoding[character] : codeOf(character, mark);
        if (code == EucJpTables::unencodable)
            return index;
        if (Codec::isMarker(character)) [[unlikely]]
            m_pending[size_t(m_pendingCount++)] = {m_out.written(), index};
        put(code);
        return m_pendingCount > 0 ? checkMarkers(false) : -1;
    }
    // An unmarked character takes the code the table gives it; a marker before the stretch
    // that its bytes make a character is named first.
    Taken stretch(qsizetype index, const char16_t* characters, qsizetype count)
    {
        qsizetype taken = 0;
        qsizetype failedAt = -1;
        for (; taken < count && !endsStretch(characters[taken]); ++taken) {
            const Code code = t.encoding[characters[taken]];
            if (code == EucJpTables::unencodable) {
                failedAt = index + taken;
                break;
            }
            put(code);
        }
        if (m_pendingCount > 0) {
            if (const qsizetype marker = checkMarkers(false); marker >= 0)
                return {taken, marker};
        }
        return {taken, failedAt};
    }
    qsizetype finish(quint32, bool) { return checkMarkers(true); }
    qsizetype written() const { return m_out.written(); }

private:
    void put(Code code)
    {
        if (code > 0xFF) {
            if (EucJpTables::isThreeByte(code)) [[unlikely]] {
                m_out.put(EucJpTables::threeByteLead);
                m_out.put(uchar(code >> 8 | 0x80));
            } else {
                m_out.put(uchar(code >> 8));
            }
        }
        m_out.put(uchar(code));
    }

    // The code its mark keeps, while that still decodes to it, else the usual one.
    Code codeOf(char16_t character, quint32 mark) const
    {
        const Code kept = EucJpTables::codeOfBytes(OriginalForm::codeOf(mark));
        return t.decodesTo(kept, character) ? kept : t.encoding[character];
    }

    // Checks the markers whose bytes after them are known (all of them at the end); returns
    // the index of the first that would begin a character, or -1.
    qsizetype checkMarkers(bool atEnd)
    {
        qsizetype checked = 0;
        for (; checked < m_pendingCount; ++checked) {
            const WrittenMarker& marker = m_pending[size_t(checked)];
            if (!atEnd && m_out.written() - marker.offset < 3)
                break;
            if (!standsAlone(t, m_out.at(marker.offset), m_out.at(m_out.written())))
                return marker.index;
        }
        std::copy(m_pending.begin() + checked, m_pending.begin() + m_pendingCount,
                  m_pending.begin());
        m_pendingCount -= checked;
        return -1;
    }

    struct WrittenMarker {
        qsizetype offset;
        qsizetype index;
    };

    const EucJpTables& t = eucJpTables();
    ByteOutput m_out;
    // The markers not checked yet: those among the last three bytes written.
    std::array<WrittenMarker, 3> m_pending{};
    qsizetype m_pendingCount = 0;
};

} // namespace

qsizetype decodeLines(QByteArrayView bytes, bool moreFollow, LineSink& sink)
{
    Decoder decoder{eucJpTables()};
    return decodeByteLines(decoder, bytes, moreFollow, sink);
}

qsizetype mostBytes(qsizetype characters)
{
    return 3 * characters;
}

Codec::RunEncoded encodeRun(std::span<const QStringView> chunks, std::span<const TextMark> marks,
                            LineBreak lineBreak, bool endsText, char* out)
{
    return encodeWith(Writer(out), chunks, marks, lineBreak, endsText);
}

} // namespace EucJpCodec
