#pragma once

#include <QByteArray>
#include <QString>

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

// How far decodeInto got: the bytes it read and the characters it wrote.
struct Progress {
    qsizetype bytesRead = 0;
    qsizetype charactersWritten = 0;
};

// Decodes bytes into out, which has room for one character per byte, as decode does. When
// more bytes follow (moreFollow), a last byte that may start a pair with them is left
// unread, so that decoding a text chunk by chunk gives the characters decoding it at once
// gives.
Progress decodeInto(QByteArrayView bytes, char16_t* out, bool moreFollow);

struct Encoded {
    QByteArray bytes;
    // Index into the text of the first character that cannot be encoded, or -1.
    qsizetype failedAt = -1;
    bool ok() const { return failedAt < 0; }
};

Encoded encode(QStringView text);

} // namespace Codec
