/*
 * Checks how LinePiece::at divides a long line into pieces. A line shorter than two piece lengths
 * stays whole; longer ones must be covered without gaps, and asking for any tested offset must
 * give the same piece as walking from the start. The last test looks at where the first cut falls.
 * Lengths are expressed through pieceLength, so the tests follow a change of that constant.
 */
#include "tests/support/TextViewSteps.h"
#include "textview/LinePieces.h"
#include "textview/TextBuffer.h"

#include <QTest>
#include <QTextBoundaryFinder>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype pieceLength = LinePiece::pieceLength;

// The pieces of line 0, walked from its start.
QList<LinePiece> piecesOf(const TextBuffer& buffer)
{
    QList<LinePiece> pieces{LinePiece::at(buffer, 0, 0)};
    // The end of one piece is the offset asked for next, so a cut must belong to the piece that
    // starts there; otherwise the walk would not move on.
    while (!pieces.back().last)
        pieces.append(LinePiece::at(buffer, 0, pieces.back().end));
    return pieces;
}

} // namespace

class tst_LinePieces : public QObject {
    Q_OBJECT
private slots:
    void shortLinesAreOnePiece();
    void piecesCoverTheLineAndAreFoundFromAnyOffset_data();
    void piecesCoverTheLineAndAreFoundFromAnyOffset();
    void cutsFollowTheLinesOwnBreaks();
};

void tst_LinePieces::shortLinesAreOnePiece()
{
    TextBuffer buffer;
    // One character less than two piece lengths is the longest line tested for staying whole.
    buffer.load(u"first\r\n"_s + repeated(u"x"_s, 2 * pieceLength - 1) + u"\r\n"_s);
    for (qsizetype line = 0; line < buffer.lineCount(); ++line) {
        const qsizetype length = buffer.lineEnd(line) - buffer.lineStart(line);
        // The offset is the line's end, which holds no character, yet it must still give the
        // piece.
        const LinePiece piece = LinePiece::at(buffer, line, length);
        QCOMPARE(piece.index, 0);
        QCOMPARE(piece.start, 0);
        QCOMPARE(piece.end, length);
        QVERIFY(piece.last);
    }
}

void tst_LinePieces::piecesCoverTheLineAndAreFoundFromAnyOffset_data()
{
    QTest::addColumn<QString>("line");
    const qsizetype length = 5 * pieceLength + 123;
    QTest::newRow("words") << repeated(u"lorem ipsum dolor "_s, length);
    QTest::newRow("no spaces") << repeated(u"abcdefghij"_s, length);
    QTest::newRow("Japanese") << repeated(u"日本語のテキストです。"_s, length);
    QTest::newRow("surrogate pairs") << repeated(u"😀"_s, length);
    // Marks without a letter between them form a single character to the user, so there is no good
    // place for a cut and one must be made all the same.
    QTest::newRow("combining marks only") << repeated(QString(QChar(0x0301)), length);
    QTest::newRow("a letter and its marks, pairs among them")
        << u"e"_s + repeated(u"\u0301\U0001D165"_s, length);
    // Each high half is followed by "x" and each low half by the next high one, so no two
    // neighbours form a pair.
    QTest::newRow("lone surrogate halves") << repeated(u"\xD800x\xDC00"_s, length);
}

// Each piece starts where the one before ends, none splits a surrogate pair, none is longer
// than two nominal pieces, and the piece found for any offset is the one that holds it.
void tst_LinePieces::piecesCoverTheLineAndAreFoundFromAnyOffset()
{
    QFETCH(QString, line);
    TextBuffer buffer;
    // The second line shows whether a piece runs on past the line break.
    buffer.load(line + u"\r\nnext"_s);
    const QList<LinePiece> pieces = piecesOf(buffer);
    QVERIFY(pieces.size() >= 4);
    QCOMPARE(pieces.back().end, line.size());
    qsizetype start = 0;
    for (const LinePiece& piece : pieces) {
        QCOMPARE(piece.start, start);
        QVERIFY(piece.end > piece.start);
        QVERIFY(piece.end - piece.start < 2 * pieceLength + pieceLength / 2);
        // The last piece ends at the line's length, where there is no character to read.
        if (!piece.last)
            QVERIFY(
                !(line.at(piece.end - 1).isHighSurrogate() && line.at(piece.end).isLowSurrogate()));
        start = piece.end;
    }
    for (const LinePiece& piece : pieces) {
        // The offsets next to both edges are the ones where a neighbouring piece would be found by
        // mistake. The index is compared as well, since it must not depend on how the piece was
        // reached.
        for (const qsizetype offset : {piece.start, piece.start + 1, piece.end - 1}) {
            const LinePiece found = LinePiece::at(buffer, 0, offset);
            QCOMPARE(found.index, piece.index);
            QCOMPARE(found.start, piece.start);
            QCOMPARE(found.end, piece.end);
        }
    }
    QCOMPARE(LinePiece::at(buffer, 0, line.size()).index, pieces.back().index);
}

// A cut falls where a row may break when the text offers one (after a space, between two
// ideographs), else between two characters as the user sees them.
void tst_LinePieces::cutsFollowTheLinesOwnBreaks()
{
    struct Case {
        QString line;
        QTextBoundaryFinder::BoundaryType boundary;
    };
    const qsizetype length = 3 * pieceLength;
    // The first two lines offer breaks for a row. The accented letters have no spaces, so there
    // only the boundary between a letter with its mark and the next is asked for.
    const QList<Case> cases = {
        {repeated(u"lorem ipsum "_s, length), QTextBoundaryFinder::Line},
        {repeated(u"日本語"_s, length), QTextBoundaryFinder::Line},
        {repeated(u"e\u0301"_s, length), QTextBoundaryFinder::Grapheme},
    };
    for (const Case& test : cases) {
        TextBuffer buffer;
        buffer.load(test.line);
        const LinePiece first = LinePiece::at(buffer, 0, 0);
        // Without a second piece, first.end would be the end of the line, which is a boundary in
        // any text and would prove nothing.
        QVERIFY(!first.last);
        QTextBoundaryFinder finder(test.boundary, test.line);
        finder.setPosition(first.end);
        QVERIFY2(finder.isAtBoundary(), qPrintable(test.line.left(12)));
        // Only the line of words starts with "l"; its cut must leave the space at the end of the
        // first piece, not at the start of the second.
        if (test.line.at(0) == u'l')
            QCOMPARE(test.line.at(first.end - 1), u' ');
    }
}

QTEST_APPLESS_MAIN(tst_LinePieces)
#include "tst_LinePieces.moc"
