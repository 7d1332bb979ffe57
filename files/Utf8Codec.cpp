#include "files/Utf8Codec.h"

#include "files/TextWalk.h"

namespace Utf8Codec {
namespace {

// Decodes ASCII but line breaks and well-formed three-byte sequences, the bulk of Japanese
// text, without the sequence table, up to the first byte of anything else.
const uchar* decodeCommonRun(const uchar* in, const uchar* end, LineSink& sink)
{
    while (in != end) {
        if (*in < 0x80) {
            if (*in == '\r' || *in == '\n')
                break;
            sink.put(*in++);
            continue;
        }
        if (end - in < 3 || (in[0] & 0xF0) != 0xE0 || (in[1] & 0xC0) != 0x80 ||
            (in[2] & 0xC0) != 0x80)
            break;
        const char16_t unit = char16_t((in[0] & 0x0F) << 12 | (in[1] & 0x3F) << 6 | (in[2] & 0x3F));
        if (unit < 0x800 || QChar::isSurrogate(unit))
            break;
        sink.put(unit);
        in += 3;
    }
    return in;
}

struct Decoder {
    const uchar* step(const uchar* in, const uchar* end, bool moreFollow, LineSink& sink) const
    {
        if (const uchar* run = decodeCommonRun(in, end, sink); run != in)
            return run;
        char32_t codePoint = 0;
        int length = 0;
        switch (readSequence(in, end, &codePoint, &length)) {
        case Read::Character:
            sink.putCodePoint(codePoint);
            return in + length;
        case Read::Incomplete:
            if (moreFollow)
                return nullptr;
            break;
        case Read::Invalid:
            break;
        }
        sink.putMarker(*in);
        return in + 1;
    }
};

// Writes UTF-8; a marker writes its byte, but only where the markers around it do not make
// a valid sequence together (which would read back as a character): each run of markers is
// checked, where it stands in the output, when it ends.
class Writer {
public:
    explicit Writer(char* out) : m_out(out) {}

    qsizetype lineBreak(qsizetype, LineBreak kind, quint32)
    {
        if (const qsizetype failedAt = endMarkers(); failedAt >= 0)
            return failedAt;
        m_out.putBreak(kind);
        return -1;
    }
    qsizetype character(qsizetype index, char32_t codePoint, quint32)
    {
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
            if (codePoint < Codec::markerBase + 0x80 || codePoint > Codec::markerBase + 0xFF)
                return index;
            if (m_runOffset < 0) {
                m_runOffset = m_out.written();
                m_runStart = index;
            }
            m_out.put(uchar(codePoint - Codec::markerBase));
            return -1;
        }
        if (const qsizetype failedAt = endMarkers(); failedAt >= 0)
            return failedAt;
        put(codePoint);
        return -1;
    }
    Taken stretch(qsizetype, const char16_t* characters, qsizetype count)
    {
        if (count == 0 || endsStretch(characters[0]))
            return {};
        if (const qsizetype failedAt = endMarkers(); failedAt >= 0)
            return {0, failedAt};
        qsizetype taken = 0;
        for (; taken < count && !endsStretch(characters[taken]); ++taken)
            put(characters[taken]);
        return {taken};
    }
    qsizetype finish(quint32, bool) { return endMarkers(); }
    qsizetype written() const { return m_out.written(); }

private:
    void put(char32_t codePoint)
    {
        if (codePoint < 0x80) {
            m_out.put(uchar(codePoint));
        } else if (codePoint < 0x800) {
            m_out.put(uchar(0xC0 | codePoint >> 6));
            m_out.put(uchar(0x80 | (codePoint & 0x3F)));
        } else if (codePoint < 0x10000) {
            m_out.put(uchar(0xE0 | codePoint >> 12));
            m_out.put(uchar(0x80 | (codePoint >> 6 & 0x3F)));
            m_out.put(uchar(0x80 | (codePoint & 0x3F)));
        } else {
            m_out.put(uchar(0xF0 | codePoint >> 18));
            m_out.put(uchar(0x80 | (codePoint >> 12 & 0x3F)));
            m_out.put(uchar(0x80 | (codePoint >> 6 & 0x3F)));
            m_out.put(uchar(0x80 | (codePoint & 0x3F)));
        }
    }

    // Ends the run of markers written last, if any, or returns the index of the first of
    // them that begins a character with the ones after it.
    qsizetype endMarkers()
    {
        if (m_runOffset < 0)
            return -1;
        const uchar* const begin = m_out.at(m_runOffset);
        const uchar* const end = m_out.at(m_out.written());
        for (const uchar* in = begin; in != end; ++in) {
            char32_t codePoint = 0;
            int length = 0;
            if (readSequence(in, end, &codePoint, &length) == Read::Character)
                return m_runStart + (in - begin);
        }
        m_runOffset = -1;
        return -1;
    }

    ByteOutput m_out;
    qsizetype m_runOffset = -1; // where the markers written last begin, or -1
    qsizetype m_runStart = 0;   // the index of the first of them
};

} // namespace

qsizetype decodeLines(QByteArrayView bytes, bool moreFollow, LineSink& sink)
{
    Decoder decoder;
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

} // namespace Utf8Codec
