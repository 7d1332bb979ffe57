#pragma once

#include "files/Codec.h"
#include "files/LineSink.h"

// UTF-8 as the standard defines it: overlong forms, surrogates and code points above
// U+10FFFF are invalid, and each byte of an invalid sequence (its maximal subpart) becomes
// a marker of its own.
namespace Utf8Codec {

// A sequence that begins at a byte: how many bytes follow it, and the range the first of
// them must lie in (the later ones lie in 0x80..0xBF).
struct Lead {
    int following = -1; // -1: the byte begins no sequence
    uchar low = 0x80;
    uchar high = 0xBF;
};

constexpr Lead leadOf(uchar byte)
{
    if (byte < 0x80)
        return {0};
    if (byte >= 0xC2 && byte <= 0xDF)
        return {1};
    if (byte >= 0xE0 && byte <= 0xEF)
        return {2, uchar(byte == 0xE0 ? 0xA0 : 0x80), uchar(byte == 0xED ? 0x9F : 0xBF)};
    if (byte >= 0xF0 && byte <= 0xF4)
        return {3, uchar(byte == 0xF0 ? 0x90 : 0x80), uchar(byte == 0xF4 ? 0x8F : 0xBF)};
    return {};
}

enum class Read { Character, Invalid, Incomplete };

// Reads the sequence at in, before end: a character (its code point and length), an
// invalid first byte, or a valid beginning cut short by the end. The decoder and the
// detection read UTF-8 through it alone.
inline Read readSequence(const uchar* in, const uchar* end, char32_t* codePoint, int* length)
{
    const Lead lead = leadOf(*in);
    if (lead.following < 0)
        return Read::Invalid;
    char32_t value = *in & (0x7F >> (lead.following + (lead.following > 0)));
    for (int k = 1; k <= lead.following; ++k) {
        if (in + k == end)
            return Read::Incomplete;
        const uchar low = k == 1 ? lead.low : 0x80;
        const uchar high = k == 1 ? lead.high : 0xBF;
        if (in[k] < low || in[k] > high)
            return Read::Invalid;
        value = value << 6 | (in[k] & 0x3F);
    }
    *codePoint = value;
    *length = lead.following + 1;
    return Read::Character;
}

qsizetype decodeLines(QByteArrayView bytes, bool moreFollow, LineSink& sink);
qsizetype mostBytes(qsizetype characters);
Codec::RunEncoded encodeRun(std::span<const QStringView> chunks, std::span<const TextMark> marks,
                            LineBreak lineBreak, bool endsText, char* out);

} // namespace Utf8Codec
