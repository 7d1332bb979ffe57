// The save's encoding from a buffer's blocks on several threads against the one-thread
// encoder: the same bytes and the same first unencodable character in every encoding,
// however the text is cut into blocks and runs and however many threads take the runs.
#include "files/Codec.h"
#include "files/EncodingPipeline.h"
#include "files/OriginalForm.h"
#include "files/ParallelCodec.h"
#include "tests/support/DecodedText.h"
#include "tests/support/Encodings.h"
#include "tests/support/TextBuffers.h"

#include <QRandomGenerator>
#include <QTest>
#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace {

// Everything the encoders treat apart: kanji and kana of each set, characters of code page
// 932's duplicate codes, Roman and ASCII, a pair, lone halves, markers of lead and trail
// bytes and of an escape, and every kind of break.
const QString& characterAlphabet()
{
    static const QString alphabet = u"日あｱ①ⅰ纊¥‾€a\\~\r\n"_s + u"\r\n\r\n"_s + u"😀"_s +
                                    QChar(0xD83D) + QChar(0xDE00) + Encodings::marker(0x81) +
                                    Encodings::marker(0x8F) + Encodings::marker(0xA4) +
                                    Encodings::marker(0xE3) + Encodings::marker(0xC3) +
                                    Encodings::marker(0x1B) + Encodings::marker(0x80);
    return alphabet;
}

// Bytes that decode in every encoding to codes, escapes, pairs, markers and breaks.
constexpr QByteArrayView kByteAlphabet = "\x1b$B\x1b(B\x1b(J\x1b(I\x81\x40\x87\x90\x8e\x8f"
                                         "\xa4\xa2\xe3\x81\x82\xef\xbb\xbf\xd8\x3d\xde\x00"
                                         "\xdc\x00\r\n\r\n\nA";

// Values a text's marks may hold: breaks of each kind, a kept code, an escape.
constexpr std::array<quint32, 5> kMarkValues{
    OriginalForm::withBreak(0, LineBreak::Lf), OriginalForm::withBreak(0, LineBreak::Cr),
    OriginalForm::withCode(0, 0x8790), OriginalForm::withCode(0, 0xADA1),
    OriginalForm::withEscape(0, 3)};

EncodingPipeline::Plan randomPlan(QRandomGenerator& random)
{
    return {1 + random.bounded(6), 1 + random.bounded(9)};
}

// Bytes decoded on one thread, as a file is read for a text view.
ParallelCodec::DecodedLines decodedOnOneThread(Encoding encoding, const QByteArray& bytes)
{
    return ParallelCodec::decodeLinesInPieces(MemoryBytes(bytes),
                                              FileFormat{encoding, false, LineBreak::CrLf}, {1, 1});
}

} // namespace

class tst_EncodingPipeline : public QObject {
    Q_OBJECT
private slots:
    void decodedBytesComeBack_data() { Encodings::addRows(); }
    void decodedBytesComeBack();
    void anyTextEncodesAsOnOneThread_data() { Encodings::addRows(); }
    void anyTextEncodesAsOnOneThread();
    void firstUnencodableCharacterIsNamed_data();
    void firstUnencodableCharacterIsNamed();
    void byteOrderMarkComesFirst();
    void writeErrorEndsTheEncoding();
};

// A file's bytes decoded, in a buffer of small blocks, encode in runs back to the very bytes.
void tst_EncodingPipeline::decodedBytesComeBack()
{
    QFETCH(Encoding, encoding);
    QRandomGenerator random(uint(encoding) + 31);
    for (int run = 0; run < 400; ++run) {
        const QByteArray bytes = Encodings::randomBytes(random, kByteAlphabet, random.bounded(90));
        const ParallelCodec::DecodedLines decoded = decodedOnOneThread(encoding, bytes);
        const DecodedText whole = DecodedText::of(decoded.pieces);
        const auto text = TextBuffers::of(whole.text, whole.marks, 4 + random.bounded(9));
        const SavedBytes written = SavedBytes::of(*text, decoded.format, randomPlan(random));
        QCOMPARE(written.outcome.failedAt, -1);
        QCOMPARE(written.bytes.toHex(' '), bytes.toHex(' '));
        if (QTest::currentTestFailed())
            qWarning() << "bytes" << bytes.toHex(' ');
        QVERIFY(!QTest::currentTestFailed());
    }
}

// Any text, with marks of every kind, gives the bytes the whole text gives on one thread, or
// fails at the same character.
void tst_EncodingPipeline::anyTextEncodesAsOnOneThread()
{
    QFETCH(Encoding, encoding);
    const QString& alphabet = characterAlphabet();
    QRandomGenerator random(uint(encoding) + 17);
    for (int run = 0; run < 600; ++run) {
        QString text;
        for (int i = random.bounded(60); i > 0; --i)
            text += alphabet[random.bounded(alphabet.size())];
        TextMarks marks;
        for (qsizetype position = 0; position <= text.size(); ++position) {
            if (random.bounded(6) == 0)
                marks.push_back({position, kMarkValues[random.bounded(int(kMarkValues.size()))]});
        }
        const FileFormat format{encoding, false, LineBreak(random.bounded(3))};
        const Codec::Encoded oneThread = Codec::encode(encoding, text, marks, format.lineBreak);
        const auto buffer = TextBuffers::of(text, marks, 4 + random.bounded(9));
        const SavedBytes written = SavedBytes::of(*buffer, format, randomPlan(random));
        QCOMPARE(written.outcome.failedAt, oneThread.failedAt);
        if (oneThread.ok())
            QCOMPARE(written.bytes.toHex(' '), oneThread.bytes.toHex(' '));
        if (QTest::currentTestFailed())
            qWarning() << "text" << text.toUcs4();
        QVERIFY(!QTest::currentTestFailed());
    }
}

void tst_EncodingPipeline::firstUnencodableCharacterIsNamed_data()
{
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("failedAt");

    const QString filler(40, u'x');
    QTest::newRow("in the last run") << Encoding::ShiftJis << filler + u"€"_s << qsizetype(40);
    QTest::newRow("in two runs") << Encoding::ShiftJis << u"a€"_s + filler + u"€"_s << qsizetype(1);
    QTest::newRow("a lone lead byte before a kanji that completes it")
        << Encoding::ShiftJis << filler + Encodings::marker(0x81) + u"日"_s << qsizetype(40);
    // The marker makes a kana with the bytes after it: that comes before the character that
    // EUC-JP cannot hold at all, far behind it.
    QTest::newRow("a marker that joins, before an unencodable character")
        << Encoding::EucJp << Encodings::marker(0xA4) + u"あ"_s + filler + u"①"_s << qsizetype(0);
    QTest::newRow("ISO-2022-JP, after a change of set")
        << Encoding::Iso2022Jp << u"漢字"_s + filler + u"①"_s << qsizetype(42);
}

void tst_EncodingPipeline::firstUnencodableCharacterIsNamed()
{
    QFETCH(Encoding, encoding);
    QFETCH(QString, text);
    QFETCH(qsizetype, failedAt);
    QCOMPARE(Codec::encode(encoding, text, {}, LineBreak::CrLf).failedAt, failedAt);
    const FileFormat format{encoding, false, LineBreak::CrLf};
    for (int runSize = 1; runSize <= 8; ++runSize) {
        const auto buffer = TextBuffers::of(text, {}, 4);
        const SavedBytes written = SavedBytes::of(*buffer, format, {4, runSize});
        QCOMPARE(written.outcome.failedAt, failedAt);
    }
}

void tst_EncodingPipeline::byteOrderMarkComesFirst()
{
    const auto buffer = TextBuffers::of(u"日\r\n"_s);
    const SavedBytes written =
        SavedBytes::of(*buffer, {Encoding::Utf8, true, LineBreak::Lf}, EncodingPipeline::Plan{});
    QCOMPARE(written.bytes, "\xEF\xBB\xBF\xE6\x97\xA5\n"_ba);
}

// The first error of a write ends the encoding: no run is handed on after it.
void tst_EncodingPipeline::writeErrorEndsTheEncoding()
{
    const auto buffer = TextBuffers::of(QString(1000, u'a'), {}, 16);
    int puts = 0;
    const EncodingPipeline::Outcome outcome = EncodingPipeline::encode(
        *buffer, FileFormat{}, [&puts](QByteArrayView) { return ++puts == 3 ? ENOSPC : 0; },
        {4, 10});
    QCOMPARE(outcome.error, ENOSPC);
    QCOMPARE(outcome.failedAt, -1);
    QCOMPARE(puts, 3);
}

QTEST_APPLESS_MAIN(tst_EncodingPipeline)
#include "tst_EncodingPipeline.moc"
