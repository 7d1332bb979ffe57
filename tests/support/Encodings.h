#pragma once

#include "files/Codec.h"
#include "files/FileFormat.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QMetaType>
#include <QRandomGenerator>
#include <QString>
#include <QTest>
#include <array>

// What the tests of the file layer share: every encoding, a row of test data for each, the
// marker of an undecoded byte and random bytes to decode.

Q_DECLARE_METATYPE(Encoding)

namespace Encodings {

constexpr std::array<Encoding, 6> all{Encoding::ShiftJis, Encoding::Utf8,  Encoding::Utf16LE,
                                      Encoding::Utf16BE,  Encoding::EucJp, Encoding::Iso2022Jp};

// The column "encoding" of a test's data, with one row for each encoding, named by it.
inline void addRows()
{
    QTest::addColumn<Encoding>("encoding");
    for (const Encoding encoding : all)
        QTest::newRow(qPrintable(FileFormats::nameOf(encoding))) << encoding;
}

// The marker of a byte that does not decode.
inline QString marker(int byte)
{
    return QString(QChar(char16_t(Codec::markerBase + byte)));
}

// size bytes, each drawn from the alphabet.
inline QByteArray randomBytes(QRandomGenerator& random, QByteArrayView alphabet, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = alphabet[random.bounded(alphabet.size())];
    return bytes;
}

} // namespace Encodings
