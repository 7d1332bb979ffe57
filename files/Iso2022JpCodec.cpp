/*
 * Decodes and encodes text whose bytes mean different things depending on the character set last
 * chosen by an escape sequence. The decoder steps through the bytes, keeps the set in force, and
 * records each escape as a mark at the position of what follows. The writer replays those marks
 * and adds escapes of its own only where a character is not in the current set. Both sides carry
 * the set across calls in a state byte, so chunks and runs must be handled in text order. Two-byte
 * characters go through the EUC-JP tables, whose codes are the same with the high bits set.
 */
#include "files/Iso2022JpCodec.h"

#include "files/EucJpTables.h"
#include "files/TextWalk.h"

#include <optional>

namespace Iso2022JpCodec {
namespace {

// The values are stored as a plain byte in the sink's state and in the run state, and cast back
// from there.
enum class Set : quint8 { Ascii, Roman, Kana, Jis0208, Jis0212 };

struct Escape {
    QByteArrayView bytes;
    Set set;
};

// The escape sequences by their index in marks (index 0 is none).
constexpr std::array<Escape, 7> kEscapes{{
    {"", Set::Ascii},
    {"\x1b(B", Set::Ascii},
    {"\x1b(J", Set::Roman},
    {"\x1b$@", Set::Jis0208},
    {"\x1b$B", Set::Jis0208},
    {"\x1b(I", Set::Kana},
    {"\x1b$(D", Set::Jis0212},
}};
// The index kept at the end of a text that ended in a set other than ASCII without an
// escape sequence back to it.
constexpr quint32 kEndsWithoutReturn = 15;

// The escape sequence written to change to a set.
constexpr quint32 shortestEscapeTo(Set set)
{
    // The numbers are indexes into kEscapes and must follow its order. JIS X 0208 has two escapes
    // of equal length; 4 is the one used here, and 3 is written only where a mark asks for it.
    switch (set) {
    case Set::Ascii:
        return 1;
    case Set::Roman:
        return 2;
    case Set::Kana:
        return 5;
    case Set::Jis0208:
        return 4;
    case Set::Jis0212:
        return 6;
    }
    return 1;
}

constexpr bool isControl(char32_t character)
{
    // The space counts as a control, so it never causes a change of set. ESC does not, since it
    // begins an escape sequence.
    return (character < 0x21 && character != 0x1B) || character == 0x7F;
}

constexpr bool isSetByte(uchar byte)
{
    return byte >= 0x21 && byte <= 0x7E;
}

constexpr char16_t kYen = 0x00A5;
constexpr char16_t kOverline = 0x203E;
constexpr char16_t kFirstKana = 0xFF61;
constexpr char16_t kLastKana = 0xFF9F;

// The index of the escape sequence at in, 0 where none begins there, nothing where the
// bytes end inside the beginning of one.
std::optional<quint32> escapeAt(const uchar* in, const uchar* end)
{
    // Four bytes are enough, the length of the longest escape.
    const QByteArrayView bytes(in, std::min<qsizetype>(end - in, 4));
    for (quint32 index = 1; index < kEscapes.size(); ++index) {
        const QByteArrayView escape = kEscapes[index].bytes;
        if (bytes.startsWith(escape))
            return index;
        // With only ESC $ left, for example, the bytes could still become ESC $ B, so there is no
        // answer yet.
        if (escape.startsWith(bytes))
            return std::nullopt;
    }
    return 0;
}

class Decoder {
public:
    explicit Decoder(Set set) : m_set(set) {}
    Set set() const { return m_set; }

    // Reads one unit at in and returns where the next begins, or nullptr to have the rest offered
    // again with more bytes. Line breaks are taken out by decodeByteLines before this is called.
    const uchar* step(const uchar* in, const uchar* end, bool moreFollow, LineSink& sink)
    {
        const uchar byte = *in;
        if (byte == 0x1B)
            return readEscape(in, end, moreFollow, sink);
        if (isControl(byte)) {
            sink.put(byte);
            return in + 1;
        }
        if (byte >= 0x80) {
            sink.putMarker(byte);
            return in + 1;
        }
        // Only bytes from 0x21 to 0x7E get here, so the sets need no further checks at either end
        // except for katakana, which stops at 0x5F.
        switch (m_set) {
        case Set::Ascii:
            sink.put(byte);
            return in + 1;
        case Set::Roman:
            sink.put(byte == 0x5C ? kYen : byte == 0x7E ? kOverline : char16_t(byte));
            return in + 1;
        case Set::Kana:
            // 0x21 gives U+FF61 and 0x5F gives U+FF9F, the last of the katakana.
            if (byte <= 0x5F)
                sink.put(char16_t(kFirstKana + byte - 0x21));
            else
                sink.putMarker(byte);
            return in + 1;
        case Set::Jis0208:
        case Set::Jis0212:
            return readPair(in, end, moreFollow, sink);
        }
        return in + 1;
    }

private:
    const uchar* readEscape(const uchar* in, const uchar* end, bool moreFollow, LineSink& sink)
    {
        const std::optional<quint32> index = escapeAt(in, end);
        if (!index && moreFollow)
            return nullptr;
        // Just the ESC becomes a marker. The bytes after it are then read in the set still in
        // force.
        if (!index || *index == 0) {
            sink.putMarker(*in);
            return in + 1;
        }
        // A mark at this position can hold nothing but an escape: the bits for breaks and codes
        // are set right before a character is put, which moves the position on.
        if (const quint32 before = OriginalForm::escapeOf(sink.markHere())) {
            // Two escape sequences in a row: a mark keeps one, so the first is kept as the
            // markers of its bytes.
            sink.unmarkHere();
            for (const char escapeByte : kEscapes[before].bytes)
                sink.putMarker(uchar(escapeByte));
        }
        // The mark has to be set before anything else is put, as it belongs to the position of the
        // next character.
        sink.mark(OriginalForm::withEscape(0, *index));
        m_set = kEscapes[*index].set;
        return in + kEscapes[*index].bytes.size();
    }

    const uchar* readPair(const uchar* in, const uchar* end, bool moreFollow, LineSink& sink)
    {
        if (end - in < 2) {
            if (moreFollow)
                return nullptr;
            sink.putMarker(*in);
            return in + 1;
        }
        // The second byte is left for the next step, because it may be a line break, a control or
        // an ESC. In 0x24 0x0A the first becomes a marker and the line feed still ends the line.
        if (!isSetByte(in[1])) {
            sink.putMarker(*in);
            return in + 1;
        }
        // The tables are indexed by EUC-JP bytes: 0x24 0x22 is looked up as 0xA4 0xA2.
        const uchar lead = in[0] | 0x80;
        const uchar trail = in[1] | 0x80;
        const Iconv::PairRows& rows = m_set == Set::Jis0208 ? t.pairs : t.triples;
        const char16_t character = rows.at(lead, trail);
        // Both bytes are used up together; otherwise the second would be taken as the lead of the
        // next pair and shift all that follows.
        if (character == 0) {
            sink.putMarker(in[0]);
            sink.putMarker(in[1]);
            return in + 2;
        }
        const std::vector<quint8>& notWritten =
            m_set == Set::Jis0208 ? t.pairNotWritten : t.tripleNotWritten;
        // Encoding would choose another code for this character, so the one read is kept in a
        // mark, in the form that Writer::codeOf takes back.
        if (notWritten[rows.indexOf(lead, trail)]) {
            const quint32 code = quint32(lead << 8 | trail);
            sink.putCoded(character, m_set == Set::Jis0208
                                         ? code
                                         : quint32(EucJpTables::threeByteLead) << 16 | code);
        } else {
            sink.put(character);
        }
        return in + 2;
    }

    const EucJpTables& t = eucJpTables();
    Set m_set;
};

// A character's bytes in one set.
struct InSet {
    Set set;
    std::array<uchar, 2> bytes;
    int size;
};

// Writes characters and breaks in order while following the set that a reader of the output would
// be in. A result of -1 means written; character returns its own index when the set of codes has
// nothing for it.
class Writer {
public:
    Writer(char* out, Set set) : m_out(out), m_set(set) {}

    qsizetype lineBreak(qsizetype, LineBreak kind, quint32 mark)
    {
        writeMarkedEscape(mark);
        m_out.putBreak(kind);
        return -1;
    }
    qsizetype character(qsizetype index, char32_t codePoint, quint32 mark)
    {
        // This comes first because it may change m_set, on which the choice of bytes below
        // depends.
        writeMarkedEscape(mark);
        // A bare ESC is refused, since it could be read back as the start of an escape sequence.
        if (codePoint > 0xFFFF || codePoint == 0x1B)
            return index;
        const char16_t character = char16_t(codePoint);
        // These are single bytes that read the same in every set, so no escape is needed. A marker
        // gives back the byte it was made from.
        if (Codec::isMarker(character) || isControl(character)) {
            m_out.put(
                uchar(Codec::isMarker(character) ? character - Codec::markerBase : character));
            return -1;
        }
        // The current set is tried first to save escapes: an A after Roman text stays 0x41 in
        // Roman instead of first returning to ASCII.
        std::optional<InSet> written = inCurrentSet(character, mark);
        if (!written)
            written = inOwnSet(character, mark);
        if (!written)
            return index;
        if (written->set != m_set)
            writeEscape(shortestEscapeTo(written->set));
        for (int i = 0; i < written->size; ++i)
            m_out.put(written->bytes[size_t(i)]);
        return -1;
    }
    qsizetype finish(quint32 mark, bool endsText)
    {
        if (!endsText)
            return -1;
        const quint32 escape = OriginalForm::escapeOf(mark);
        // The return to ASCII is added only where nothing is marked. A marked escape is written as
        // it was read, and kEndsWithoutReturn, being no index in the table, writes nothing and
        // leaves the text in its set.
        if (escape == 0 && m_set != Set::Ascii)
            writeEscape(shortestEscapeTo(Set::Ascii));
        else
            writeMarkedEscape(mark);
        return -1;
    }
    qsizetype written() const { return m_out.written(); }
    Set set() const { return m_set; }

private:
    void writeMarkedEscape(quint32 mark)
    {
        const quint32 escape = OriginalForm::escapeOf(mark);
        if (escape > 0 && escape < kEscapes.size())
            writeEscape(escape);
    }
    void writeEscape(quint32 index)
    {
        m_out.put(kEscapes[index].bytes);
        m_set = kEscapes[index].set;
    }

    // The code of EUC-JP the character is written in: the one its mark keeps, or the usual.
    EucJpTables::Code codeOf(char16_t character, quint32 mark) const
    {
        const quint32 keptBytes = OriginalForm::codeOf(mark);
        const EucJpTables::Code kept = EucJpTables::codeOfBytes(keptBytes);
        // The kept code counts only while it still decodes to this character; otherwise the usual
        // code is written.
        return keptBytes != 0 && t.decodesTo(kept, character) ? kept : t.encoding[character];
    }

    std::optional<InSet> inCurrentSet(char16_t character, quint32 mark) const
    {
        if (m_set == Set::Roman && (character == kYen || character == kOverline))
            return InSet{Set::Roman, {uchar(character == kYen ? 0x5C : 0x7E)}, 1};
        // Backslash and tilde are left out, since Roman has the yen sign and the overline at 0x5C
        // and 0x7E.
        if (m_set == Set::Roman && character >= 0x21 && character < 0x7E && character != 0x5C)
            return InSet{Set::Roman, {uchar(character)}, 1};
        const std::optional<InSet> own = inOwnSet(character, mark);
        if (own && own->set == m_set)
            return own;
        return std::nullopt;
    }

    std::optional<InSet> inOwnSet(char16_t character, quint32 mark) const
    {
        if (character < 0x80)
            return InSet{Set::Ascii, {uchar(character)}, 1};
        if (character == kYen || character == kOverline)
            return InSet{Set::Roman, {uchar(character == kYen ? 0x5C : 0x7E)}, 1};
        if (character >= kFirstKana && character <= kLastKana)
            return InSet{Set::Kana, {uchar(character - kFirstKana + 0x21)}, 1};
        const EucJpTables::Code code = codeOf(character, mark);
        // Codes of one byte, and those led by 0x8E, have no place in the two-byte sets.
        if (code == EucJpTables::unencodable || code <= 0xFF || code >> 8 == 0x8E)
            return std::nullopt;
        if (EucJpTables::isThreeByte(code))
            return InSet{Set::Jis0212, {uchar(code >> 8), uchar(code & 0x7F)}, 2};
        // Clearing the high bits undoes what readPair sets: 0xA4A2 is written as 0x24 0x22.
        return InSet{Set::Jis0208, {uchar(code >> 8 & 0x7F), uchar(code & 0x7F)}, 2};
    }

    const EucJpTables& t = eucJpTables();
    ByteOutput m_out;
    Set m_set;
};

} // namespace

qsizetype decodeLines(QByteArrayView bytes, bool moreFollow, LineSink& sink)
{
    Decoder decoder{Set(sink.state())};
    const qsizetype read = decodeByteLines(decoder, bytes, moreFollow, sink);
    sink.state() = quint8(decoder.set());
    // Without this mark, finish would add an escape to ASCII that the file did not have. Where an
    // escape is marked at the end already, that one is enough.
    if (!moreFollow && decoder.set() != Set::Ascii && OriginalForm::escapeOf(sink.markHere()) == 0)
        sink.mark(OriginalForm::withEscape(0, kEndsWithoutReturn));
    return read;
}

// A character takes at most a marked escape, an escape to its set and two bytes; the end of
// the text, an escape back to ASCII.
qsizetype mostBytes(qsizetype characters)
{
    // Ten is 4 + 4 + 2, with four bytes for the longest escape.
    return 10 * characters + 8;
}

Codec::RunEncoded encodeRun(std::span<const QStringView> chunks, std::span<const TextMark> marks,
                            LineBreak lineBreak, bool endsText, Codec::RunState* state, char* out)
{
    Writer writer(out, Set(state->value));
    const Codec::RunEncoded run = encodeWith(writer, chunks, marks, lineBreak, endsText);
    // The set is stored even when the run stopped at a character it could not write.
    state->value = quint8(writer.set());
    return run;
}

} // namespace Iso2022JpCodec
