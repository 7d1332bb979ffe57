#pragma once

#include <QByteArray>
#include <QString>

// Code page 932 (Shift_JIS as Windows converts it): the one encoding of every file.
//
// Decoding never fails. A byte that does not start a valid character decodes to a
// private-use code point that no valid byte sequence produces, and encodes back to the
// same byte, so a file survives open-then-save byte for byte and the user sees that
// something is there.
//
// Encoding refuses a character that code page 932 cannot hold; nothing is ever written
// as "?" or as a look-alike.
namespace Codec {

QString decode(QByteArrayView bytes);

struct Encoded {
    QByteArray bytes;
    // Index into the text of the first character that cannot be encoded, or -1.
    qsizetype failedAt = -1;
    bool ok() const { return failedAt < 0; }
};

Encoded encode(QStringView text);

} // namespace Codec
