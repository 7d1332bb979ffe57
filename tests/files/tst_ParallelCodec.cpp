// The parallel decoding against the one-thread one: the same text and the same line
// positions, however the input is cut into pieces and chunks; the text decoded in pieces
// encodes back to the bytes.
#include "files/Codec.h"
#include "files/FileContents.h"
#include "files/ParallelCodec.h"
#include "tests/support/DecodedText.h"
#include "tests/support/Encodings.h"
#include "textview/LineBreaks.h"
#include "textview/TextBuffer.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Bytes that start pairs, end them, break lines and stand alone, so that random input puts
// lead bytes and CRs right before the line feeds the pieces are cut after.
constexpr QByteArrayView kAlphabet = "\x81\x82\x87\xE0\xEE\xFA\xFC\x40\x5C\x7F\x9F\xA0\xB1\xFD"
                                     "\r\n\r\n\nA ";

// The text as the one-thread path loads it: decoded whole, then given CR LF breaks.
QString oneThreadText(const QByteArray& bytes)
{
    return LineBreaks::toCrLf(Codec::decode(Encoding::ShiftJis, bytes));
}

std::vector<TextBlocks::Piece> preparedPieces(std::vector<ParallelCodec::LinePiece> decoded,
                                              qsizetype blockSize)
{
    std::vector<TextBlocks::Piece> pieces;
    for (ParallelCodec::LinePiece& piece : decoded)
        pieces.emplace_back(std::move(piece.text), piece.breakEnds, blockSize);
    return pieces;
}

void compareBuffers(const TextBuffer& parallel, const TextBuffer& oneThread)
{
    QCOMPARE(parallel.text(), oneThread.text());
    QCOMPARE(parallel.lineCount(), oneThread.lineCount());
    for (qsizetype line = 0; line < oneThread.lineCount(); ++line)
        QCOMPARE(parallel.lineStart(line), oneThread.lineStart(line));
    for (qsizetype position = 0; position <= oneThread.size(); ++position)
        QCOMPARE(parallel.lineOf(position), oneThread.lineOf(position));
}

// Loads bytes both ways into buffers of tiny blocks and compares them.
void compareLoads(const QByteArray& bytes, qint64 pieces, qint64 minimumPiece)
{
    constexpr qsizetype blockSize = 4;
    const MemoryBytes source(bytes);
    TextBuffer parallel(blockSize);
    parallel.load(preparedPieces(
        ParallelCodec::decodeLinesInPieces(source, FileFormat{}, {pieces, minimumPiece}).pieces,
        blockSize));
    TextBuffer oneThread(blockSize);
    oneThread.load(oneThreadText(bytes));
    compareBuffers(parallel, oneThread);
}

// Bytes of every encoding's codes and breaks: escapes, lead bytes, surrogate halves, line
// feeds at odd and even offsets.
constexpr QByteArrayView kAllEncodingsAlphabet = "\x1b($B\x81\x8e\x8f\xa4\xe3\x82\xd8\xdc"
                                                 "\x00\x00\x00\r\n\r\n\nA";

} // namespace

class tst_ParallelCodec : public QObject {
    Q_OBJECT
private slots:
    void piecesEndInLineFeeds_data();
    void piecesEndInLineFeeds();
    void cutsKeepCharactersAndBreaks_data();
    void cutsKeepCharactersAndBreaks();
    void randomBytesLoadAsOnOneThread();
    void chunksKeepPairsAndBreaks_data();
    void chunksKeepPairsAndBreaks();
    void loneBreaksTakeTwoCharactersEach_data();
    void loneBreaksTakeTwoCharactersEach();
    void everyEncodingDecodesAndEncodesAsOnOneThread_data();
    void everyEncodingDecodesAndEncodesAsOnOneThread();
    void utf16PiecesEndInLineFeedUnits_data();
    void utf16PiecesEndInLineFeedUnits();
    void byteOrderMarkIsSkipped();
    void fileChangedWhileReadIsNoticed();
    void fileCutShortWhileReadFailsTheRead();
};

void tst_ParallelCodec::piecesEndInLineFeeds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("pieces");
    QTest::addColumn<QList<qint64>>("ends");

    QTest::newRow("empty") << QByteArray() << qint64(4) << QList<qint64>{0};
    QTest::newRow("one line") << "abcdefgh"_ba << qint64(4) << QList<qint64>{8};
    QTest::newRow("a line each") << "ab\ncd\nef\ngh"_ba << qint64(4) << QList<qint64>{3, 6, 9, 11};
    QTest::newRow("long line takes two cuts")
        << "abcdefg\nh\n"_ba << qint64(4) << QList<qint64>{8, 10};
    QTest::newRow("file ends in the line feed") << "abc\n"_ba << qint64(2) << QList<qint64>{4};
    QTest::newRow("one thread") << "ab\ncd\n"_ba << qint64(1) << QList<qint64>{6};
}

void tst_ParallelCodec::piecesEndInLineFeeds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, pieces);
    QFETCH(QList<qint64>, ends);
    QList<qint64> found;
    qint64 start = 0;
    for (const ParallelCodec::Range range :
         ParallelCodec::pieceRanges(MemoryBytes(bytes), Encoding::ShiftJis, {pieces, 1})) {
        QCOMPARE(range.start, start);
        found.append(range.end);
        start = range.end;
    }
    QCOMPARE(found, ends);
}

void tst_ParallelCodec::cutsKeepCharactersAndBreaks_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("lead byte before the cut") << "\x81\n\x40\x81\n\x81"_ba;
    QTest::newRow("lead byte at the start of a piece") << "a\n\x81\x40\n\x82"_ba;
    QTest::newRow("CR LF at the cut") << "ab\r\ncd\r\nef"_ba;
    QTest::newRow("CR after the cut") << "ab\n\rcd\n\r"_ba;
    QTest::newRow("lone line feeds") << "\n\n\n\n"_ba;
    QTest::newRow("CR CR LF") << "\r\r\n\r\r\n"_ba;
    QTest::newRow("trail byte after the cut") << "\x81\n\x5C\n\xFC"_ba;
}

void tst_ParallelCodec::cutsKeepCharactersAndBreaks()
{
    QFETCH(QByteArray, bytes);
    for (qint64 pieces = 1; pieces <= 6; ++pieces)
        compareLoads(bytes, pieces, 1);
}

void tst_ParallelCodec::randomBytesLoadAsOnOneThread()
{
    QRandomGenerator random(13);
    for (int run = 0; run < 300; ++run) {
        const QByteArray bytes = Encodings::randomBytes(random, kAlphabet, random.bounded(80));
        compareLoads(bytes, 1 + random.bounded(8), 1 + random.bounded(6));
        if (QTest::currentTestFailed())
            qWarning() << "bytes" << bytes.toHex(' ');
        QVERIFY(!QTest::currentTestFailed());
    }
}

void tst_ParallelCodec::chunksKeepPairsAndBreaks_data()
{
    QTest::addColumn<QByteArray>("atChunkEnd");

    QTest::newRow("pair") << "\x93\xFA"_ba;
    QTest::newRow("CR LF") << "\r\n"_ba;
    QTest::newRow("lone lead, then CR") << "\x81\r"_ba;
}

// A piece is read in chunks of 256 KiB: the bytes put across the end of each chunk must
// decode as they do within one.
void tst_ParallelCodec::chunksKeepPairsAndBreaks()
{
    QFETCH(QByteArray, atChunkEnd);
    constexpr qsizetype chunk = 256 * 1024;
    QByteArray bytes(3 * chunk, 'a');
    for (qsizetype end = chunk; end < bytes.size(); end += chunk)
        bytes.replace(end - 1, atChunkEnd.size(), atChunkEnd);
    compareLoads(bytes, 1, 1);
}

void tst_ParallelCodec::loneBreaksTakeTwoCharactersEach_data()
{
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("LF") << "\n"_ba;
    QTest::newRow("CR") << "\r"_ba;
    QTest::newRow("a word and LF") << "word\n"_ba;
}

// A piece's text starts with room for a character a byte and grows as its lone breaks,
// each CR LF in the text, need more: over many chunks, on one thread and on several.
void tst_ParallelCodec::loneBreaksTakeTwoCharactersEach()
{
    QFETCH(QByteArray, line);
    const QByteArray bytes = line.repeated(3 * 256 * 1024 / line.size());
    for (qint64 pieces : {1, 3})
        compareLoads(bytes, pieces, 1);
}

void tst_ParallelCodec::everyEncodingDecodesAndEncodesAsOnOneThread_data()
{
    Encodings::addRows();
}

// The pieces put together are the text, breaks and marks of one piece, with the same
// settled format; and the text with its marks encodes to the bytes read.
void tst_ParallelCodec::everyEncodingDecodesAndEncodesAsOnOneThread()
{
    QFETCH(Encoding, encoding);
    QRandomGenerator random(uint(encoding) + 1);
    for (int run = 0; run < 500; ++run) {
        const QByteArray bytes =
            Encodings::randomBytes(random, kAllEncodingsAlphabet, random.bounded(80));
        const MemoryBytes source(bytes);
        const FileFormat format{encoding, false, LineBreak::CrLf};
        const ParallelCodec::Plan plan{1 + random.bounded(8), 1 + random.bounded(6)};
        const ParallelCodec::DecodedLines parallel =
            ParallelCodec::decodeLinesInPieces(source, format, plan);
        const ParallelCodec::DecodedLines oneThread =
            ParallelCodec::decodeLinesInPieces(source, format, {1, 1});
        const DecodedText pieces = DecodedText::of(parallel.pieces);
        const DecodedText whole = DecodedText::of(oneThread.pieces);
        QCOMPARE(pieces.text, whole.text);
        QCOMPARE(pieces.breakEnds, whole.breakEnds);
        QCOMPARE(pieces.marks, whole.marks);
        QCOMPARE(parallel.format, oneThread.format);

        const Codec::Encoded encoded =
            Codec::encode(encoding, whole.text, whole.marks, parallel.format.lineBreak);
        QCOMPARE(encoded.failedAt, -1);
        QCOMPARE(encoded.bytes.toHex(' '), bytes.toHex(' '));
        if (QTest::currentTestFailed())
            qWarning() << "bytes" << bytes.toHex(' ');
        QVERIFY(!QTest::currentTestFailed());
    }
}

void tst_ParallelCodec::utf16PiecesEndInLineFeedUnits_data()
{
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<QList<qint64>>("ends");

    QTest::newRow("LE") << Encoding::Utf16LE << "41000a0042000a004300"_ba
                        << QList<qint64>{4, 8, 10};
    QTest::newRow("LE, 0x0A as a high byte")
        << Encoding::Utf16LE << "0a0a41000a00"_ba << QList<qint64>{6};
    QTest::newRow("BE") << Encoding::Utf16BE << "0041000a0042000a"_ba << QList<qint64>{4, 8};
    QTest::newRow("BE, 0x0A at an odd offset of another unit")
        << Encoding::Utf16BE << "0a00000a0041"_ba << QList<qint64>{4, 6};
}

void tst_ParallelCodec::utf16PiecesEndInLineFeedUnits()
{
    QFETCH(Encoding, encoding);
    QFETCH(QByteArray, hex);
    QFETCH(QList<qint64>, ends);
    const QByteArray bytes = QByteArray::fromHex(hex);
    QList<qint64> found;
    for (const ParallelCodec::Range range :
         ParallelCodec::pieceRanges(MemoryBytes(bytes), encoding, {8, 1}))
        found.append(range.end);
    QCOMPARE(found, ends);
}

void tst_ParallelCodec::byteOrderMarkIsSkipped()
{
    const QByteArray bytes = "\xEF\xBB\xBF\xE6\x97\xA5\n"_ba;
    const FileFormat format{Encoding::Utf8, true, LineBreak::CrLf};
    const ParallelCodec::DecodedLines decoded =
        ParallelCodec::decodeLinesInPieces(MemoryBytes(bytes), format, {4, 1});
    const DecodedText text = DecodedText::of(decoded.pieces);
    QCOMPARE(text.text, u"日\r\n"_s);
    QCOMPARE(decoded.format, (FileFormat{Encoding::Utf8, true, LineBreak::Lf}));
}

void tst_ParallelCodec::fileChangedWhileReadIsNoticed()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write("first\n");
    file.flush();
    const FileContents contents(file.handle());
    QVERIFY(contents.unchanged());
    QTest::qSleep(10); // a later modification time on file systems that count coarsely
    file.write("second\n");
    file.flush();
    QVERIFY(!contents.unchanged());
}

void tst_ParallelCodec::fileCutShortWhileReadFailsTheRead()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write("some text\n");
    file.flush();
    const FileContents contents(file.handle());
    QVERIFY(file.resize(4));
    char bytes[10];
    try {
        contents.read(0, bytes, 10);
        QFAIL("read past the end");
    } catch (const ByteSource::ReadError& failure) {
        QCOMPARE(failure.number, 0);
    }
}

QTEST_GUILESS_MAIN(tst_ParallelCodec)
#include "tst_ParallelCodec.moc"
