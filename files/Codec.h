#pragma once

#include "files/FileFormat.h"
#include "textview/TextMark.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <span>
#include <vector>

// The encodings of files, each turned into text and back by tables and loops of its own
// behind one interface.
//
// Decoding never fails. A byte that does not decode decodes to a marker, the lone low
// surrogate U+DC00 plus the byte, which no valid decoding produces (a lone surrogate is no
// character: in UTF-16 a lone surrogate unit in the file is itself invalid and becomes the
// markers of its two bytes) and no text from elsewhere holds; it encodes back to that byte,
// so a file survives open-then-save byte for byte and the user sees that something is there.
//
// Encoding refuses a character that the encoding cannot hold; nothing is ever written as
// "?" or as a look-alike. A character counts as encodable only if its bytes decode back to
// it: in code page 932 so is a marker of a lone lead byte only where the next character's
// first byte does not complete a double-byte code with it.
//
// What a file held beyond its characters is kept in marks (OriginalForm): a line break of
// another kind than the file's usual one, the code a character was read from where the
// encoding writes it with another code (code page 932's NEC and IBM duplicates), and
// ISO-2022-JP's escape sequences. Encoding the decoded text with its marks gives the bytes
// back exactly.
namespace Codec {

constexpr char16_t markerBase = 0xDC00;

constexpr bool isMarker(char16_t character)
{
    return character >= markerBase && character <= markerBase + 0xFF;
}

// The text of a text view, decoded chunk by chunk: every line break (CR LF, a lone CR, a
// lone LF) as CR LF, and the index of its lines taken on the way.
struct LineText {
    // Room beyond size for two characters per byte of the next call's bytes.
    char16_t* characters = nullptr;
    qsizetype size = 0;
    // Where each line break ends, just after its LF.
    std::vector<qsizetype> breakEnds;
    // What the file held beyond the characters, at positions of the text.
    TextMarks marks;
    // How many breaks of each kind (LineBreak) were read.
    std::array<qsizetype, 3> breakCounts{};
    // How many bytes decoded to markers.
    qsizetype markerCount = 0;
    // What a stateful encoding (ISO-2022-JP) carries from one call to the next.
    quint8 state = 0;
};

// Decodes bytes onto the end of text and returns how many it read: all, but where more
// bytes follow (moreFollow), the last few bytes that may begin a character or a CR LF with
// them are left for the next call. A break of another kind than usual gets a mark at its
// CR.
qsizetype decodeLines(Encoding encoding, QByteArrayView bytes, bool moreFollow, LineBreak usual,
                      LineText* text);

// The bytes decoded as they are, line breaks included, without marks.
QString decode(Encoding encoding, QByteArrayView bytes);

struct Encoded {
    QByteArray bytes;
    // Index into the text of the first character that cannot be encoded, or -1.
    qsizetype failedAt = -1;
    bool ok() const { return failedAt < 0; }
};

// Each CR LF of the text is one line break, written as the kind its mark says, else as
// lineBreak; a lone CR or LF is written as itself. A character marked with the code it was
// read from is written in that code while the code still decodes to it. Marks are sorted,
// at positions relative to the text (one may stand at its end).
Encoded encode(Encoding encoding, QStringView text, std::span<const TextMark> marks,
               LineBreak lineBreak);

// A text encoded run by run, as encode does it whole. A run may end after a character where
// cutsAfter allows it: then no encoder's rule looks across the cut (a marker may form a code
// with the bytes after it, a surrogate pair and a CR LF are one), so in every encoding but
// ISO-2022-JP each run encodes on its own, on any thread, to its share of the whole's bytes.
// ISO-2022-JP carries the character set in force from one run to the next (carriesState):
// its runs are encoded one after the other, each taking the RunState the one before left.
constexpr bool cutsAfter(char16_t character)
{
    return !isMarker(character) && !QChar::isHighSurrogate(character) && character != u'\r';
}
bool carriesState(Encoding encoding);

// What a run leaves for the next: the character set of ISO-2022-JP; nothing in the others.
struct RunState {
    quint8 value = 0;
};

// The most bytes a run of the given number of characters takes.
qsizetype mostBytes(Encoding encoding, qsizetype characters);

struct RunEncoded {
    qsizetype written = 0;
    // Index into the run of the first character that cannot be encoded, or -1.
    qsizetype failedAt = -1;
    bool ok() const { return failedAt < 0; }
};

// Encodes a run of a text into out, which has room for mostBytes of the run's size. The
// run's characters come in chunks, in order, none empty but a lone one (a CR LF or a pair
// may stand across two); its marks are at positions from its start, and the last run of the
// text (endsText) may have one at its end. Once the encoding's tables are built (by the
// first encode in that encoding, an empty one will do), nothing is allocated, so that threads
// encoding at once take no memory of their own.
RunEncoded encodeRun(Encoding encoding, std::span<const QStringView> chunks,
                     std::span<const TextMark> marks, LineBreak lineBreak, bool endsText,
                     RunState* state, char* out);

} // namespace Codec
