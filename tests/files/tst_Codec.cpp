/*
 * Holds Codec to code page 932 in both directions: first with tables of hex and text, then with
 * all 65,536 byte pairs, then with random bytes and random text. The tests go through
 * decodeShiftJis and encodeShiftJis, which pass no marks, so what comes back rests on the text
 * alone. A byte that cannot be read becomes one marker character, and encoding turns that marker
 * back into the byte. The random tests start from a fixed seed, so a failure repeats on the next
 * run.
 */
#include "files/Codec.h"
#include "tests/support/Encodings.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char16_t kMarkerBase = Codec::markerBase;

bool isMarker(QChar c)
{
    return Codec::isMarker(c.unicode());
}

QString decodeShiftJis(QByteArrayView bytes)
{
    return Codec::decode(Encoding::ShiftJis, bytes);
}

// The empty third argument means no marks: a character with several codes gets its usual one
// unless the text around it forces another. A CR LF pair is written as 0D 0A, and a lone CR or LF
// as itself.
Codec::Encoded encodeShiftJis(QStringView text)
{
    return Codec::encode(Encoding::ShiftJis, text, {}, LineBreak::CrLf);
}

// What a byte means on its own in code page 932.
char16_t characterOfSingleByte(int byte)
{
    if (byte < 0x80)
        return char16_t(byte);
    // The 63 bytes map in order onto U+FF61 to U+FF9F. For example, 0xB1 gives 0xFF61 + 0x10 =
    // 0xFF71, which is ｱ.
    if (byte >= 0xA1 && byte <= 0xDF) // half-width katakana
        return char16_t(0xFF61 + byte - 0xA1);
    switch (byte) {
    case 0x80:
        return 0x0080;
    case 0xA0:
        return 0xF8F0;
    case 0xFD:
    case 0xFE:
    case 0xFF:
        return char16_t(0xF8F1 + byte - 0xFD);
    // Reached by 0x81 to 0x9F and 0xE0 to 0xFC, since the tests above take all other bytes.
    default: // a lead byte with nothing after it
        return char16_t(kMarkerBase + byte);
    }
}

} // namespace

class tst_Codec : public QObject {
    Q_OBJECT
private slots:
    void singleByte_data();
    void singleByte();
    void decodesAndEncodesBack_data();
    void decodesAndEncodesBack();
    void duplicatedCodeEncodesAsTheUsualOne_data();
    void duplicatedCodeEncodesAsTheUsualOne();
    void unencodableCharacter_data();
    void unencodableCharacter();
    void everyPairDecodesOutsideTheMarkers();
    void randomBytesSurviveDecodeThenEncode();
    void randomTextSurvivesEncodeThenDecode();
};

void tst_Codec::singleByte_data()
{
    QTest::addColumn<int>("byte");
    for (int byte = 0; byte < 256; ++byte)
        QTest::addRow("0x%02X", byte) << byte;
}

void tst_Codec::singleByte()
{
    QFETCH(int, byte);
    const QByteArray bytes(1, char(byte));
    const QString expected(QChar(characterOfSingleByte(byte)));

    // A mismatch here ends the test for this row, so encoding is tried only on text the decoder
    // has just produced.
    QCOMPARE(decodeShiftJis(bytes), expected);
    const Codec::Encoded encoded = encodeShiftJis(expected);
    QVERIFY(encoded.ok());
    QCOMPARE(encoded.bytes, bytes);
}

void tst_Codec::decodesAndEncodesBack_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<QString>("text");

    QTest::newRow("kanji") << "93FA 967B 8CEA"_ba << u"日本語"_s;
    QTest::newRow("mixed widths") << "61 B1 8ABF 0D0A"_ba << u"aｱ漢\r\n"_s;
    QTest::newRow("ideographic space") << "8140"_ba << u"\u3000"_s;
    QTest::newRow("full-width backslash") << "815F"_ba << u"\uFF3C"_s;
    QTest::newRow("NEC row 13") << "8740"_ba << u"①"_s;
    QTest::newRow("IBM extension") << "FA40"_ba << u"ⅰ"_s;
    // Ten lead bytes, F0 to F9, with 188 trail bytes each give 1,880 characters. They run from
    // U+E000 to U+E000 + 0x757 = U+E757, so these two rows pin both ends.
    QTest::newRow("user-defined first") << "F040"_ba << u"\uE000"_s;
    QTest::newRow("user-defined last") << "F9FC"_ba << u"\uE757"_s;

    // Only the byte that does not start a character becomes a marker; the next byte is
    // read afresh.
    QTest::newRow("unassigned pair") << "8540"_ba << Encodings::marker(0x85) + u"@"_s;
    // Trail bytes run from 0x40 to 0x7E and from 0x80 to 0xFC. This row and the next two try a
    // byte below that range, the gap inside it and a byte past its end. In the last, 0xFD is then
    // read alone as U+F8F1.
    QTest::newRow("trail below range") << "8120"_ba << Encodings::marker(0x81) + u" "_s;
    QTest::newRow("trail 0x7F") << "817F"_ba << Encodings::marker(0x81) + u"\u007F"_s;
    QTest::newRow("trail above range") << "81FD"_ba << Encodings::marker(0x81) + u"\uF8F1"_s;
    // 0x93 lies in the trail range, but EB93 has no character. It must stay free to start 93FA;
    // taking it together with 0xEB would lose the kanji.
    QTest::newRow("empty row, then kanji") << "EB 93FA"_ba << Encodings::marker(0xEB) + u"日"_s;
    QTest::newRow("lone lead at end") << "41 81"_ba << u"A"_s + Encodings::marker(0x81);
    QTest::newRow("two lone leads")
        << "FCFC"_ba << Encodings::marker(0xFC) + Encodings::marker(0xFC);
    // After a lone lead byte a duplicated character keeps the code it was read from where
    // its usual code would join the lead byte into another character.
    QTest::newRow("lone lead, then NEC-selected not sign")
        << "81 EEF9"_ba << Encodings::marker(0x81) + u"\uFFE2"_s;
    QTest::newRow("lone lead, then NEC-selected kanji")
        << "EE EECC"_ba << Encodings::marker(0xEE) + u"閒"_s;
    // With the usual code 878A the bytes would be 87 87 8A, and 8787 is a character of its own.
    QTest::newRow("lone lead, then IBM mark")
        << "4A 87 FA58"_ba << u"J"_s + Encodings::marker(0x87) + u"㈱"_s;
}

void tst_Codec::decodesAndEncodesBack()
{
    QFETCH(QByteArray, hex);
    QFETCH(QString, text);
    // fromHex skips whatever is not a hex digit, so the spaces in the rows only set the codes
    // apart: "61 B1 8ABF 0D0A" gives six bytes.
    const QByteArray bytes = QByteArray::fromHex(hex);

    QCOMPARE(decodeShiftJis(bytes), text);
    const Codec::Encoded encoded = encodeShiftJis(text);
    // Comparing the index instead of calling ok() makes a failing row print where encoding
    // stopped.
    QCOMPARE(encoded.failedAt, -1);
    QCOMPARE(encoded.bytes, bytes);
}

// The rows fix which code wins: IBM's over the NEC-selected one (FA40, not EEEF), NEC row 13 over
// IBM's (8754, not FA4A), and the 81xx code over both (81E0, 81CA).
void tst_Codec::duplicatedCodeEncodesAsTheUsualOne_data()
{
    QTest::addColumn<QByteArray>("duplicateHex");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("usualHex");

    QTest::newRow("NEC-selected IBM small numeral") << "EEEF"_ba << u"ⅰ"_s << "FA40"_ba;
    QTest::newRow("NEC-selected IBM kanji") << "ED40"_ba << u"纊"_s << "FA5C"_ba;
    QTest::newRow("IBM capital numeral") << "FA4A"_ba << u"Ⅰ"_s << "8754"_ba;
    QTest::newRow("NEC row 13 math sign") << "8790"_ba << u"≒"_s << "81E0"_ba;
    QTest::newRow("IBM not sign") << "FA54"_ba << u"\uFFE2"_s << "81CA"_ba;
    QTest::newRow("NEC-selected IBM not sign") << "EEF9"_ba << u"\uFFE2"_s << "81CA"_ba;
}

void tst_Codec::duplicatedCodeEncodesAsTheUsualOne()
{
    QFETCH(QByteArray, duplicateHex);
    QFETCH(QString, text);
    QFETCH(QByteArray, usualHex);
    const QByteArray usual = QByteArray::fromHex(usualHex);

    QCOMPARE(decodeShiftJis(QByteArray::fromHex(duplicateHex)), text);
    QCOMPARE(decodeShiftJis(usual), text);
    QCOMPARE(encodeShiftJis(text).bytes, usual);
}

void tst_Codec::unencodableCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("failedAt");

    // Characters that would only be written as a look-alike.
    QTest::newRow("copyright sign") << u"a©b"_s << qsizetype(1);
    QTest::newRow("yen sign") << u"\u00A5"_s << qsizetype(0);
    QTest::newRow("overline") << u"\u203E"_s << qsizetype(0);
    QTest::newRow("em dash") << u"\u2014"_s << qsizetype(0);
    QTest::newRow("after kanji") << u"日本語©"_s << qsizetype(3);
    QTest::newRow("replacement character") << u"\uFFFD"_s << qsizetype(0);

    // Positions count UTF-16 units. The emoji takes two, and the failure is reported at the first
    // of them.
    QTest::newRow("outside the BMP") << u"ab😀"_s << qsizetype(2);
    QTest::newRow("lone high surrogate") << u"a"_s + QChar(0xD800) + u"b"_s << qsizetype(1);
    QTest::newRow("lone low surrogate") << QString(QChar(0xDE00)) << qsizetype(0);

    // Markers stand only for bytes that can be read alone as themselves.
    QTest::newRow("marker of an ASCII byte") << Encodings::marker(0x41) << qsizetype(0);
    QTest::newRow("private-use character") << u"\uF741"_s << qsizetype(0);
    // Written out, this would be 81 40, the code of U+3000, so the text would not come back. The
    // failure is put at the marker, not at the character that completes the pair.
    QTest::newRow("marker completing a pair") << Encodings::marker(0x81) + u"@"_s << qsizetype(0);
    QTest::newRow("two markers making a pair")
        << u"x"_s + Encodings::marker(0x81) + Encodings::marker(0x81) << qsizetype(1);
}

void tst_Codec::unencodableCharacter()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, failedAt);

    const Codec::Encoded encoded = encodeShiftJis(text);
    QVERIFY(!encoded.ok());
    QCOMPARE(encoded.failedAt, failedAt);
}

void tst_Codec::everyPairDecodesOutsideTheMarkers()
{
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const char pair[2] = {char(first), char(second)};
            const QString text = decodeShiftJis(QByteArrayView(pair, 2));
            // One character means the two bytes formed a code. Otherwise each must read as it does
            // alone: 85 40 gives the marker of 0x85 and then "@".
            if (text.size() == 1)
                QVERIFY2(!isMarker(text[0]), qPrintable(u"%1"_s.arg(first << 8 | second, 4, 16)));
            else
                QCOMPARE(text, decodeShiftJis(QByteArrayView(pair, 1)) +
                                   decodeShiftJis(QByteArrayView(pair + 1, 1)));
            const Codec::Encoded encoded = encodeShiftJis(text);
            QVERIFY(encoded.ok());
            // Text is compared here, not bytes, because a duplicated code such as EEF9 comes back
            // as 81CA.
            QCOMPARE(decodeShiftJis(encoded.bytes), text);
        }
    }
}

void tst_Codec::randomBytesSurviveDecodeThenEncode()
{
    // Every byte but the lead bytes of the duplicated codes, which come back as the usual
    // code of their character.
    QByteArray alphabet;
    for (int byte = 0; byte < 256; ++byte) {
        // Leaving these four bytes out bars them as trail bytes too, not only as lead bytes.
        if (byte != 0x87 && byte != 0xED && byte != 0xEE && byte != 0xFA)
            alphabet += char(byte);
    }
    QRandomGenerator random(932);
    for (int round = 0; round < 5000; ++round) {
        const QByteArray bytes = Encodings::randomBytes(random, alphabet, random.bounded(64));
        const Codec::Encoded encoded = encodeShiftJis(decodeShiftJis(bytes));
        QCOMPARE(encoded.failedAt, -1);
        QCOMPARE(encoded.bytes.toHex(' '), bytes.toHex(' '));
    }
}

void tst_Codec::randomTextSurvivesEncodeThenDecode()
{
    QRandomGenerator random(932);
    for (int round = 0; round < 500; ++round) {
        QString text;
        while (text.size() < 32) {
            const QChar c(char16_t(random.bounded(0x10000)));
            // Markers are left out because passing alone does not make them pass in company: that
            // of 0x81 can be encoded by itself but fails before "@". Lone surrogates drop out
            // through ok().
            if (!isMarker(c) && encodeShiftJis(QStringView(&c, 1)).ok())
                text += c;
        }
        const Codec::Encoded encoded = encodeShiftJis(text);
        QCOMPARE(encoded.failedAt, -1);
        QCOMPARE(decodeShiftJis(encoded.bytes), text);
    }
}

QTEST_APPLESS_MAIN(tst_Codec)
#include "tst_Codec.moc"
