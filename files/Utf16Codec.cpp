/*
 * Converts between UTF-16 bytes and text, with the byte order picked once per call and compiled
 * into the loops as a template argument. Decoding feeds characters, line breaks and markers to the
 * LineSink and returns how many bytes it used. Encoding lets walkRun drive a Writer, which turns
 * each marker back into the single byte it stands for.
 */
#include "files/Utf16Codec.h"

#include "files/TextWalk.h"

namespace Utf16Codec {
namespace {

// Needs two readable bytes at in. The bytes 42 30 give 0x3042 in little endian and 0x4230 in big
// endian.
template <ByteOrder order> char16_t unitAt(const uchar* in)
{
    if constexpr (order == ByteOrder::LittleEndian)
        return char16_t(in[0] | in[1] << 8);
    else
        return char16_t(in[0] << 8 | in[1]);
}

template <ByteOrder order> qsizetype decodeIn(QByteArrayView bytes, bool moreFollow, LineSink& sink)
{
    const auto* const begin = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const end = begin + bytes.size();
    const uchar* in = begin;
    const auto putMarkers = [&sink](const uchar* unit) {
        sink.putMarker(unit[0]);
        sink.putMarker(unit[1]);
    };
    while (end - in >= 2) {
        const char16_t unit = unitAt<order>(in);
        const bool nextUnit = end - in >= 4;
        // A CR may be half of a CR LF and a high surrogate half of a pair, so at the end of a
        // piece they are left for the next call. Three units ending in CR thus return 4, not 6.
        if (!nextUnit && moreFollow && (unit == u'\r' || QChar::isHighSurrogate(unit)))
            break;
        if (unit == u'\r') {
            const bool crLf = nextUnit && unitAt<order>(in + 2) == u'\n';
            sink.lineBreak(crLf ? LineBreak::CrLf : LineBreak::Cr);
            in += crLf ? 4 : 2;
        } else if (unit == u'\n') {
            sink.lineBreak(LineBreak::Lf);
            in += 2;
        } else if (!QChar::isSurrogate(unit)) {
            sink.put(unit);
            in += 2;
        } else if (QChar::isHighSurrogate(unit) && nextUnit &&
                   QChar::isLowSurrogate(unitAt<order>(in + 2))) {
            sink.put(unit);
            sink.put(unitAt<order>(in + 2));
            in += 4;
        } else {
            // Only this unit is given up; the one after a lone high surrogate is decoded on its
            // own.
            putMarkers(in);
            in += 2;
        }
    }
    // Without more to follow, the loop ends only when fewer than two bytes are left, so this is at
    // most one.
    if (in != end && !moreFollow)
        sink.putMarker(*in++);
    sink.close();
    return in - begin;
}

// Writes the units in the byte order; a marker writes its byte.
template <ByteOrder order> class Writer {
public:
    explicit Writer(char* out) : m_out(out) {}

    // The mark needs no look, since walkRun has already drawn the kind from it. A break can always
    // be encoded, hence -1.
    qsizetype lineBreak(qsizetype, LineBreak kind, quint32)
    {
        if (kind != LineBreak::Lf)
            put(u'\r');
        if (kind != LineBreak::Cr)
            put(u'\n');
        return -1;
    }
    qsizetype character(qsizetype index, char32_t codePoint, quint32)
    {
        if (codePoint >= 0x10000) {
            put(QChar::highSurrogate(codePoint));
            put(QChar::lowSurrogate(codePoint));
        } else if (Codec::isMarker(char16_t(codePoint))) {
            // One byte, not a unit: a lone 0xD800 read from the little endian bytes 00 D8 became
            // two markers, which write 00 D8 again.
            m_out.put(uchar(codePoint - Codec::markerBase));
        } else if (QChar::isSurrogate(codePoint)) {
            return index;
        } else {
            put(char16_t(codePoint));
        }
        return -1;
    }
    // Stops at a CR or surrogate, even as the first character; a count of 0 makes walkRun take
    // that one through lineBreak or character.
    Taken stretch(qsizetype, const char16_t* characters, qsizetype count)
    {
        qsizetype taken = 0;
        for (; taken < count && !endsStretch(characters[taken]); ++taken)
            put(characters[taken]);
        return {taken};
    }
    qsizetype finish(quint32, bool) { return -1; }
    qsizetype written() const { return m_out.written(); }

private:
    void put(char16_t unit)
    {
        if constexpr (order == ByteOrder::LittleEndian) {
            m_out.put(uchar(unit));
            m_out.put(uchar(unit >> 8));
        } else {
            m_out.put(uchar(unit >> 8));
            m_out.put(uchar(unit));
        }
    }

    ByteOutput m_out;
};

} // namespace

qsizetype decodeLines(ByteOrder order, QByteArrayView bytes, bool moreFollow, LineSink& sink)
{
    return order == ByteOrder::LittleEndian
               ? decodeIn<ByteOrder::LittleEndian>(bytes, moreFollow, sink)
               : decodeIn<ByteOrder::BigEndian>(bytes, moreFollow, sink);
}

qsizetype mostBytes(qsizetype characters)
{
    // A unit takes two bytes and a marker one; a pair or a CR LF counts as two characters, so its
    // four bytes fit.
    return 2 * characters;
}

Codec::RunEncoded encodeRun(ByteOrder order, std::span<const QStringView> chunks,
                            std::span<const TextMark> marks, LineBreak lineBreak, bool endsText,
                            char* out)
{
    // The caller provides mostBytes of room at out, since ByteOutput checks no bound.
    if (order == ByteOrder::LittleEndian)
        return encodeWith(Writer<ByteOrder::LittleEndian>(out), chunks, marks, lineBreak, endsText);
    return encodeWith(Writer<ByteOrder::BigEndian>(out), chunks, marks, lineBreak, endsText);
}

} // namespace Utf16Codec
