#include "files/Detection.h"

#include "files/Utf8Codec.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

// What detect() reads of a long source: its first bytes, and samples spread evenly after
// them, the last at its end. A source no longer than all of them is read whole.
constexpr qint64 headLength = 32 * 1024;
constexpr qint64 sampleLength = 8 * 1024;
constexpr int samplesAfterHead = 8;
constexpr qint64 readWholeUpTo = headLength + samplesAfterHead * sampleLength;
// The length of the chunks detectBesidesUtf8() reads the whole source in.
constexpr qint64 chunkLength = 1 << 20;

// The weights of what a reading of the bytes meets: an invalid sequence weighs heavily
// against the encoding, a valid but rare character a little.
constexpr int invalidWeight = -40;
constexpr int rareWeight = -4;
// A half-width katakana in Shift_JIS weighs half a kanji of the first level, so that its
// bytes, which EUC-JP reads as such kanji two by two, tie at most and stay Shift_JIS. The
// half-width punctuation (0xA1 to 0xA5) weighs less: its bytes lead EUC-JP's commonest rows
// (punctuation, alphabets, hiragana, katakana) and are rarer in half-width text.
constexpr int halfWidthKatakanaWeight = 3;
constexpr int halfWidthPunctuationWeight = 1;
constexpr uchar lastHalfWidthPunctuation = 0xA5;

uchar byteAt(QByteArrayView bytes, qsizetype index)
{
    return uchar(bytes[index]);
}

bool isAsciiLetter(uchar byte)
{
    const uchar lower = byte | 0x20;
    return lower >= 'a' && lower <= 'z';
}

bool isUtf8Continuation(uchar byte)
{
    return (byte & 0xC0) == 0x80;
}

// A bytes' piece of the source, and where it lies in it.
struct Piece {
    qint64 offset = 0;
    QByteArray bytes;
};

Piece readPiece(const ByteSource& source, qint64 offset, qint64 length)
{
    Piece piece{offset, QByteArray(length, Qt::Uninitialized)};
    source.read(offset, piece.bytes.data(), length);
    return piece;
}

// A sample that starts inside a line, from the start of its next line, so that it starts
// with a character; where it holds no line feed, past the UTF-8 continuation bytes it
// starts with.
QByteArrayView fromItsFirstWholeLine(QByteArrayView sample)
{
    qsizetype start = sample.indexOf('\n') + 1;
    if (start == 0) {
        while (start < std::min<qsizetype>(3, sample.size()) &&
               isUtf8Continuation(byteAt(sample, start)))
            ++start;
    }
    return sample.sliced(start);
}

// How common a character of JIS X 0208 is in Japanese text, by its row (1 to 94, and on to
// 120 for code page 932's user-defined and IBM rows): kana weigh most, then the kanji of
// the first level and the punctuation; the empty rows count as invalid.
int weightOfJisRow(int row)
{
    if (row == 4) // hiragana
        return 12;
    if (row == 5) // katakana
        return 10;
    if (row >= 16 && row <= 47) // the kanji of the first level
        return 6;
    if (row == 1) // punctuation
        return 4;
    if (row <= 8 || (row >= 48 && row <= 84)) // symbols, alphabets, the second level
        return 2;
    if (row == 13) // NEC's special characters
        return 0;
    if (row >= 85) // user-defined characters and the extensions
        return rareWeight;
    return invalidWeight; // rows 9 to 12, 14 and 15 hold no characters
}

// A reading of bytes in Shift_JIS or EUC-JP: how well they read as Japanese text, and how
// many of their sequences are invalid. A reading that meets more than a few dozen invalid
// sequences is out, as text in its encoding holds no such number, and reads no further.
struct JapaneseReading {
    static constexpr qint64 mostInvalidSequences = 64;

    qint64 score = 0;
    qint64 invalidSequences = 0;

    void count(int weight)
    {
        score += weight;
        invalidSequences += weight == invalidWeight;
    }
    bool isOut() const { return invalidSequences > mostInvalidSequences; }
    // The score, and for a reading that is out less than any score.
    qint64 standing() const { return isOut() ? std::numeric_limits<qint64>::min() : score; }
};

// Reads the bytes in Shift_JIS (code page 932). A character cut short by the end of the
// bytes counts for nothing.
void readShiftJis(QByteArrayView bytes, JapaneseReading& reading)
{
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size && !reading.isOut();) {
        const uchar lead = byteAt(bytes, i);
        if (lead < 0x80) {
            ++i;
        } else if (lead >= 0xA1 && lead <= 0xDF) { // half-width katakana
            reading.count(lead > lastHalfWidthPunctuation ? halfWidthKatakanaWeight
                                                          : halfWidthPunctuationWeight);
            ++i;
        } else if (lead == 0x80 || lead == 0xA0 || lead >= 0xFD) { // single bytes seldom seen
            reading.count(rareWeight);
            ++i;
        } else if (i + 1 == size) {
            break;
        } else {
            const uchar trail = byteAt(bytes, i + 1);
            if (trail < 0x40 || trail == 0x7F || trail > 0xFC) {
                reading.count(invalidWeight);
                ++i;
                continue;
            }
            // Each lead byte holds two rows: the second from the trail byte 0x9F on.
            const int rowPair = lead <= 0x9F ? lead - 0x81 : lead - 0xC1;
            reading.count(weightOfJisRow(2 * rowPair + 1 + (trail >= 0x9F ? 1 : 0)));
            i += 2;
        }
    }
}

bool isEucJpByte(uchar byte)
{
    return byte >= 0xA1 && byte <= 0xFE;
}

// Reads the bytes in EUC-JP: half-width katakana (SS2) are rare in it, JIS X 0212 (SS3)
// neutral. A character cut short by the end of the bytes counts for nothing.
void readEucJp(QByteArrayView bytes, JapaneseReading& reading)
{
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size && !reading.isOut();) {
        const uchar lead = byteAt(bytes, i);
        const qsizetype length = lead < 0x80 ? 1 : lead == 0x8F ? 3 : 2;
        if (i + length > size) {
            if (lead != 0x8E && lead != 0x8F && !isEucJpByte(lead))
                reading.count(invalidWeight);
            break;
        }
        const uchar second = length > 1 ? byteAt(bytes, i + 1) : 0;
        if (length == 1) {
            // ASCII
        } else if (lead == 0x8E && second >= 0xA1 && second <= 0xDF) {
            reading.count(rareWeight / 2);
        } else if (lead == 0x8F && isEucJpByte(second) && isEucJpByte(byteAt(bytes, i + 2))) {
            // JIS X 0212
        } else if (isEucJpByte(lead) && isEucJpByte(second)) {
            reading.count(weightOfJisRow(lead - 0xA0));
        } else {
            reading.count(invalidWeight);
            ++i;
            continue;
        }
        i += length;
    }
}

bool besideAsciiLetter(QByteArrayView bytes, qsizetype index, qsizetype length)
{
    return (index > 0 && isAsciiLetter(byteAt(bytes, index - 1))) ||
           (index + length < bytes.size() && isAsciiLetter(byteAt(bytes, index + length)));
}

// Whether the two bytes before index are a Greek or Cyrillic letter.
bool afterGreekOrCyrillicLetter(QByteArrayView bytes, qsizetype index)
{
    if (index < 2)
        return false;
    const uchar lead = byteAt(bytes, index - 2);
    return lead >= 0xCE && lead <= 0xD3 && isUtf8Continuation(byteAt(bytes, index - 1));
}

// How much the character c of a valid UTF-8 sequence tells that the bytes are UTF-8 text. Kana
// and kanji of three bytes weigh much, as three bytes seldom fit by chance. Two bytes fit
// often: half-width katakana in Shift_JIS make pairs of them ("ﾃｽ" is "ý"), so a letter of
// two bytes counts only within a word, beside an ASCII letter or, Greek and Cyrillic, after
// a letter of its own script.
int utf8Weight(QByteArrayView bytes, qsizetype index, qsizetype length, char32_t c)
{
    if (c >= 0x3040 && c <= 0x30FF) // kana
        return 16;
    if (c >= 0x4E00 && c <= 0x9FFF) // kanji
        return 12;
    if ((c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF)) // punctuation, forms
        return 8;
    if (c >= 0x800)
        return 4;
    if (c >= 0xA0 && c < 0xC0) // the symbols of Latin-1
        return 2;
    if (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) // Latin letters
        return besideAsciiLetter(bytes, index, length) ? 10 : 0;
    if (c >= 0x370 && c <= 0x4FF)
        return afterGreekOrCyrillicLetter(bytes, index) ? 6 : 0;
    return 0;
}

// What the bytes tell of UTF-8: its valid sequences of more than one byte, the bytes in no
// valid sequence, and how well the sequences read as text.
struct Utf8Reading {
    qint64 sequences = 0;
    qint64 longSequences = 0; // of three or four bytes
    qint64 badBytes = 0;
    qint64 score = 0;

    // A sequence cut short by the end of the bytes counts as valid. Stops reading where
    // there are already more bad bytes than all that detect() reads could make up for.
    void add(QByteArrayView bytes)
    {
        constexpr qint64 mostSequences = readWholeUpTo / 2;
        const qsizetype size = bytes.size();
        const auto* const begin = reinterpret_cast<const uchar*>(bytes.data());
        for (qsizetype i = 0; i < size && badBytes <= badBytesTolerated(mostSequences);) {
            if (begin[i] < 0x80) {
                ++i;
                continue;
            }
            char32_t codePoint = 0;
            int length = 0;
            const Utf8Codec::Read read =
                Utf8Codec::readSequence(begin + i, begin + size, &codePoint, &length);
            if (read == Utf8Codec::Read::Incomplete)
                break;
            if (read == Utf8Codec::Read::Invalid) {
                ++badBytes;
                score += invalidWeight;
                ++i;
                continue;
            }
            ++sequences;
            longSequences += length > 2;
            score += utf8Weight(bytes, i, length, codePoint);
            i += length;
        }
    }

    // Whether the bytes are UTF-8 with characters beyond ASCII: all valid, or all but a few
    // bytes among many valid sequences (at most one bad byte, or one in a thousand
    // sequences).
    bool isCandidate() const
    {
        if (sequences == 0)
            return false;
        return badBytes == 0 || (sequences >= 16 && badBytes <= badBytesTolerated(sequences));
    }

    static qint64 badBytesTolerated(qint64 validSequences)
    {
        return std::max<qint64>(1, validSequences / 1000);
    }
};

// The escape sequences that switch ISO-2022-JP to a Japanese character set.
constexpr std::array<QByteArrayView, 8> japaneseEscapes = {
    "\x1b$@", "\x1b$B", "\x1b(J", "\x1b(I", "\x1b$(D", "\x1b$(O", "\x1b$(P", "\x1b$(Q"};

// What the bytes tell of ISO-2022-JP: whether they are all of seven bits, and whether they
// switch to a Japanese character set.
struct SevenBitReading {
    bool sevenBit = true;
    bool japaneseEscape = false;

    void add(QByteArrayView bytes)
    {
        sevenBit = sevenBit && std::all_of(bytes.begin(), bytes.end(),
                                           [](char byte) { return uchar(byte) < 0x80; });
        for (qsizetype i = bytes.indexOf('\x1b'); sevenBit && !japaneseEscape && i >= 0;
             i = bytes.indexOf('\x1b', i + 1)) {
            japaneseEscape = std::any_of(
                japaneseEscapes.begin(), japaneseEscapes.end(),
                [&](QByteArrayView escape) { return bytes.sliced(i).startsWith(escape); });
        }
    }
};

// What the bytes read so far tell of each encoding they may be in.
struct Evidence {
    explicit Evidence(bool utf8IsAllowed) : utf8Allowed(utf8IsAllowed) {}

    bool utf8Allowed;
    SevenBitReading sevenBit;
    Utf8Reading utf8;
    JapaneseReading shiftJis;
    JapaneseReading eucJp;

    void add(QByteArrayView bytes)
    {
        sevenBit.add(bytes);
        if (utf8Allowed)
            utf8.add(bytes);
        readShiftJis(bytes, shiftJis);
        readEucJp(bytes, eucJp);
    }

    // UTF-8 when its bytes are valid and read as text: with a few kana or kanji of three
    // bytes, or better than they read in EUC-JP or Shift_JIS. A doubt ends in Shift_JIS.
    Encoding encoding() const
    {
        if (sevenBit.sevenBit && sevenBit.japaneseEscape)
            return Encoding::Iso2022Jp;
        const qint64 japanese = std::max(shiftJis.standing(), eucJp.standing());
        if (utf8Allowed && utf8.isCandidate() && (utf8.longSequences >= 4 || utf8.score > japanese))
            return Encoding::Utf8;
        return eucJp.standing() > shiftJis.standing() ? Encoding::EucJp : Encoding::ShiftJis;
    }
};

// An encoding, and the length of the byte order mark it was told by (0 for none).
struct EncodingAndMark {
    Encoding encoding;
    qsizetype markLength = 0;
};

std::optional<EncodingAndMark> byteOrderMarkOf(QByteArrayView head, bool utf8Allowed)
{
    if (utf8Allowed && head.startsWith("\xEF\xBB\xBF"))
        return EncodingAndMark{Encoding::Utf8, 3};
    if (head.startsWith("\xFF\xFE"))
        return EncodingAndMark{Encoding::Utf16LE, 2};
    if (head.startsWith("\xFE\xFF"))
        return EncodingAndMark{Encoding::Utf16BE, 2};
    return std::nullopt;
}

bool isAsciiText(uchar byte)
{
    return byte == '\t' || byte == '\n' || byte == '\r' || (byte >= 0x20 && byte < 0x7F);
}

// UTF-16 without a mark, told from the first code units: at least half of them ASCII text
// (a NUL beside an ASCII character) in one byte order, few so in the other, and no control
// character (a NUL beside a control or another NUL), which binaries hold.
std::optional<Encoding> utf16ByNulBytes(QByteArrayView head)
{
    constexpr qsizetype fewestUnits = 8;
    constexpr qsizetype mostUnits = 2048;
    const qsizetype units = std::min(head.size() / 2, mostUnits);
    if (units < fewestUnits)
        return std::nullopt;
    qsizetype asciiLittleEndian = 0;
    qsizetype asciiBigEndian = 0;
    for (qsizetype unit = 0; unit < units; ++unit) {
        const uchar first = byteAt(head, 2 * unit);
        const uchar second = byteAt(head, 2 * unit + 1);
        if (second == 0)
            asciiLittleEndian += isAsciiText(first);
        if (first == 0)
            asciiBigEndian += isAsciiText(second);
        const bool control = (second == 0 && first < 0x20 && !isAsciiText(first)) ||
                             (first == 0 && second < 0x20 && !isAsciiText(second));
        if (control)
            return std::nullopt;
    }
    if (2 * asciiLittleEndian >= units && 4 * asciiBigEndian < asciiLittleEndian)
        return Encoding::Utf16LE;
    if (2 * asciiBigEndian >= units && 4 * asciiLittleEndian < asciiBigEndian)
        return Encoding::Utf16BE;
    return std::nullopt;
}

bool isUtf16(Encoding encoding)
{
    return encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE;
}

// The code unit at bytes: a byte, or two in UTF-16.
char16_t unitAt(const char* bytes, Encoding encoding)
{
    const auto byte = [bytes](int index) { return char16_t(uchar(bytes[index])); };
    if (encoding == Encoding::Utf16LE)
        return byte(0) | char16_t(byte(1) << 8);
    if (encoding == Encoding::Utf16BE)
        return char16_t(byte(0) << 8) | byte(1);
    return byte(0);
}

// The kind of the first line break in the piece from index `from` on, nothing where it
// holds none. A CR that ends the piece is told by the unit after it in the source.
std::optional<LineBreak> firstBreakIn(const ByteSource& source, const Piece& piece,
                                      Encoding encoding, qsizetype from)
{
    const qsizetype width = isUtf16(encoding) ? 2 : 1;
    const qsizetype size = piece.bytes.size();
    for (qsizetype i = from; i + width <= size; i += width) {
        const char16_t unit = unitAt(piece.bytes.constData() + i, encoding);
        if (unit == '\n')
            return LineBreak::Lf;
        if (unit != '\r')
            continue;
        std::array<char, 2> after{};
        if (i + 2 * width <= size)
            std::copy_n(piece.bytes.constData() + i + width, width, after.data());
        else if (piece.offset + i + 2 * width <= source.size())
            source.read(piece.offset + i + width, after.data(), width);
        return unitAt(after.data(), encoding) == '\n' ? LineBreak::CrLf : LineBreak::Cr;
    }
    return std::nullopt;
}

// The kind of the first line break of the source before `until`, nothing where none lies
// there: in the head (the piece at its start, already read) past its byte order mark, and
// only where the head holds none in the bytes read on after it.
std::optional<LineBreak> firstLineBreak(const ByteSource& source, const Piece& head,
                                        EncodingAndMark format, qint64 until)
{
    if (const auto found = firstBreakIn(source, head, format.encoding, format.markLength))
        return found;
    for (qint64 offset = head.bytes.size(); offset < until; offset += headLength) {
        const Piece piece = readPiece(source, offset, std::min(headLength, until - offset));
        if (const auto found = firstBreakIn(source, piece, format.encoding, 0))
            return found;
    }
    return std::nullopt;
}

FileFormat formatOf(const ByteSource& source, const Piece& head, EncodingAndMark format,
                    qint64 breakSearchedUntil)
{
    const LineBreak none = format.encoding == Encoding::ShiftJis ? LineBreak::CrLf : LineBreak::Lf;
    return {format.encoding, format.markLength > 0,
            firstLineBreak(source, head, format, breakSearchedUntil).value_or(none)};
}

// Judges the encoding of a source on its pieces as they are read, the first at its start.
class Judge {
public:
    explicit Judge(bool utf8Allowed) : m_utf8Allowed(utf8Allowed), m_evidence(utf8Allowed) {}

    // Takes in the next piece; false when no further piece can change the encoding, as the
    // first piece settled it by a byte order mark or UTF-16's NUL bytes.
    bool add(QByteArrayView piece)
    {
        if (!m_started) {
            m_started = true;
            m_settled = settledBy(piece);
        }
        if (!m_settled)
            m_evidence.add(piece);
        return !m_settled;
    }

    EncodingAndMark encoding() const
    {
        return m_settled.value_or(EncodingAndMark{m_evidence.encoding()});
    }

private:
    std::optional<EncodingAndMark> settledBy(QByteArrayView head) const
    {
        if (const auto mark = byteOrderMarkOf(head, m_utf8Allowed))
            return mark;
        if (const auto utf16 = utf16ByNulBytes(head))
            return EncodingAndMark{*utf16};
        return std::nullopt;
    }

    bool m_utf8Allowed;
    bool m_started = false;
    std::optional<EncodingAndMark> m_settled;
    Evidence m_evidence;
};

} // namespace

namespace Detection {

FileFormat detect(const ByteSource& source)
{
    // The first line break is looked for this far, enough for any line but a rare long one.
    constexpr qint64 breakSearchLength = 256 * 1024;
    const qint64 size = source.size();
    const Piece head = readPiece(source, 0, size <= readWholeUpTo ? size : headLength);
    Judge judge(true);
    if (judge.add(head.bytes) && size > readWholeUpTo) {
        const qint64 span = size - headLength - sampleLength;
        for (int index = 1; index <= samplesAfterHead; ++index) {
            const qint64 offset = headLength + span * index / samplesAfterHead;
            const Piece sample = readPiece(source, offset, sampleLength);
            judge.add(fromItsFirstWholeLine(sample.bytes));
        }
    }
    return formatOf(source, head, judge.encoding(), std::min(size, breakSearchLength));
}

FileFormat detectBesidesUtf8(const ByteSource& source)
{
    // The chunks end after their last line feed, so that no character is cut in two; the
    // rest of a chunk goes with the next. A chunk without a line feed is judged whole.
    const qint64 size = source.size();
    Judge judge(false);
    QByteArray rest;
    for (qint64 offset = 0; offset < size; offset += chunkLength) {
        QByteArray chunk =
            rest + readPiece(source, offset, std::min(chunkLength, size - offset)).bytes;
        const qsizetype lineEnd = chunk.lastIndexOf('\n') + 1;
        const bool last = offset + chunkLength >= size;
        const qsizetype end = last || lineEnd == 0 ? chunk.size() : lineEnd;
        rest = chunk.sliced(end);
        chunk.truncate(end);
        if (!judge.add(chunk))
            break;
    }
    const Piece head = readPiece(source, 0, std::min(size, headLength));
    return formatOf(source, head, judge.encoding(), size);
}

} // namespace Detection
