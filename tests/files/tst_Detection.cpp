/*
 * Checks which encoding, byte order mark and line break are detected for given bytes. The sample
 * bytes come mostly from the system's iconv, independent of the program's own conversion tables.
 * Two tables pair bytes with the expected format, one for detect(), which looks at samples of a
 * long source, and one for detectBesidesUtf8(), which leaves UTF-8 out and judges the whole. The
 * other tests use byte sources that count what is read or throw, first lines that end close to the
 * limits of a read, and random bytes.
 */
#include "files/Detection.h"

#include <QRandomGenerator>
#include <QTest>
#include <iconv.h>

using namespace Qt::Literals::StringLiterals;

// Lets QCOMPARE print both formats when they differ. It stands outside the unnamed namespace so
// that it can be found through the namespace of FileFormat. The returned string is allocated by
// QTest::toString and freed by the caller.
char* toString(const FileFormat& format)
{
    return QTest::toString(u"%1%2 %3"_s.arg(FileFormats::nameOf(format.encoding),
                                            format.byteOrderMark ? u" with a mark"_s : QString(),
                                            FileFormats::nameOf(format.lineBreak)));
}

namespace {

// The text in an encoding, through the system's iconv.
QByteArray encoded(const QString& text, const char* encoding)
{
    // iconv_open takes the target first and the source second.
    iconv_t converter = iconv_open(encoding, "UTF-8");
    if (converter == iconv_t(-1))
        qFatal("iconv cannot convert to %s", encoding);
    QByteArray in = text.toUtf8();
    // Four bytes for each UTF-8 byte leave room for the escapes of ISO-2022-JP, and the 16 cover
    // the closing escape of a very short text. With too little room iconv would fail and the run
    // would stop in qFatal.
    QByteArray out(in.size() * 4 + 16, Qt::Uninitialized);
    char* inBytes = in.data();
    size_t inLeft = in.size();
    char* outBytes = out.data();
    size_t outLeft = out.size();
    // iconv moves both pointers on and lowers both counts, so the second call goes on writing
    // where the first one stopped.
    const bool converted = iconv(converter, &inBytes, &inLeft, &outBytes, &outLeft) != size_t(-1);
    // Ends ISO-2022-JP back in ASCII.
    iconv(converter, nullptr, nullptr, &outBytes, &outLeft);
    iconv_close(converter);
    if (!converted)
        qFatal("iconv cannot convert the text to %s", encoding);
    // outLeft is the unused tail: the array's size less outLeft is the number of bytes written.
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

QByteArray shiftJis(const QString& text)
{
    return encoded(text, "CP932");
}

QByteArray eucJp(const QString& text)
{
    return encoded(text, "EUC-JP");
}

QByteArray iso2022Jp(const QString& text)
{
    return encoded(text, "ISO-2022-JP");
}

QByteArray utf16(const QString& text, Encoding byteOrder)
{
    return encoded(text, byteOrder == Encoding::Utf16LE ? "UTF-16LE" : "UTF-16BE");
}

const QString shortText = u"日本語のテキストです。\r\n"_s;

// Lines of kana, kanji, full-width letters and ASCII, repeated.
QString longText(const QString& lineBreak)
{
    const QStringList lines = {u"今日は晴れ。東京から大阪へ新幹線で移動する予定です。"_s,
                               u"カタカナとひらがな、漢字が混ざった文章を読みます。"_s,
                               u"ABC 123 全角ＡＢＣ and English words, 記号「」も。"_s};
    QString text;
    for (int repeat = 0; repeat < 200; ++repeat)
        text += lines[repeat % lines.size()] + lineBreak;
    return text;
}

// English with some Japanese: more than half of its UTF-16 units ASCII.
QString mostlyAsciiText(const QString& lineBreak)
{
    // With LF each repeat has 15 ASCII units out of 20. In UTF-16 such a unit has a zero byte, and
    // the side it is on tells the byte order when there is no mark.
    return QString(u"Hello, world. こんにちは"_s + lineBreak).repeated(20);
}

// A hard case: in Shift_JIS the katakana are 6 and 4 bytes around the space, all from 0xA1 to
// 0xDF. Both runs are even, so the same bytes also read as pairs in EUC-JP.
const QString halfWidthLine = u"ﾃｽﾄｱﾏｽ ﾄｱﾃｽ"_s;

FileFormat format(Encoding encoding, bool byteOrderMark, LineBreak lineBreak)
{
    return {encoding, byteOrderMark, lineBreak};
}

// Also the answer expected when the bytes give no clue, as with an empty source or plain ASCII
// without a break.
const FileFormat shiftJisCrLf = format(Encoding::ShiftJis, false, LineBreak::CrLf);

// A long source of one line repeated, made as it is read, that counts the bytes read.
class RepeatedLine final : public ByteSource {
public:
    // The line must not be empty, because read() takes the offset modulo its length.
    RepeatedLine(QByteArray line, qint64 size) : m_line(std::move(line)), m_size(size) {}

    qint64 size() const override { return m_size; }
    void read(qint64 offset, char* into, qint64 length) const override
    {
        m_read += length;
        // A byte depends only on its offset in the source, so reads that overlap or come in
        // another order agree with each other.
        for (qint64 i = 0; i < length; ++i)
            into[i] = m_line[(offset + i) % m_line.size()];
    }
    qint64 bytesRead() const { return m_read; }

private:
    QByteArray m_line;
    qint64 m_size;
    // Changed inside read(), which is const in ByteSource, hence mutable.
    mutable qint64 m_read = 0;
};

class FailingSource final : public ByteSource {
public:
    // The size is not zero, so detection has something to read and does reach the throwing read().
    qint64 size() const override { return 1 << 20; }
    void read(qint64, char*, qint64) const override { throw ReadError{5}; }
};

// The columns of the tables of bytes and the format they are taken for.
void addBytesAndFormatColumns()
{
    // The column names must match those the tests fetch, "bytes" and "format".
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<FileFormat>("format");
}

} // namespace

class tst_Detection : public QObject {
    Q_OBJECT
private slots:
    void detect_data();
    void detect();
    void detectBesidesUtf8_data();
    void detectBesidesUtf8();
    void readsOnlySamplesOfALongSource();
    void lineBreakAcrossTheEndsOfWhatIsRead_data();
    void lineBreakAcrossTheEndsOfWhatIsRead();
    void randomBytesAreShiftJis();
    void readErrorsPropagate();
};

void tst_Detection::detect_data()
{
    addBytesAndFormatColumns();
    const QString lfText = longText(u"\n"_s);
    const QString crLfText = longText(u"\r\n"_s);

    QTest::addRow("empty") << QByteArray() << shiftJisCrLf;
    QTest::addRow("ASCII with CR LF") << "int main()\r\n{\r\n}\r\n"_ba << shiftJisCrLf;
    // Bytes below 0x80 read alike in Shift_JIS, EUC-JP and UTF-8, so plain ASCII is settled as
    // Shift_JIS, and only the line break is taken from the content.
    QTest::addRow("ASCII with LF")
        << "#!/bin/sh\necho\n"_ba << format(Encoding::ShiftJis, false, LineBreak::Lf);
    QTest::addRow("ASCII with CR")
        << "one\rtwo\r"_ba << format(Encoding::ShiftJis, false, LineBreak::Cr);
    QTest::addRow("ASCII without a break") << "word"_ba << shiftJisCrLf;
    // The first break decides, even though CR LF is the more frequent one here.
    QTest::addRow("first break LF, then CR LF")
        << "a\nb\r\nc\r\n"_ba << format(Encoding::ShiftJis, false, LineBreak::Lf);
    // The length is given because the constructor would otherwise stop at the first NUL. The
    // literal is split after \x7f because "E" is a hex digit and would be taken into the escape.
    QTest::addRow("binary with NUL")
        << QByteArray("\x7f"
                      "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0\x01\0\0\0",
                      24)
               .repeated(50)
        << shiftJisCrLf;

    // With no break to find, the encoding's usual one is expected: CR LF for Shift_JIS, LF for the
    // others. The rows without a break further down follow the same rule.
    QTest::addRow("only a UTF-8 mark")
        << "\xEF\xBB\xBF"_ba << format(Encoding::Utf8, true, LineBreak::Lf);
    QTest::addRow("only a UTF-16LE mark")
        << "\xFF\xFE"_ba << format(Encoding::Utf16LE, true, LineBreak::Lf);
    QTest::addRow("only a UTF-16BE mark")
        << "\xFE\xFF"_ba << format(Encoding::Utf16BE, true, LineBreak::Lf);
    QTest::addRow("UTF-8 with a mark")
        << "\xEF\xBB\xBF"_ba + crLfText.toUtf8() << format(Encoding::Utf8, true, LineBreak::CrLf);
    QTest::addRow("UTF-8 of ASCII with a mark")
        << "\xEF\xBB\xBFone\rtwo"_ba << format(Encoding::Utf8, true, LineBreak::Cr);
    for (const Encoding byteOrder : {Encoding::Utf16LE, Encoding::Utf16BE}) {
        const QByteArray mark = byteOrder == Encoding::Utf16LE ? "\xFF\xFE"_ba : "\xFE\xFF"_ba;
        const QString name = FileFormats::nameOf(byteOrder);
        QTest::addRow("%s with a mark, CR LF", qPrintable(name))
            << mark + utf16(crLfText, byteOrder) << format(byteOrder, true, LineBreak::CrLf);
        QTest::addRow("%s with a mark, CR", qPrintable(name))
            << mark + utf16(u"一\r二"_s, byteOrder) << format(byteOrder, true, LineBreak::Cr);
        QTest::addRow("%s without a mark, mostly ASCII", qPrintable(name))
            << utf16(mostlyAsciiText(u"\n"_s), byteOrder)
            << format(byteOrder, false, LineBreak::Lf);
    }

    QTest::addRow("ISO-2022-JP, short")
        << iso2022Jp(shortText) << format(Encoding::Iso2022Jp, false, LineBreak::CrLf);
    QTest::addRow("ISO-2022-JP, long")
        << iso2022Jp(lfText) << format(Encoding::Iso2022Jp, false, LineBreak::Lf);
    // The half-width katakana line in JIS X 0201's katakana set, written by hand: the
    // system's ISO-2022-JP has no such set.
    QTest::addRow("ISO-2022-JP, half-width katakana")
        << "\x1b(IC=D1O= D1C=\x1b(B"_ba << format(Encoding::Iso2022Jp, false, LineBreak::Lf);
    // One escape that opens no known set does not undo the evidence of the good ones before it.
    QTest::addRow("ISO-2022-JP with a broken escape")
        << iso2022Jp(shortText) + "\x1b$Zbroken\x1b(\n"_ba
        << format(Encoding::Iso2022Jp, false, LineBreak::CrLf);
    // The ESC ( B here is well formed but only returns to ASCII, so it is not enough to call the
    // text ISO-2022-JP.
    QTest::addRow("only a broken escape") << "abc\x1b$Zdef\x1b(B\r\n"_ba << shiftJisCrLf;
    // A4 A2 is あ in EUC-JP. Bytes with the high bit set rule out a seven-bit encoding, however
    // many good escapes come before them.
    QTest::addRow("ISO-2022-JP's escapes beside EUC-JP")
        << iso2022Jp(shortText) + "\xA4\xA2"_ba << format(Encoding::EucJp, false, LineBreak::CrLf);

    QTest::addRow("UTF-8, short") << shortText.toUtf8()
                                  << format(Encoding::Utf8, false, LineBreak::CrLf);
    QTest::addRow("UTF-8, long") << lfText.toUtf8() << format(Encoding::Utf8, false, LineBreak::Lf);
    QTest::addRow("UTF-8, one kana")
        << u"あ"_s.toUtf8() << format(Encoding::Utf8, false, LineBreak::Lf);
    QTest::addRow("UTF-8, two kanji")
        << u"漢字"_s.toUtf8() << format(Encoding::Utf8, false, LineBreak::Lf);
    // Their bytes read in Shift_JIS as a kanji, a hiragana and two half-width katakana.
    QTest::addRow("UTF-8, two kanji of the second level")
        << u"憂鬱"_s.toUtf8() << format(Encoding::Utf8, false, LineBreak::Lf);
    QTest::addRow("UTF-8, half-width katakana")
        << halfWidthLine.toUtf8() << format(Encoding::Utf8, false, LineBreak::Lf);
    QTest::addRow("UTF-8, Latin words")
        << u"café au lait, naïve\n"_s.toUtf8() << format(Encoding::Utf8, false, LineBreak::Lf);
    QTest::addRow("UTF-8, Cyrillic words")
        << u"Привет, мир\n"_s.toUtf8() << format(Encoding::Utf8, false, LineBreak::Lf);
    // Eight of the nine bytes remain. A character left unfinished at the very end must not count
    // against UTF-8.
    QTest::addRow("UTF-8 cut short inside its last character")
        << u"日本語"_s.toUtf8().chopped(1) << format(Encoding::Utf8, false, LineBreak::Lf);
    QByteArray fewBadBytes = lfText.toUtf8();
    // The places are byte offsets chosen without regard to characters, so an insertion may also
    // cut a character in two.
    fewBadBytes.insert(fewBadBytes.size() / 3, '\xFF');
    fewBadBytes.insert(fewBadBytes.size() / 2, "\x80\n");
    QTest::addRow("UTF-8 with a few bad bytes")
        << fewBadBytes << format(Encoding::Utf8, false, LineBreak::Lf);
    QByteArray badByteOnEachLine = lfText.toUtf8();
    // This puts one 0xFF in each of 200 lines. That is too many to pass as damage, and the answer
    // falls back to Shift_JIS.
    badByteOnEachLine.replace("\n", "\xFF\n");
    QTest::addRow("UTF-8 with a bad byte on each line")
        << badByteOnEachLine << format(Encoding::ShiftJis, false, LineBreak::Lf);

    QTest::addRow("Shift_JIS, short") << shiftJis(shortText) << shiftJisCrLf;
    QTest::addRow("Shift_JIS, long") << shiftJis(crLfText) << shiftJisCrLf;
    QTest::addRow("Shift_JIS, two kanji") << shiftJis(u"漢字"_s) << shiftJisCrLf;
    QTest::addRow("Shift_JIS, two other kanji") << shiftJis(u"日本"_s) << shiftJisCrLf;
    QTest::addRow("Shift_JIS, a half-width katakana line")
        << shiftJis(halfWidthLine) << shiftJisCrLf;
    QTest::addRow("Shift_JIS, half-width katakana lines")
        << shiftJis(QString(halfWidthLine + u"\r\n"_s).repeated(100)) << shiftJisCrLf;
    QTest::addRow("Shift_JIS, half-width katakana and punctuation")
        << shiftJis(u"｢ﾃｽﾄ｣､ｱｲｳ｡"_s) << shiftJisCrLf;
    QTest::addRow("Shift_JIS, short with LF") << shiftJis(u"日本語のテキストです。\n"_s)
                                              << format(Encoding::ShiftJis, false, LineBreak::Lf);

    QTest::addRow("EUC-JP, short")
        << eucJp(shortText) << format(Encoding::EucJp, false, LineBreak::CrLf);
    QTest::addRow("EUC-JP, long") << eucJp(lfText) << format(Encoding::EucJp, false, LineBreak::Lf);
    QByteArray eucJpWithBadBytes = eucJp(lfText);
    // Each byte goes in right after a line break, so no two-byte character is split and the only
    // damage is the 0x80 itself.
    for (const qsizetype at : {100, 5000, 9000})
        eucJpWithBadBytes.insert(eucJpWithBadBytes.indexOf('\n', at) + 1, '\x80');
    QTest::addRow("EUC-JP with a few bad bytes")
        << eucJpWithBadBytes << format(Encoding::EucJp, false, LineBreak::Lf);
    QTest::addRow("EUC-JP, kanji and full-width digits without kana")
        << eucJp(u"名前：山田太郎　年齢：３０歳"_s)
        << format(Encoding::EucJp, false, LineBreak::Lf);
    QTest::addRow("EUC-JP, two kanji")
        << eucJp(u"漢字"_s) << format(Encoding::EucJp, false, LineBreak::Lf);
    QTest::addRow("EUC-JP, two other kanji")
        << eucJp(u"日本"_s) << format(Encoding::EucJp, false, LineBreak::Lf);

    // 2 MB of ASCII lines and then 8,000 characters of Japanese lines: the samples reach
    // the end of the source and find them.
    const QByteArray ascii = "An ASCII line of a long log.\n"_ba.repeated(2'000'000 / 29);
    const QString japanese = longText(u"\n"_s).left(8000);
    QTest::addRow("Shift_JIS after 2 MB of ASCII")
        << ascii + shiftJis(japanese) << format(Encoding::ShiftJis, false, LineBreak::Lf);
    QTest::addRow("EUC-JP after 2 MB of ASCII")
        << ascii + eucJp(japanese) << format(Encoding::EucJp, false, LineBreak::Lf);
    QTest::addRow("UTF-8 after 2 MB of ASCII")
        << ascii + japanese.toUtf8() << format(Encoding::Utf8, false, LineBreak::Lf);
    QTest::addRow("ISO-2022-JP after 2 MB of ASCII")
        << ascii + iso2022Jp(japanese) << format(Encoding::Iso2022Jp, false, LineBreak::Lf);
}

void tst_Detection::detect()
{
    QFETCH(QByteArray, bytes);
    // Within the test this variable hides the helper function format().
    QFETCH(FileFormat, format);
    QCOMPARE(Detection::detect(MemoryBytes(bytes)), format);
}

void tst_Detection::detectBesidesUtf8_data()
{
    addBytesAndFormatColumns();
    const QString text = longText(u"\n"_s);
    QTest::addRow("UTF-8") << text.toUtf8() << format(Encoding::ShiftJis, false, LineBreak::Lf);
    // The UTF-8 mark carries no weight here, and the expected format has no mark either. A UTF-16
    // mark is still obeyed, as a row below shows.
    QTest::addRow("UTF-8 with a mark")
        << "\xEF\xBB\xBF"_ba + text.toUtf8() << format(Encoding::ShiftJis, false, LineBreak::Lf);
    QTest::addRow("EUC-JP") << eucJp(text) << format(Encoding::EucJp, false, LineBreak::Lf);
    QTest::addRow("Shift_JIS") << shiftJis(text)
                               << format(Encoding::ShiftJis, false, LineBreak::Lf);
    QTest::addRow("ISO-2022-JP") << iso2022Jp(text)
                                 << format(Encoding::Iso2022Jp, false, LineBreak::Lf);
    QTest::addRow("UTF-16LE with a mark") << "\xFF\xFE"_ba + utf16(text, Encoding::Utf16LE)
                                          << format(Encoding::Utf16LE, true, LineBreak::Lf);
    QTest::addRow("empty") << QByteArray() << shiftJisCrLf;
    // Judged on the whole: EUC-JP that a few samples of ASCII would not see.
    QByteArray asciiThenEucJp(3'000'000, 'a');
    // The first break comes after 3 MB and CR LF is still expected, although EUC-JP's usual break
    // is LF. So here the break is looked for far beyond the 256 KiB that detect() searches.
    asciiThenEucJp +=
        "\r\n"_ba + eucJp(u"日本語のテキスト"_s) + "\r\n"_ba + QByteArray(3'000'000, 'b');
    QTest::addRow("EUC-JP in the middle of 6 MB of ASCII")
        << asciiThenEucJp << format(Encoding::EucJp, false, LineBreak::CrLf);
}

void tst_Detection::detectBesidesUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(FileFormat, format);
    QCOMPARE(Detection::detectBesidesUtf8(MemoryBytes(bytes)), format);
}

void tst_Detection::readsOnlySamplesOfALongSource()
{
    // The line is 23 bytes long and the source 1 GiB, so a sample taken at a round offset can
    // start in the middle of a character and still has to be recognised as EUC-JP.
    const RepeatedLine source(eucJp(u"日本語のテキストです。\n"_s), qint64(1) << 30);
    QCOMPARE(Detection::detect(source), format(Encoding::EucJp, false, LineBreak::Lf));
    // 512 KiB is 1/2048 of the source. The limit keeps detection from growing with the size of the
    // file.
    QCOMPARE_LE(source.bytesRead(), 512 * 1024);
}

// A first line of about each length that may end a piece read at once: the CR of its CR LF
// is the last byte of a piece or the first of the next. The first break is looked for in
// the first 256 KiB; past it, detect() gives the encoding's usual break, LF in UTF-8.
void tst_Detection::lineBreakAcrossTheEndsOfWhatIsRead_data()
{
    QTest::addColumn<qsizetype>("firstLineLength");
    QTest::addColumn<LineBreak>("detected");
    for (const qsizetype power : {8 * 1024, 16 * 1024, 32 * 1024, 64 * 1024, 256 * 1024}) {
        // The CR is at index length and the LF right after it. For a piece of 8,192 bytes, 8,190
        // keeps both inside, 8,191 leaves the LF to the next piece, and 8,192 puts both there.
        for (const qsizetype length : {power - 2, power - 1, power}) {
            // Only 262,144 falls outside the search. At 262,143 the CR is the last byte searched
            // and the LF lies beyond it, yet CR LF is expected: the byte after the limit has to be
            // looked at before the CR is judged alone.
            const bool searched = length < 256 * 1024;
            QTest::addRow("%lld", qlonglong(length))
                << length << (searched ? LineBreak::CrLf : LineBreak::Lf);
        }
    }
}

void tst_Detection::lineBreakAcrossTheEndsOfWhatIsRead()
{
    QFETCH(qsizetype, firstLineLength);
    QFETCH(LineBreak, detected);
    const QByteArray firstLine = QByteArray(firstLineLength, 'x') + "\r"_ba;
    // The line takes 34 bytes in UTF-8: eleven characters of three bytes and the LF. About 2 MB of
    // it makes the source long enough to be sampled.
    const QByteArray bytes =
        firstLine + "\n"_ba + u"日本語のテキストです。\n"_s.toUtf8().repeated(2'000'000 / 34);
    QCOMPARE(Detection::detect(MemoryBytes(bytes)), format(Encoding::Utf8, false, detected));
    // CR LF is expected for every length, including the one past the reach of detect().
    QCOMPARE(Detection::detectBesidesUtf8(MemoryBytes(bytes)).lineBreak, LineBreak::CrLf);
    // The first line alone ends in CR with nothing after it. That must count as a CR break,
    // without waiting for an LF or reading past the end. The rest is ASCII, hence Shift_JIS.
    if (detected == LineBreak::CrLf) {
        QCOMPARE(Detection::detect(MemoryBytes(firstLine)),
                 format(Encoding::ShiftJis, false, LineBreak::Cr));
    }
}

void tst_Detection::randomBytesAreShiftJis()
{
    for (const quint32 seed : {1u, 2u, 3u, 4u, 5u}) {
        QRandomGenerator random(seed);
        // The array may start uninitialised because the loop below fills every byte before it is
        // read.
        QByteArray bytes(64 * 1024, Qt::Uninitialized);
        for (char& byte : bytes)
            byte = char(random.bounded(256));
        // Random bytes soon break the rules of UTF-8 and EUC-JP, so the expected answer is the
        // fallback. Five seeds make it less likely that one lucky sequence hides a wrong guess.
        QCOMPARE(Detection::detect(MemoryBytes(bytes)).encoding, Encoding::ShiftJis);
        QCOMPARE(Detection::detectBesidesUtf8(MemoryBytes(bytes)).encoding, Encoding::ShiftJis);
    }
}

void tst_Detection::readErrorsPropagate()
{
    // The error has to reach the caller; a format guessed from bytes that were never read would
    // look like a real answer.
    QVERIFY_THROWS_EXCEPTION(ByteSource::ReadError, Detection::detect(FailingSource()));
    QVERIFY_THROWS_EXCEPTION(ByteSource::ReadError, Detection::detectBesidesUtf8(FailingSource()));
}

QTEST_APPLESS_MAIN(tst_Detection)
#include "tst_Detection.moc"
