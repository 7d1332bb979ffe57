// Every encoding at the codec level: what bytes decode to, that any bytes come back from
// the decoded text and its marks exactly, what an insertion changes, and the characters
// each encoding refuses.
#include "files/Codec.h"
#include "files/OriginalForm.h"
#include "files/ParallelCodec.h"
#include "tests/support/Encodings.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A text as a text view gets it: decoded in one piece, with its marks and settled format.
struct Decoded {
    QString text;
    TextMarks marks;
    // The line break in it is settled from the bytes and may differ from the one asked for: a file
    // of LF lines comes out as LF although decodeForView passes CR LF.
    FileFormat format;
};

// In the text each break stands as CR LF, whatever the file held. What differs from the settled
// format, such as another kind of break or a duplicated code, is found only in the marks.
Decoded decodeForView(Encoding encoding, const QByteArray& bytes)
{
    ParallelCodec::DecodedLines decoded = ParallelCodec::decodeLinesInPieces(
        MemoryBytes(bytes), {encoding, false, LineBreak::CrLf}, {1, 1});
    return {decoded.pieces.at(0).text, decoded.pieces.at(0).marks, decoded.format};
}

// Text, marks and format have to come from the same decoding. Without the marks, unusual breaks,
// duplicated codes and the file's own escapes would be written in their usual form.
Codec::Encoded encodeBack(const Decoded& decoded)
{
    return Codec::encode(decoded.format.encoding, decoded.text, decoded.marks,
                         decoded.format.lineBreak);
}

// Bytes that start, continue and break every encoding's codes: escape sequences, lead and
// trail bytes, surrogate halves, CR and LF, NUL.
constexpr QByteArrayView kAlphabet = "\x1b\x1b($B@JID\x81\x82\x87\x8e\x8f\xa1\xa4\xa2\xb1\xc6"
                                     "\xe3\xed\xee\xf0\xfa\xfc\xff\x80\xbf\xd8\xdc\x00\x21\x5c"
                                     "\r\n\r\n\nA ";

qsizetype commonPrefix(const QByteArray& a, const QByteArray& b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

// Since i stays below both sizes, the indexes counted back from the ends never drop below 0.
qsizetype commonSuffix(const QByteArray& a, const QByteArray& b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[a.size() - 1 - i] == b[b.size() - 1 - i])
        ++i;
    return i;
}

} // namespace

class tst_Codecs : public QObject {
    Q_OBJECT
private slots:
    void decodesTo_data();
    void decodesTo();
    void randomBytesComeBack_data();
    void randomBytesComeBack();
    void insertionChangesOnlyItsBytes_data();
    void insertionChangesOnlyItsBytes();
    void refusesWhatTheEncodingCannotHold_data();
    void refusesWhatTheEncodingCannotHold();
    void marksKeepWhatTheFileHeld_data();
    void marksKeepWhatTheFileHeld();
};

void tst_Codecs::decodesTo_data()
{
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<QString>("text");

    // One text in six encodings, mixing kanji, an ASCII space and half-width katakana, so that
    // each encoding has to change between its kinds of code.
    const QString japanese = u"日本語 ｱｲ"_s;
    QTest::newRow("Shift_JIS") << Encoding::ShiftJis << "93fa967b8cea20b1b2"_ba << japanese;
    QTest::newRow("UTF-8") << Encoding::Utf8 << "e697a5e69cace8aa9e20efbdb1efbdb2"_ba << japanese;
    QTest::newRow("UTF-16LE") << Encoding::Utf16LE << "e5652c679e8a200071ff72ff"_ba << japanese;
    QTest::newRow("UTF-16BE") << Encoding::Utf16BE << "65e5672c8a9e0020ff71ff72"_ba << japanese;
    QTest::newRow("EUC-JP") << Encoding::EucJp << "c6fccbdcb8ec208eb18eb2"_ba << japanese;
    QTest::newRow("ISO-2022-JP") << Encoding::Iso2022Jp
                                 << "1b2442467c4b5c386c1b2842201b284931321b2842"_ba << japanese;

    QTest::newRow("UTF-8 supplementary") << Encoding::Utf8 << "f09f9880"_ba << u"😀"_s;
    // This row and the next two hold forms that UTF-8 forbids: C0 AF spells "/" in two bytes, ED
    // A0 80 spells U+D800, and F4 90 80 80 spells U+110000. Each byte gets a marker of its own, so
    // none is lost.
    QTest::newRow("UTF-8 overlong") << Encoding::Utf8 << "c0af41"_ba
                                    << Encodings::marker(0xC0) + Encodings::marker(0xAF) + u"A"_s;
    QTest::newRow("UTF-8 surrogate")
        << Encoding::Utf8 << "eda080"_ba
        << Encodings::marker(0xED) + Encodings::marker(0xA0) + Encodings::marker(0x80);
    QTest::newRow("UTF-8 above U+10FFFF") << Encoding::Utf8 << "f4908080"_ba
                                          << Encodings::marker(0xF4) + Encodings::marker(0x90) +
                                                 Encodings::marker(0x80) + Encodings::marker(0x80);
    QTest::newRow("UTF-8 cut short") << Encoding::Utf8 << "41e697"_ba
                                     << u"A"_s + Encodings::marker(0xE6) + Encodings::marker(0x97);
    // The break must not be swallowed as part of the unfinished character. Its single 0A shows in
    // the text as CR LF.
    QTest::newRow("UTF-8 cut short by a break")
        << Encoding::Utf8 << "e6970a"_ba
        << Encodings::marker(0xE6) + Encodings::marker(0x97) + u"\r\n"_s;
    // The _s literal carries its length, so the NUL does not cut the expected text short.
    QTest::newRow("UTF-8 NUL") << Encoding::Utf8 << "410042"_ba << u"A\0B"_s;
    // The bad unit becomes two markers in file order, 00 before D8 here; in UTF-16BE the high byte
    // comes first.
    QTest::newRow("UTF-16LE lone high surrogate")
        << Encoding::Utf16LE << "00d84100"_ba
        << Encodings::marker(0x00) + Encodings::marker(0xD8) + u"A"_s;
    QTest::newRow("UTF-16BE lone low surrogate")
        << Encoding::Utf16BE << "dc000041"_ba
        << Encodings::marker(0xDC) + Encodings::marker(0x00) + u"A"_s;
    QTest::newRow("UTF-16LE pair") << Encoding::Utf16LE << "3dd800de"_ba << u"😀"_s;
    QTest::newRow("UTF-16LE odd end")
        << Encoding::Utf16LE << "410042"_ba << u"A"_s + Encodings::marker(0x42);
    // The units are CR LF, CR, "A" and LF: three kinds of break, all shown as CR LF in the text.
    QTest::newRow("UTF-16BE breaks")
        << Encoding::Utf16BE << "000d000a000d0041000a"_ba << u"\r\n\r\nA\r\n"_s;
    // 0x8F announces a three-byte code. B0 A1 without their high bits are 30 21, the bytes of the
    // same character in the ISO-2022-JP row below.
    QTest::newRow("EUC-JP JIS X 0212") << Encoding::EucJp << "8fb0a1"_ba << u"丂"_s;
    QTest::newRow("EUC-JP lone lead")
        << Encoding::EucJp << "a141"_ba << Encodings::marker(0xA1) + u"A"_s;
    QTest::newRow("EUC-JP cut short 0x8F")
        << Encoding::EucJp << "8fb0"_ba << Encodings::marker(0x8F) + Encodings::marker(0xB0);
    QTest::newRow("ISO-2022-JP JIS X 0201 Roman")
        << Encoding::Iso2022Jp << "1b284a5c7e1b2842"_ba << u"¥‾"_s;
    QTest::newRow("ISO-2022-JP JIS X 0212") << Encoding::Iso2022Jp << "1b2428443021"_ba << u"丂"_s;
    // ESC ( A opens no set that is read here, so only the ESC byte becomes a marker and the rest
    // is plain ASCII.
    QTest::newRow("ISO-2022-JP broken escape")
        << Encoding::Iso2022Jp << "1b284141"_ba << Encodings::marker(0x1B) + u"(AA"_s;
    // Nothing is written between the two escapes, so the first shows as three markers. The second
    // leaves no trace in the text, yet its bytes must come back too.
    QTest::newRow("ISO-2022-JP escapes in a row")
        << Encoding::Iso2022Jp << "1b24421b2842"_ba
        << Encodings::marker(0x1B) + Encodings::marker(0x24) + Encodings::marker(0x42);
    QTest::newRow("ISO-2022-JP lone byte in a two-byte set")
        << Encoding::Iso2022Jp << "1b2442210a"_ba << Encodings::marker(0x21) + u"\r\n"_s;
    // ISO-2022-JP uses seven-bit bytes only, so 0xB1 cannot be part of a code.
    QTest::newRow("ISO-2022-JP eight-bit byte")
        << Encoding::Iso2022Jp << "41b1"_ba << u"A"_s + Encodings::marker(0xB1);
}

void tst_Codecs::decodesTo()
{
    QFETCH(Encoding, encoding);
    QFETCH(QByteArray, hex);
    QFETCH(QString, text);
    const QByteArray bytes = QByteArray::fromHex(hex);

    const Decoded decoded = decodeForView(encoding, bytes);
    QCOMPARE(decoded.text, text);
    const Codec::Encoded encoded = encodeBack(decoded);
    QCOMPARE(encoded.failedAt, -1);
    QCOMPARE(encoded.bytes.toHex(' '), bytes.toHex(' '));
}

void tst_Codecs::randomBytesComeBack_data()
{
    Encodings::addRows();
}

void tst_Codecs::randomBytesComeBack()
{
    QFETCH(Encoding, encoding);
    QRandomGenerator random(16);
    for (int round = 0; round < 3000; ++round) {
        const QByteArray bytes = Encodings::randomBytes(random, kAlphabet, random.bounded(48));
        // The marks travel with the text, so the lead bytes of duplicated codes (0x87, 0xED, 0xEE,
        // 0xFA) can stay in this alphabet and must still come back exactly.
        const Codec::Encoded encoded = encodeBack(decodeForView(encoding, bytes));
        QCOMPARE(encoded.failedAt, -1);
        QCOMPARE(encoded.bytes.toHex(' '), bytes.toHex(' '));
    }
}

void tst_Codecs::insertionChangesOnlyItsBytes_data()
{
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("insertedBytes");

    // Each text is written with its breaks as they stand (a lone LF or CR character is
    // written as itself), then read back, edited and written again.
    for (const Encoding encoding : Encodings::all) {
        const QString name = FileFormats::nameOf(encoding);
        // The bytes an ASCII character takes, in which the expected growth is counted.
        const int unit = encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE ? 2 : 1;
        QTest::addRow("%s: a letter", qPrintable(name))
            << encoding << u"ab\ncd 日本\nef"_s << u"x"_s << unit;
        // The usual break of this file is LF, so the CR LF inserted into the text must be written
        // as a single LF. The one CR LF already in the file has to stay as it is.
        QTest::addRow("%s: a break in an LF file", qPrintable(name))
            << encoding << u"ab\ncd 日本\nef\r\ngh\n"_s << u"\r\n"_s << unit;
        QTest::addRow("%s: a break in a CR file", qPrintable(name))
            << encoding << u"ab\rcd 日本\ref\r"_s << u"\r\n"_s << unit;
        // Here the usual break is CR LF, so the inserted one takes two characters, while the lone
        // LF further on must not change.
        QTest::addRow("%s: a break in a CR LF file", qPrintable(name))
            << encoding << u"ab\r\ncd\nef\r\n"_s << u"\r\n"_s << 2 * unit;
    }
}

void tst_Codecs::insertionChangesOnlyItsBytes()
{
    QFETCH(Encoding, encoding);
    QFETCH(QString, original);
    QFETCH(QString, inserted);
    QFETCH(int, insertedBytes);
    // The breaks of the original are lone characters, each written as itself.
    QString written = original;
    // U+2028 keeps the place of each CR LF until plainBytes puts the pair back in its own copy of
    // the text.
    written.replace(u"\r\n"_s, u"\u2028"_s);
    const auto plainBytes = [encoding](QString text) {
        text.replace(u"\u2028"_s, u"\r\n"_s);
        return Codec::encode(encoding, text, {}, LineBreak::CrLf);
    };
    const Codec::Encoded file = plainBytes(written);
    QVERIFY(file.ok());

    Decoded decoded = decodeForView(encoding, file.bytes);
    // Insert at the start of the second line.
    const qsizetype at = decoded.text.indexOf(u'\n') + 1;
    decoded.text.insert(at, inserted);
    // Marks hold positions in the text, so those at or after the insertion move with their
    // characters. In the LF file the mark of the CR LF goes from 13 to 15 when a break is
    // inserted. Left behind, it would apply to the wrong character.
    for (TextMark& mark : decoded.marks) {
        if (mark.position >= at)
            mark.position += inserted.size();
    }
    const Codec::Encoded edited = encodeBack(decoded);
    QVERIFY(edited.ok());
    // The unchanged start and end must together cover the whole file. Their sum can exceed its
    // size: inserting LF after the LF of "ab\ncd" gives a prefix of 3 and a suffix of 3 for 5
    // bytes.
    QVERIFY(commonPrefix(file.bytes, edited.bytes) + commonSuffix(file.bytes, edited.bytes) >=
            file.bytes.size());
    QCOMPARE(edited.bytes.size() - file.bytes.size(), insertedBytes);
}

void tst_Codecs::refusesWhatTheEncodingCannotHold_data()
{
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("failedAt");

    const QString lowSurrogate(QChar(char16_t(0xDE00)));
    const QString highSurrogate(QChar(char16_t(0xD800)));
    // The UTF-16 encodings are included: a lone half read from a file appears as two byte markers,
    // so the surrogate itself is never needed in a text and is refused.
    for (const Encoding encoding : Encodings::all) {
        const QString name = FileFormats::nameOf(encoding);
        QTest::addRow("%s: lone high surrogate", qPrintable(name))
            << encoding << u"a"_s + highSurrogate << qsizetype(1);
        QTest::addRow("%s: lone low surrogate", qPrintable(name))
            << encoding << lowSurrogate + u"a"_s << qsizetype(0);
    }
    // The Unicode encodings are left out because they can hold these characters.
    for (const Encoding encoding : {Encoding::ShiftJis, Encoding::EucJp, Encoding::Iso2022Jp}) {
        const QString name = FileFormats::nameOf(encoding);
        QTest::addRow("%s: emoji", qPrintable(name)) << encoding << u"ab😀"_s << qsizetype(2);
        QTest::addRow("%s: private use", qPrintable(name))
            << encoding << u"\uF741"_s << qsizetype(0);
        QTest::addRow("%s: replacement character", qPrintable(name))
            << encoding << u"日\uFFFD"_s << qsizetype(1);
    }
    QTest::newRow("EUC-JP: NEC circled digit") << Encoding::EucJp << u"①"_s << qsizetype(0);
    // Written as 1B, it could begin an escape and change how the following bytes are read. A stray
    // 1B in a file is shown as a marker instead.
    QTest::newRow("ISO-2022-JP: escape character")
        << Encoding::Iso2022Jp << u"a\u001B"_s << qsizetype(1);
    QTest::newRow("UTF-8: marker of an ASCII byte")
        << Encoding::Utf8 << Encodings::marker(0x41) << qsizetype(0);
    // E3 81 82 is あ in UTF-8, so the three markers would come back as one character. The index is
    // that of the first marker.
    QTest::newRow("UTF-8: markers making a character")
        << Encoding::Utf8
        << u"a"_s + Encodings::marker(0xE3) + Encodings::marker(0x81) + Encodings::marker(0x82)
        << qsizetype(1);
    // あ is A4 A2, so the bytes would be A4 A4 A2, which reads as い (A4A4) followed by a lone A2.
    QTest::newRow("EUC-JP: marker joining the next character")
        << Encoding::EucJp << Encodings::marker(0xA4) + u"あ"_s << qsizetype(0);
    QTest::newRow("Shift_JIS: marker of an ASCII byte")
        << Encoding::ShiftJis << Encodings::marker(0x41) << qsizetype(0);
}

void tst_Codecs::refusesWhatTheEncodingCannotHold()
{
    QFETCH(Encoding, encoding);
    QFETCH(QString, text);
    QFETCH(qsizetype, failedAt);
    const Codec::Encoded encoded = Codec::encode(encoding, text, {}, LineBreak::CrLf);
    QCOMPARE(encoded.failedAt, failedAt);
    // A refused text yields no bytes at all, not even those of the part before the failure.
    QVERIFY(encoded.bytes.isEmpty());
}

void tst_Codecs::marksKeepWhatTheFileHeld_data()
{
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<LineBreak>("usual");
    QTest::addColumn<TextMarks>("marks");

    using namespace OriginalForm;
    // The text is "a", "b", "c" and "d", each followed by CR LF. The second break starts at 4 and
    // the fourth at 10; these differ from the usual LF and get marks, while the two LF breaks need
    // none.
    QTest::newRow("mixed breaks, LF most")
        << Encoding::Utf8 << "610a620d0a630a640d"_ba << LineBreak::Lf
        << TextMarks{{4, withBreak(0, LineBreak::CrLf)}, {10, withBreak(0, LineBreak::Cr)}};
    QTest::newRow("CR LF most") << Encoding::ShiftJis << "610d0a620d0a630a"_ba << LineBreak::CrLf
                                << TextMarks{{7, withBreak(0, LineBreak::Lf)}};
    QTest::newRow("NEC-selected code") << Encoding::ShiftJis << "eef9"_ba << LineBreak::CrLf
                                       << TextMarks{{0, withCode(0, 0xEEF9)}};
    // An escape is marked at the character it stands before: the first at 日, index 0, and the
    // second at the break, index 1.
    QTest::newRow("escapes") << Encoding::Iso2022Jp << "1b2442467c1b28420a"_ba << LineBreak::Lf
                             << TextMarks{{0, withEscape(0, 4)}, {1, withEscape(0, 1)}};
    // The mark at 1 lies just past the only character, so a mark's position may equal the length
    // of the text.
    QTest::newRow("ends without a return to ASCII")
        << Encoding::Iso2022Jp << "1b2442467c"_ba << LineBreak::CrLf
        << TextMarks{{0, withEscape(0, 4)}, {1, withEscape(0, 15)}};
}

void tst_Codecs::marksKeepWhatTheFileHeld()
{
    QFETCH(Encoding, encoding);
    QFETCH(QByteArray, hex);
    QFETCH(LineBreak, usual);
    QFETCH(TextMarks, marks);
    const Decoded decoded = decodeForView(encoding, QByteArray::fromHex(hex));
    // Rows without a break expect CR LF, the one decodeForView passes in.
    QCOMPARE(decoded.format.lineBreak, usual);
    QCOMPARE(decoded.marks, marks);
}

QTEST_APPLESS_MAIN(tst_Codecs)
#include "tst_Codecs.moc"
