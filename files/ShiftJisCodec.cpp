#include "files/ShiftJisCodec.h"

#include "files/Iconv.h"
#include "files/TextWalk.h"

#include <map>

namespace ShiftJisCodec {
namespace {

// How the encoding table stores the bytes of a character: a single byte b as b, a
// double-byte code as lead << 8 | trail. 0xFF is no lead byte, so 0xFFFF is free to mean
// "cannot be encoded".
using ByteCode = quint16;
constexpr ByteCode kUnencodable = 0xFFFF;

constexpr uchar kFirstTrail = 0x40;
constexpr uchar kLastTrail = 0xFC;

constexpr bool isLeadByte(uchar byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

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

struct Tables {
    Tables();

    bool decodesTo(ByteCode code, char16_t character) const;
    // Whether a lone lead byte `code`, followed by the bytes of `next`, would be read back
    // as one double-byte character.
    bool joinsNext(ByteCode code, ByteCode next) const;
    // A code of the character that does not join the lone lead byte `code` before it,
    // `preferred` first, or kUnencodable.
    ByteCode codeAfter(ByteCode code, char16_t character, ByteCode preferred) const;

    std::array<char16_t, 256> single{}; // each byte read on its own, a marker where none
    Iconv::PairRows pairs;
    // 1 for the pairs whose character encoding writes with another code.
    std::vector<quint8> notWritten;
    std::array<ByteCode, 0x10000> encoding{};
    // The other codes of the characters that several codes decode to.
    std::multimap<char16_t, ByteCode> duplicates;

private:
    void readSingleBytes(Iconv::Converter& decoder);
    void buildEncoding(Iconv::Converter& encoder);
};

Tables::Tables()
{
    Iconv::Converter decoder("WCHAR_T", "CP932");
    readSingleBytes(decoder);
    pairs.read(decoder, {}, isLeadByte, kFirstTrail, kLastTrail);
    Iconv::Converter encoder("CP932", "WCHAR_T");
    buildEncoding(encoder);
}

void Tables::readSingleBytes(Iconv::Converter& decoder)
{
    for (int byte = 0; byte < 256; ++byte) {
        const char in = char(byte);
        single[byte] = Iconv::decodeOne(decoder, QByteArrayView(&in, 1))
                           .value_or(char16_t(Codec::markerBase + byte));
    }
    for (const WindowsSingleByte& added : kWindowsSingleBytes)
        single[added.byte] = added.character;
}

// A character is encodable exactly when some byte sequence decodes to it. Where several
// do (the duplicated NEC and IBM codes), iconv's encoder picks the one Windows writes.
void Tables::buildEncoding(Iconv::Converter& encoder)
{
    encoding.fill(kUnencodable);
    for (int byte = 0; byte < 256; ++byte)
        encoding[single[byte]] = ByteCode(byte);
    notWritten.assign(pairs.cells.size(), 0);
    for (int lead = 0; lead < 256; ++lead) {
        for (int trail = kFirstTrail; trail <= kLastTrail; ++trail) {
            const char16_t character = pairs.at(uchar(lead), uchar(trail));
            if (character == 0)
                continue;
            const ByteCode code = ByteCode(lead << 8 | trail);
            if (encoding[character] == kUnencodable) {
                const QByteArray written = Iconv::encodeOne(encoder, character);
                const ByteCode preferred =
                    written.size() == 2 ? ByteCode(uchar(written[0]) << 8 | uchar(written[1]))
                                        : kUnencodable;
                encoding[character] = decodesTo(preferred, character) ? preferred : code;
            }
            if (encoding[character] != code) {
                duplicates.emplace(character, code);
                notWritten[pairs.indexOf(uchar(lead), uchar(trail))] = 1;
            }
        }
    }
}

bool Tables::decodesTo(ByteCode code, char16_t character) const
{
    if (code <= 0xFF)
        return single[code] == character;
    return code != kUnencodable && pairs.at(uchar(code >> 8), uchar(code)) == character;
}

bool Tables::joinsNext(ByteCode code, ByteCode next) const
{
    if (code > 0xFF || !isLeadByte(uchar(code)) || next == kUnencodable)
        return false;
    const uchar nextFirstByte = next > 0xFF ? uchar(next >> 8) : uchar(next);
    return pairs.at(uchar(code), nextFirstByte) != 0;
}

ByteCode Tables::codeAfter(ByteCode code, char16_t character, ByteCode preferred) const
{
    if (!joinsNext(code, preferred))
        return preferred;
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

struct Decoder {
    const Tables& t;

    const uchar* step(const uchar* in, const uchar* end, bool moreFollow, LineSink& sink) const
    {
        if (in + 1 != end) {
            const size_t cell = t.pairs.indexOf(in[0], in[1]);
            if (const char16_t pair = t.pairs.cells[cell]) {
                if (t.notWritten[cell])
                    sink.putCoded(pair, quint32(in[0] << 8 | in[1]));
                else
                    sink.put(pair);
                return in + 2;
            }
        } else if (moreFollow && isLeadByte(*in)) {
            return nullptr;
        }
        const char16_t single = t.single[*in];
        if (Codec::isMarker(single))
            sink.putMarker(*in);
        else
            sink.put(single);
        return in + 1;
    }
};

// Writes each character in the code its mark keeps, or the usual one; a marker of a lone
// lead byte only where the next character's first byte does not complete a code with it:
// the next character takes a code that does not, and where it has none, the marker cannot
// be written.
class Writer {
public:
    explicit Writer(char* out) : m_out(out) {}

    qsizetype lineBreak(qsizetype, LineBreak kind, quint32)
    {
        m_out.putBreak(kind);
        m_last = kUnencodable;
        return -1;
    }
    qsizetype character(qsizetype index, char32_t codePoint, quint32 mark)
    {
        if (codePoint > 0xFFFF || t.encoding[codePoint] == kUnencodable)
            return index;
        const char16_t character = char16_t(codePoint);
        const ByteCode kept = ByteCode(OriginalForm::codeOf(mark));
        const ByteCode preferred =
            kept != 0 && t.decodesTo(kept, character) ? kept : t.encoding[character];
        const ByteCode code = t.codeAfter(m_last, character, preferred);
        if (code == kUnencodable)
            return m_lastIndex;
        if (code > 0xFF)
            m_out.put(uchar(code >> 8));
        m_out.put(uchar(code));
        m_last = code;
        m_lastIndex = index;
        return -1;
    }
    // After anything but a lone lead byte, an unmarked character takes the code the table
    // gives it: nothing it is written in can join what stands before it.
    Taken stretch(qsizetype index, const char16_t* characters, qsizetype count)
    {
        if (m_last <= 0xFF && isLeadByte(uchar(m_last)))
            return {};
        ByteCode code = m_last;
        qsizetype taken = 0;
        for (; taken < count && !endsStretch(characters[taken]); ++taken) {
            code = t.encoding[characters[taken]];
            if (code == kUnencodable)
                return {taken, index + taken};
            if (code > 0xFF)
                m_out.put(uchar(code >> 8));
            m_out.put(uchar(code));
        }
        if (taken > 0) {
            m_last = code;
            m_lastIndex = index + taken - 1;
        }
        return {taken};
    }
    qsizetype finish(quint32, bool) { return -1; }
    qsizetype written() const { return m_out.written(); }

private:
    const Tables& t = tables();
    ByteOutput m_out;
    ByteCode m_last = kUnencodable;
    qsizetype m_lastIndex = -1;
};

} // namespace

qsizetype decodeLines(QByteArrayView bytes, bool moreFollow, LineSink& sink)
{
    Decoder decoder{tables()};
    return decodeByteLines(decoder, bytes, moreFollow, sink);
}

qsizetype mostBytes(qsizetype characters)
{
    return 2 * characters;
}

Codec::RunEncoded encodeRun(std::span<const QStringView> chunks, std::span<const TextMark> marks,
                            LineBreak lineBreak, bool endsText, char* out)
{
    return encodeWith(Writer(out), chunks, marks, lineBreak, endsText);
}

} // namespace ShiftJisCodec
