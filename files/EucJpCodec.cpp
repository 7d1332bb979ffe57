#include "files/EucJpCodec.h"

#include "files/EucJpTables.h"
#include "files/TextWalk.h"

namespace EucJpCodec {
namespace {

using Code = EucJpTables::Code;

struct Decoder {
    const EucJpTables& t;

    const uchar* step(const uchar* in, const uchar* end, bool moreFollow, LineSink& sink) const
    {
        const uchar lead = *in;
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
        } else if (t.pairs.leadRow[lead]) {
            if (end - in < 2) {
                if (moreFollow)
                    return nullptr;
            } else if (const char16_t character = t.pairs.at(lead, in[1])) {
                if (t.pairNotWritten[t.pairs.indexOf(lead, in[1])])
                    sink.putCoded(character, quint32(lead << 8 | in[1]));
                else
                    sink.put(character);
                return in + 2;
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
// byte, but only where it does not begin a character with the bytes after it (checked once
// the whole text is written).
class Writer {
public:
    explicit Writer(qsizetype size) : m_out(3 * size) {}

    qsizetype lineBreak(qsizetype, LineBreak kind, quint32)
    {
        m_out.putBreak(kind);
        return -1;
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
            m_markers.push_back({m_out.written(), index});
        const quint32 bytes = EucJpTables::bytesOf(code);
        if (bytes > 0xFFFF)
            m_out.put(uchar(bytes >> 16));
        if (bytes > 0xFF)
            m_out.put(uchar(bytes >> 8));
        m_out.put(uchar(bytes));
        return -1;
    }
    qsizetype finish(quint32)
    {
        m_bytes = m_out.take();
        const auto* const begin = reinterpret_cast<const uchar*>(m_bytes.constData());
        for (const WrittenMarker& marker : m_markers) {
            if (!standsAlone(t, begin + marker.offset, begin + m_bytes.size()))
                return marker.index;
        }
        return -1;
    }
    QByteArray take() { return std::move(m_bytes); }

private:
    // The code its mark keeps, while that still decodes to it, else the usual one.
    Code codeOf(char16_t character, quint32 mark) const
    {
        const Code kept = EucJpTables::codeOfBytes(OriginalForm::codeOf(mark));
        return t.decodesTo(kept, character) ? kept : t.encoding[character];
    }

    struct WrittenMarker {
        qsizetype offset;
        qsizetype index;
    };

    const EucJpTables& t = eucJpTables();
    ByteOutput m_out;
    std::vector<WrittenMarker> m_markers;
    QByteArray m_bytes;
};

} // namespace

qsizetype decodeLines(QByteArrayView bytes, bool moreFollow, LineSink& sink)
{
    Decoder decoder{eucJpTables()};
    return decodeByteLines(decoder, bytes, moreFollow, sink);
}

Codec::Encoded encode(QStringView text, std::span<const TextMark> marks, LineBreak lineBreak)
{
    return encodeWith(Writer(text.size()), text, marks, lineBreak);
}

} // namespace EucJpCodec
