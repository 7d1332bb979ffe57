#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// Code page 932 (Shift_JIS as Windows converts it): the one encoding of every file.
//
// Decoding never fails. A byte that does not start a valid character decodes to a
// private-use code point that no valid byte sequence produces (U+F700 plus the byte), and
// encodes back to the same byte, so a file survives open-then-save byte for byte and the user sees
// that something is there.
//
// Encoding refuses a character that code page 932 cannot hold; nothing is ever written
// as "?" or as a look-alike. A character counts as encodable only if its bytes decode back
// to it: so is a marker of a lone lead byte only where the next character's first byte
// does not complete a double-byte code with it. A character that several codes decode to
// (the duplicated NEC and IBM codes) is written as the one code Windows writes for it, so
// a file holding the other codes does not come back byte for byte.
namespace Codec {

QString decode(QByteArrayView bytes);

// The text of a text view, decoded chunk by chunk: what decode gives, but with every line
// break (CR LF, a lone CR, a lone LF) as CR LF, and the index of its lines taken on the way.
struct LineText {
    // Room for two characters per byte still to decode.
    char16_t* characters = nullptr;
    qsizetype size = 0;
    // Where each line break ends, just after its LF.
    std::vector<qsizetype> breakEnds;
};

// Decodes bytes onto the end of text and returns how many it read: all, but where more
// bytes follow (moreFollow), a last byte that may begin a pair or a CR LF with them is left
// for the next call.
qsizetype decodeLines(QByteArrayView bytes, bool moreFollow, LineText* text);

struct Encoded {
    QByteArray bytes;
    // Index into the text of the first character that cannot be encoded, or -1.
    qsizetype failedAt = -1;
    bool ok() const { return failedAt < 0; }
};

Encoded encode(QStringView text);

} // namespace Codec
