/*
 * Asks iconv for what EUC-JP bytes decode to, then derives from that the code each character is
 * written as. The decoding tables (single bytes, pairs, and the two bytes after 0x8F) must be
 * filled first, because buildEncoding walks them and decodesTo checks iconv's choices against
 * them. eucJpTables hands out one shared instance, built on its first call.
 */
#include "files/EucJpTables.h"

#include "files/Codec.h"

namespace {

constexpr uchar kFirstByte = 0xA1;
constexpr uchar kLastByte = 0xFE;

// 0x8F is no pair lead: it opens a three-byte code, whose last two bytes are looked up in triples.
constexpr bool isPairLead(uchar byte)
{
    return byte == 0x8E || (byte >= kFirstByte && byte <= kLastByte);
}

constexpr bool isTripleLead(uchar byte)
{
    return byte >= kFirstByte && byte <= kLastByte;
}

} // namespace

EucJpTables::EucJpTables()
{
    Iconv::Converter decoder("WCHAR_T", "EUC-JP");
    for (int byte = 0; byte < 256; ++byte) {
        const char in = char(byte);
        single[byte] = Iconv::decodeOne(decoder, QByteArrayView(&in, 1))
                           .value_or(char16_t(Codec::markerBase + byte));
    }
    pairs.read(decoder, {}, isPairLead, kFirstByte, kLastByte);
    const char prefix = char(threeByteLead);
    triples.read(decoder, QByteArrayView(&prefix, 1), isTripleLead, kFirstByte, kLastByte);
    Iconv::Converter encoder("EUC-JP", "WCHAR_T");
    buildEncoding(encoder);
}

EucJpTables::Code EucJpTables::codeOfBytes(quint32 bytes)
{
    if (bytes <= 0xFFFF)
        return Code(bytes);
    // Clearing the top bit of the second byte keeps the code below 0x8E00, where isThreeByte tells
    // it from a pair: 0x8FB0A1 becomes 0x30A1.
    if (bytes >> 16 == threeByteLead)
        return Code(bytes & 0x7FFF);
    return unencodable;
}

bool EucJpTables::decodesTo(Code code, char16_t character) const
{
    if (code == unencodable)
        return false;
    if (code <= 0xFF)
        return single[code] == character;
    if (isThreeByte(code))
        return triples.at(uchar(code >> 8 | 0x80), uchar(code)) == character;
    return pairs.at(uchar(code >> 8), uchar(code)) == character;
}

// A character is encodable exactly when some byte sequence decodes to it; where several
// do, iconv's encoder picks the one written.
void EucJpTables::buildEncoding(Iconv::Converter& encoder)
{
    encoding.fill(unencodable);
    // A byte that does not decode alone has a marker in single, so that marker is encoded as the
    // byte itself.
    for (int byte = 0; byte < 256; ++byte)
        encoding[single[byte]] = Code(byte);
    const auto add = [&](char16_t character, Code code) {
        if (encoding[character] == unencodable) {
            const QByteArray written = Iconv::encodeOne(encoder, character);
            quint32 bytes = 0;
            for (const char byte : written)
                bytes = bytes << 8 | uchar(byte);
            const Code preferred = written.isEmpty() ? unencodable : codeOfBytes(bytes);
            // When iconv writes nothing, or a code that reads back as another character, the first
            // code met in this walk stands.
            encoding[character] = decodesTo(preferred, character) ? preferred : code;
        }
        return encoding[character] != code;
    };
    pairNotWritten.assign(pairs.cells.size(), 0);
    tripleNotWritten.assign(triples.cells.size(), 0);
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = kFirstByte; trail <= kLastByte; ++trail) {
            if (const char16_t character = pairs.at(uchar(lead), uchar(trail)))
                pairNotWritten[pairs.indexOf(uchar(lead), uchar(trail))] =
                    add(character, Code(lead << 8 | trail));
            if (const char16_t character = triples.at(uchar(lead), uchar(trail)))
                tripleNotWritten[triples.indexOf(uchar(lead), uchar(trail))] =
                    add(character, Code((lead & 0x7F) << 8 | trail));
        }
    }
}

const EucJpTables& eucJpTables()
{
    static const EucJpTables instance;
    return instance;
}
