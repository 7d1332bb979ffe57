#include "files/Codec.h"

#include <QtGlobal>
#include <array>
#include <iconv.h>
#include <map>
#include <optional>

// Conversion is by table lookup. The tables are built once, on first use, from glibc's
// iconv "CP932", which converts every double-byte code as Windows does, plus the single
// bytes Windows maps and iconv rejects.

namespace Codec {
namespace {

// How the encoding table stores the bytes of a character: a single byte b as b, a
// double-byte code as lead << 8 | trail. 0xFF is no lead byte, so 0xFFFF is free to mean
// "cannot be encoded".
using ByteCode = quint16;
constexpr ByteCode kUnencodable = 0xFFFF;

// A byte that does not start a character decodes to U+F700 + byte. No valid byte sequence
// decodes into U+F700..U+F7FF (the user-defined area stops at U+E757), so the marker
// always means that byte.
constexpr char16_t kMarkerBase = 0xF700;

constexpr uchar kFirstTrail = 0x40;
constexpr uchar kLastTrail = 0xFC;

constexpr bool isLeadByte(uchar byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Row 0 of the pair table is left empty for the bytes that are no lead byte, so the
// decoding loop looks every byte up the same way.
constexpr int kPairRows = 1 + (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);

struct WindowsSingleByte {
    uchar byte;
    char16_t character;
};

// Single bytes that Windows decodes and iconv rejects.
constexpr std::array<WindowsSingleByte, 5> kWindowsSingleBytes{{
    {0x80, 0x0080},
    {0xA0, 0xF8F0},
    {0xFD, 0xF8F1},
    {0xFE, 0xF8F2},
    {0xFF, 0xF8F3},
}};

class Converter {
public:
    Converter(const char* to, const char* from) : m_handle(iconv_open(to, from))
    {
        if (m_handle == invalidHandle())
            qFatal("iconv cannot convert from %s to %s", from, to);
    }
    ~Converter() { iconv_close(m_handle); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of `in`; returns the number of bytes written to `out`, or nothing if
    // `in` is not a complete convertible sequence.
    std::optional<size_t> convert(const void* in, size_t inSize, void* out, size_t outSize)
    {
        // iconv's interface is not const-correct; it does not write to the input.
        char* inPtr = static_cast<char*>(const_cast<void*>(in));
        char* outPtr = static_cast<char*>(out);
        size_t outLeft = outSize;
        if (iconv(m_handle, &inPtr, &inSize, &outPtr, &outLeft) == size_t(-1) || inSize != 0)
            return std::nullopt;
        return outSize - outLeft;
    }

private:
    static iconv_t invalidHandle() { return reinterpret_cast<iconv_t>(-1); }

    iconv_t m_handle;
};

// The one BMP character that iconv decodes `bytes` to, if it decodes them to exactly one.
std::optional<char16_t> decodeWithIconv(Converter& decoder, QByteArrayView bytes)
{
    wchar_t out[2];
    const auto written = decoder.convert(bytes.data(), size_t(bytes.size()), out, sizeof out);
    if (written != sizeof(wchar_t) || out[0] > 0xFFFF)
        return std::nullopt;
    return char16_t(out[0]);
}

ByteCode encodeWithIconv(Converter& encoder, char16_t character)
{
    const wchar_t in = character;
    uchar out[2];
    const auto written = encoder.convert(&in, sizeof in, out, sizeof out);
    if (written == 1u)
        return out[0];
    if (written == 2u)
        return ByteCode(out[0] << 8 | out[1]);
    return kUnencodable;
}

struct Tables {
    Tables();

    char16_t pair(uchar lead, uchar trail) const { return pairs[leadRow[lead] * 256 + trail]; }
    bool decodesTo(ByteCode code, char16_t character) const;
    // Whether a lone lead byte `code`, followed by the bytes of `next`, would be read back
    // as one double-byte character.
    bool joinsNext(ByteCode code, ByteCode next) const;
    // A code of the character that does not join the lone lead byte `code` before it, or
    // kUnencodable. Where the text came from a file, the code it was read from is one.
    ByteCode codeAfter(ByteCode code, char16_t character) const;

    std::array<char16_t, 256> single{};            // each byte read on its own
    std::array<quint8, 256> leadRow{};             // row of `pairs` for a lead byte, 0 for others
    std::array<char16_t, kPairRows * 256> pairs{}; // 0 where lead and trail are unassigned
    std::array<ByteCode, 0x10000> encoding{};
    // The other codes of the characters that several codes decode to.
    std::multimap<char16_t, ByteCode> duplicates;

private:
    void readSingleBytes(Converter& decoder);
    void readPairs(Converter& decoder);
    void buildEncoding(Converter& encoder);
};

Tables::Tables()
{
    Converter decoder("WCHAR_T", "CP932");
    readSingleBytes(decoder);
    readPairs(decoder);
    Converter encoder("CP932", "WCHAR_T");
    buildEncoding(encoder);
}

void Tables::readSingleBytes(Converter& decoder)
{
    for (int byte = 0; byte < 256; ++byte) {
        const char in = char(byte);
        single[byte] =
            decodeWithIconv(decoder, QByteArrayView(&in, 1)).value_or(kMarkerBase + byte);
    }
    for (const WindowsSingleByte& added : kWindowsSingleBytes)
        single[added.byte] = added.character;
}

void Tables::readPairs(Converter& decoder)
{
    quint8 row = 0;
    for (int lead = 0; lead < 256; ++lead) {
        if (!isLeadByte(uchar(lead)))
            continue;
        leadRow[lead] = ++row;
        for (int trail = kFirstTrail; trail <= kLastTrail; ++trail) {
            const char in[2] = {char(lead), char(trail)};
            pairs[row * 256 + trail] = decodeWithIconv(decoder, QByteArrayView(in, 2)).value_or(0);
        }
    }
}

// A character is encodable exactly when some byte sequence decodes to it. Where several
// do (the duplicated NEC and IBM codes), iconv's encoder picks the one Windows writes.
void Tables::buildEncoding(Converter& encoder)
{
    encoding.fill(kUnencodable);
    for (int byte = 0; byte < 256; ++byte)
        encoding[single[byte]] = ByteCode(byte);
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = kFirstTrail; trail <= kLastTrail; ++trail) {
            const char16_t character = pair(uchar(lead), uchar(trail));
            if (character == 0)
                continue;
            const ByteCode code = ByteCode(lead << 8 | trail);
            if (encoding[character] == kUnencodable) {
                const ByteCode preferred = encodeWithIconv(encoder, character);
                encoding[character] = decodesTo(preferred, character) ? preferred : code;
            }
            if (encoding[character] != code)
                duplicates.emplace(character, code);
        }
    }
}

bool Tables::decodesTo(ByteCode code, char16_t character) const
{
    if (code <= 0xFF)
        return single[code] == character;
    return pair(uchar(code >> 8), uchar(code)) == character;
}

bool Tables::joinsNext(ByteCode code, ByteCode next) const
{
    if (code > 0xFF || !isLeadByte(uchar(code)) || next == kUnencodable)
        return false;
    const uchar nextFirstByte = next > 0xFF ? uchar(next >> 8) : uchar(next);
    return pair(uchar(code), nextFirstByte) != 0;
}

ByteCode Tables::codeAfter(ByteCode code, char16_t character) const
{
    if (!joinsNext(code, encoding[character]))
        return encoding[character];
    const auto [first, last] = duplicates.equal_range(character);
    for (auto other = first; other != last; ++other) {
        if (!joinsNext(code, other->second))
            return other->second;
    }
    return kUnencodable;
}

const Tables& tables()
{
    static const Tables instance;
    return instance;
}

// The decoding loop, with what a line break becomes left to breakLine(byte, next): it
// returns whether it took the next byte too.
template <typename BreakLine>
const uchar* decodeBytes(const uchar* in, const uchar* end, bool moreFollow, char16_t*& out,
                         const BreakLine& breakLine)
{
    const Tables& t = tables();
    while (end - in >= 2) {
        const char16_t pair = t.pair(in[0], in[1]);
        if (pair != 0) {
            *out++ = pair;
            in += 2;
        } else if (*in == '\r' || *in == '\n') {
            in += breakLine(in[0], in[1]) ? 2 : 1;
        } else {
            *out++ = t.single[*in++];
        }
    }
    if (in != end && !moreFollow) {
        if (*in == '\r' || *in == '\n')
            breakLine(*in, 0);
        else
            *out++ = t.single[*in];
        ++in;
    }
    return in;
}

} // namespace

QString decode(QByteArrayView bytes)
{
    // At most one character per byte.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* const start = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = start;
    const auto* in = reinterpret_cast<const uchar*>(bytes.data());
    decodeBytes(in, in + bytes.size(), false, out, [&out](uchar byte, uchar) {
        *out++ = byte;
        return false;
    });
    text.resize(out - start);
    return text;
}

qsizetype decodeLines(QByteArrayView bytes, bool moreFollow, LineText* text)
{
    char16_t* const start = text->characters;
    char16_t* out = start + text->size;
    const auto* in = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const end = decodeBytes(in, in + bytes.size(), moreFollow, out,
                                         [&out, start, text](uchar byte, uchar next) {
                                             *out++ = u'\r';
                                             *out++ = u'\n';
                                             text->breakEnds.push_back(out - start);
                                             return byte == '\r' && next == '\n';
                                         });
    text->size = out - start;
    return end - in;
}

Encoded encode(QStringView text)
{
    const Tables& t = tables();
    // At most two bytes per character.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    char* out = bytes.data();
    ByteCode code = text.isEmpty() ? kUnencodable : t.encoding[text[0].unicode()];
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (code == kUnencodable)
            return {QByteArray(), i};
        ByteCode next = kUnencodable;
        if (i + 1 < text.size()) {
            // A marker for a lone lead byte is itself only where the next byte does not
            // complete a character with it: the next character takes a code that does not,
            // and where it has none, the marker cannot be written.
            const char16_t following = text[i + 1].unicode();
            next = t.codeAfter(code, following);
            if (next == kUnencodable && t.encoding[following] != kUnencodable)
                return {QByteArray(), i};
        }
        if (code > 0xFF)
            *out++ = char(code >> 8);
        *out++ = char(code);
        code = next;
    }
    bytes.resize(out - bytes.constData());
    return {bytes, -1};
}

} // namespace Codec
