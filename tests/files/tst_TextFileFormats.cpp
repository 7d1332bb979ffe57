// Files of every encoding and kind of line breaks read then written back: the same bytes,
// and the format read; a character the format cannot hold refuses the save and says how to
// save it anyway.
#include "files/ByteOrderMark.h"
#include "files/OriginalForm.h"
#include "files/TextFile.h"
#include "tests/support/DecodedText.h"
#include "tests/support/Encodings.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TextBuffers.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Bytes in each encoding that it cannot decode.
QByteArray badBytesOf(Encoding encoding)
{
    // Each sequence stays undecodable where the tests put it, before a line break or at the end of
    // the file. For Shift_JIS, 0x81 opens a two-byte character, and the line feed that follows in
    // one row cannot complete it. For the two UTF-16 orders it is one surrogate without its
    // partner.
    switch (encoding) {
    case Encoding::ShiftJis:
        return "\x81"_ba;
    case Encoding::Utf8:
        return "\xC0\xAF\xE6\x97"_ba;
    case Encoding::Utf16LE:
        return "\x00\xD8"_ba;
    case Encoding::Utf16BE:
        return "\xDC\x00"_ba;
    case Encoding::EucJp:
        return "\xA1\x8F"_ba;
    case Encoding::Iso2022Jp:
        return "\x1B(Z\x80"_ba;
    }
    // The switch has no default, so a compiler can warn when an Encoding gains a value without a
    // case here; this return serves such a value with no bytes.
    return {};
}

// The bytes of text in the encoding, each CR, LF or CR LF of it written as it stands.
QByteArray bytesOf(Encoding encoding, const QString& text)
{
    // The text goes to the codec in pieces: the run before a break in one call, then the break in
    // a call of its own. That lets a row mix CR, LF and CR LF in one file.
    QByteArray bytes;
    qsizetype start = 0;
    // i goes up to text.size() itself, one past the last character, so that the run after the last
    // break is encoded too. In "一\r\n二" the pair is taken at i = 1, start becomes 3, and i = 4
    // encodes the last character.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\r' && text[i] != u'\n')
            continue;
        bytes +=
            Codec::encode(encoding, QStringView(text).sliced(start, i - start), {}, LineBreak::CrLf)
                .bytes;
        if (i < text.size()) {
            // The test of i + 1 comes before the look at the next character, since a CR may end
            // the text.
            const bool crLf = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
            bytes += Codec::encode(encoding, QStringView(text).sliced(i, crLf ? 2 : 1), {},
                                   LineBreak::CrLf)
                         .bytes;
            // Steps over the LF of a pair, else the loop would write it a second time as a break
            // of its own.
            i += crLf ? 1 : 0;
        }
        start = i + 1;
    }
    return bytes;
}

} // namespace

// Each test is fed by the _data slot of the same name, which Qt Test runs first to fill the rows.
class tst_TextFileFormats : public QObject {
    Q_OBJECT
private slots:
    void fileComesBackByteForByte_data();
    void fileComesBackByteForByte();
    void byteOrderMarkIsReadWhereThereIsOne_data();
    void byteOrderMarkIsReadWhereThereIsOne();
    void unencodableCharacterRefusesTheSave_data();
    void unencodableCharacterRefusesTheSave();

private:
    QString path(const QString& name) const { return m_files.filePath(name); }
    // One folder serves all rows of all tests, so a row overwrites the files of the row before it.
    // It is removed with the test object.
    QTemporaryDir m_files;
};

void tst_TextFileFormats::fileComesBackByteForByte_data()
{
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<LineBreak>("lineBreak");

    const QString lines = u"日本語のテキスト\nｶﾀｶﾅ and ASCII\n髙橋 ≒\n"_s;
    // The expected kind is the one that occurs most: the mixed text has three LF, one CR LF and
    // one CR, so LF. A file without breaks has nothing to count and is expected to read as CR LF.
    const struct {
        const char* name;
        QString text;
        LineBreak lineBreak;
    } kinds[] = {
        {"LF", lines, LineBreak::Lf},
        {"CR LF", QString(lines).replace(u"\n"_s, u"\r\n"_s), LineBreak::CrLf},
        {"CR", QString(lines).replace(u'\n', u'\r'), LineBreak::Cr},
        {"mixed, LF most", u"一\n二\r\n三\n四\r五\n"_s, LineBreak::Lf},
        {"no final break", u"一\r\n二"_s, LineBreak::CrLf},
        {"empty", QString(), LineBreak::CrLf},
    };
    // Every encoding gets the six kinds and two rows with undecodable bytes; one that has a byte
    // order mark gets two more rows.
    for (const Encoding encoding : Encodings::all) {
        const QString name = FileFormats::nameOf(encoding);
        for (const auto& kind : kinds) {
            QTest::addRow("%s, %s", qPrintable(name), kind.name)
                << encoding << bytesOf(encoding, kind.text) << kind.lineBreak;
        }
        QTest::addRow("%s, bad bytes", qPrintable(name))
            << encoding
            << bytesOf(encoding, u"一\n"_s) + badBytesOf(encoding) + bytesOf(encoding, u"\n二\n"_s)
            << LineBreak::Lf;
        // Here the bad bytes are the last of the file, so nothing after them can tell the reader
        // that the sequence is broken.
        QTest::addRow("%s, bad bytes at the end", qPrintable(name))
            << encoding << bytesOf(encoding, u"一\r\n"_s) + badBytesOf(encoding) << LineBreak::CrLf;
        const QByteArrayView mark = FileFormats::byteOrderMarkOf(encoding);
        if (!mark.isEmpty()) {
            QTest::addRow("%s, byte order mark", qPrintable(name))
                << encoding << mark.toByteArray() + bytesOf(encoding, lines) << LineBreak::Lf;
            // A mark alone leaves an empty text behind it, so the line break expected is that of
            // the empty file.
            QTest::addRow("%s, only a byte order mark", qPrintable(name))
                << encoding << mark.toByteArray() << LineBreak::CrLf;
        }
    }
}

void tst_TextFileFormats::fileComesBackByteForByte()
{
    QFETCH(Encoding, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(LineBreak, lineBreak);
    const QString file = path(u"file.txt"_s);
    QVERIFY(FileBytes::write(file, bytes));

    TextFile::ReadText read;
    QString error;
    // Files that are not Shift_JIS are read in their encoding by name, as "reopen in" does;
    // a Shift_JIS file also as the format its bytes tell.
    if (encoding == Encoding::ShiftJis)
        QVERIFY(TextFile::read(file, &read, &error));
    else
        QVERIFY(TextFile::read(file, encoding, &read, &error));
    // The format is checked before it is used for the copy, so that a wrong guess shows here and
    // not only as differing bytes.
    QCOMPARE(read.format.encoding, encoding);
    QCOMPARE(read.format.lineBreak, lineBreak);
    const DecodedText whole = DecodedText::of(read.pieces);

    const QString copy = path(u"copy.txt"_s);
    // The format names a single kind of break, so for the mixed rows the other kinds must reach
    // the writer through the buffer, which is built from the text and its marks.
    QVERIFY2(TextFile::write(copy, *TextBuffers::of(whole.text, whole.marks), read.format, &error),
             qPrintable(error));
    // Compared as hex, so that a failure prints bytes that can be read, control characters
    // included.
    QCOMPARE(FileBytes::read(copy).toHex(' '), bytes.toHex(' '));
}

void tst_TextFileFormats::byteOrderMarkIsReadWhereThereIsOne_data()
{
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("byteOrderMark");
    QTest::addColumn<QString>("text");

    QTest::newRow("UTF-8 with") << Encoding::Utf8 << "\xEF\xBB\xBFx"_ba << true << u"x"_s;
    QTest::newRow("UTF-8 without") << Encoding::Utf8 << "x"_ba << false << u"x"_s;
    // The _ba literal takes its length from the literal and not from the first zero, so the zero
    // byte that completes "x" in UTF-16LE is kept.
    QTest::newRow("UTF-16LE with") << Encoding::Utf16LE << "\xFF\xFEx\0"_ba << true << u"x"_s;
    // Read in big-endian order FF FE is the character U+FFFE, not a mark, so it has to stay in the
    // text and the flag has to stay false.
    QTest::newRow("UTF-16BE, a mark of the other order")
        << Encoding::Utf16BE << "\xFF\xFE\0x"_ba << false << u"\uFFFEx"_s;
    // In code page 932 the bytes of UTF-8's mark are a lone lead byte and two half-width
    // katakana.
    QTest::newRow("Shift_JIS has none")
        << Encoding::ShiftJis << "\xEF\xBB\xBF"_ba << false << Encodings::marker(0xEF) + u"ｻｿ"_s;
}

void tst_TextFileFormats::byteOrderMarkIsReadWhereThereIsOne()
{
    QFETCH(Encoding, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, byteOrderMark);
    QFETCH(QString, text);
    const QString file = path(u"marked.txt"_s);
    QVERIFY(FileBytes::write(file, bytes));
    TextFile::ReadText read;
    QVERIFY(TextFile::read(file, encoding, &read, nullptr));
    QCOMPARE(read.format.byteOrderMark, byteOrderMark);
    QCOMPARE(DecodedText::of(read.pieces).text, text);
}

void tst_TextFileFormats::unencodableCharacterRefusesTheSave_data()
{
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");

    // The advice that ends the message when the encoding is not UTF-8. The last row leaves it out,
    // since that save is in UTF-8 already.
    const QString inUtf8 =
        u"\n「ファイル」メニューの「文字コードと改行」で UTF-8 を選ぶと保存できます。"_s;
    QTest::newRow("Shift_JIS") << Encoding::ShiftJis << u"ab\r\nc😀"_s
                               << u"2 行目の文字「😀」(U+1F600) は Shift_JIS で保存できません。"_s +
                                      inUtf8;
    QTest::newRow("EUC-JP") << Encoding::EucJp << u"①"_s
                            << u"1 行目の文字「①」(U+2460) は EUC-JP で保存できません。"_s + inUtf8;
    QTest::newRow("ISO-2022-JP")
        << Encoding::Iso2022Jp << u"\r\n\r\n①"_s
        << u"3 行目の文字「①」(U+2460) は ISO-2022-JP で保存できません。"_s + inUtf8;
    // An ISO-2022-JP file's stray ESC, which in UTF-8 would read back as a character.
    QTest::newRow("undecoded byte") << Encoding::Utf8 << u"a\r\n"_s + Encodings::marker(0x1B)
                                    << u"2 行目にある読み込めなかったバイト 0x1B は、UTF-8 "
                                       u"では元のとおりに保存できません。"_s;
}

void tst_TextFileFormats::unencodableCharacterRefusesTheSave()
{
    QFETCH(Encoding, encoding);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    const QString file = path(u"kept.txt"_s);
    // Known contents from before the save, so that the last check can tell a refused save from one
    // that emptied or replaced the file.
    QVERIFY(FileBytes::write(file, "kept"_ba));
    QString error;
    QVERIFY(
        !TextFile::write(file, *TextBuffers::of(text), {encoding, false, LineBreak::CrLf}, &error));
    // The message is a fixed opening with the path, then the row's reason on a line of its own.
    QCOMPARE(error, u"ファイルに保存できません: "_s + file + u'\n' + reason);
    QCOMPARE(FileBytes::read(file), "kept"_ba);
}

// Runs with a QCoreApplication only, so the test needs no display.
QTEST_GUILESS_MAIN(tst_TextFileFormats)
#include "tst_TextFileFormats.moc"
