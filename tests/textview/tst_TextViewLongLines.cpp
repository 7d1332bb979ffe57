/*
 * Exercises a text view on lines long enough to be split into several pieces, driving it by keys,
 * mouse, wheel and scroll bar as a user would. Each test builds its own view and fills it through
 * the shared steps. Several then ask where the first piece ends and act within a few characters of
 * that border, where caret moves, clicks and selections could go astray. Results are read back
 * from the caret, the buffer, the clipboard and the caret's rectangle in the viewport.
 */
#include "tests/support/TextViewSteps.h"
#include "textview/LinePieces.h"
#include "textview/TextView.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

// Text lengths below are multiples of this, so the tests still cross borders if the piece length
// changes.
constexpr qsizetype pieceLength = LinePiece::pieceLength;

// Where the first piece of the view's first line ends.
qsizetype firstCut(const TextView& view)
{
    // The end serves as a position in the whole text too, because the first line starts at
    // position 0.
    const LinePiece first = LinePiece::at(view.buffer(), 0, 0);
    return first.end;
}

bool onScreen(const TextView& view, qsizetype position)
{
    // The whole caret rectangle must fit: a caret cut off by an edge of the viewport, or a null
    // rectangle, counts as not on screen.
    return view.viewport()->rect().contains(view.cursorRect(position));
}

} // namespace

class tst_TextViewLongLines : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row given there.
    void caretKeysCrossPieceBorders_data();
    void caretKeysCrossPieceBorders();
    void rowsWrapWithinTheWidthAcrossPieces();
    void mousePlacesTheCaretAroundABorder();
    void selectionAndCopySpanPieces();
    void endOfAHugeLineIsReachedAndEdited();
    void wheelAndScrollBarMoveByRowsThroughALine();
    void badTextsShowAndEdit_data();
    void badTextsShowAndEdit();
};

void tst_TextViewLongLines::caretKeysCrossPieceBorders_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("fromCut"); // where the caret starts, from the first cut
    QTest::addColumn<int>("expectedFromCut");
    QTest::newRow("Right over the border") << u"word "_s << QKeySequence(u"Right"_s) << -1 << 0;
    QTest::newRow("Left over the border") << u"word "_s << QKeySequence(u"Left"_s) << 0 << -1;
    QTest::newRow("Backspace at the border")
        << u"word "_s << QKeySequence(u"Backspace"_s) << 0 << -1;
    // An emoji takes two UTF-16 units, so one key must move the caret by two: from cut - 2
    // straight to cut, never to cut - 1 inside the pair.
    QTest::newRow("Right over a pair at the border")
        << u"😀"_s << QKeySequence(u"Right"_s) << -2 << 0;
    QTest::newRow("Left over a pair at the border") << u"😀"_s << QKeySequence(u"Left"_s) << 0 << -2;
}

void tst_TextViewLongLines::caretKeysCrossPieceBorders()
{
    QFETCH(QString, unit);
    QFETCH(QKeySequence, keys);
    QFETCH(int, fromCut);
    QFETCH(int, expectedFromCut);
    TextView view;
    prepare(view, repeated(unit, 4 * pieceLength), 0);
    // Measured before the key is pressed, since Backspace changes the text and the expected caret
    // is counted from the old border.
    const qsizetype cut = firstCut(view);
    view.setSelection(cut + fromCut, cut + fromCut);
    press(view, keys);
    QCOMPARE(view.caret(), cut + expectedFromCut);
    QVERIFY(onScreen(view, view.caret()));
}

// Down walks every row of a long line in order, the rows never wider than the view, and a
// piece's border is a row's border; Up comes back the same way.
void tst_TextViewLongLines::rowsWrapWithinTheWidthAcrossPieces()
{
    TextView view;
    const QString line = repeated(u"lorem ipsum dolor sit amet "_s, 3 * pieceLength);
    prepare(view, line, 0);
    QList<qsizetype> rowStarts{0};
    for (;;) {
        // On the last row Down finds no row below, and Home brings the caret back to the start
        // already recorded, which ends the loop.
        press(view, QKeySequence(u"Down, Home"_s));
        if (view.caret() == rowStarts.back())
            break;
        QVERIFY(view.caret() > rowStarts.back());
        QVERIFY(onScreen(view, view.caret()));
        // A position where a row wraps could also be drawn at the end of the row above; a small
        // left edge proves the caret is at the start of the new row.
        QVERIFY(view.cursorRect(view.caret()).left() < 10);
        press(view, QKeySequence(u"End"_s));
        QVERIFY(view.cursorRect(view.caret()).right() <= view.viewport()->width());
        press(view, QKeySequence(u"Home"_s));
        rowStarts.append(view.caret());
    }
    // No row may run across a border, so the first cut must be among the row starts.
    QVERIFY(rowStarts.contains(firstCut(view)));
    QVERIFY(rowStarts.back() > line.size() - 100);
    // The caret already stands at the last recorded start, so the way back begins one before it:
    // with starts 0, 40 and 80, the first Up must give 40, the next 0.
    for (qsizetype row = rowStarts.size() - 2; row >= 0; --row) {
        press(view, QKeySequence(u"Up, Home"_s));
        QCOMPARE(view.caret(), rowStarts.at(row));
    }
}

void tst_TextViewLongLines::mousePlacesTheCaretAroundABorder()
{
    TextView view;
    prepare(view, repeated(u"lorem ipsum "_s, 4 * pieceLength), 0);
    const qsizetype cut = firstCut(view);
    // Brings the border into view, as the clicks below need caret rectangles that lie inside the
    // viewport.
    view.setSelection(cut, cut);
    for (qsizetype position = cut - 3; position <= cut + 3; ++position) {
        const QRect caret = view.cursorRect(position);
        QVERIFY(!caret.isEmpty());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, caret.center());
        QCOMPARE(view.caret(), position);
    }
}

void tst_TextViewLongLines::selectionAndCopySpanPieces()
{
    TextView view;
    const QString line = repeated(u"日本語のテキスト、"_s, 10 * pieceLength);
    prepare(view, line, 0);
    press(view, QKeySequence(u"Ctrl+A"_s));
    QCOMPARE(view.selectedText(), line);
    press(view, QKeySequence(u"Ctrl+C"_s));
    QCOMPARE(QApplication::clipboard()->text(), line);

    const qsizetype cut = firstCut(view);
    view.setSelection(cut - 2, cut - 2);
    // Four steps from cut - 2 end at cut + 2, so the selection takes two characters from each side
    // of the border.
    press(view, QKeySequence(u"Shift+Right, Shift+Right, Shift+Right, Shift+Right"_s));
    QCOMPARE(view.selectedText(), line.mid(cut - 2, 4));
}

// A line of several megabytes: its end is shown, typed at and taken back like any other.
void tst_TextViewLongLines::endOfAHugeLineIsReachedAndEdited()
{
    TextView view;
    const QString line = repeated(u"lorem ipsum "_s, 5'000'000);
    prepare(view, line + u"\r\nlast"_s, 0);
    // This is the end of the first line, just before its line break, so the typed character must
    // leave the second line as it was.
    view.setSelection(line.size(), line.size());
    QVERIFY(onScreen(view, line.size()));
    QTest::keyClicks(&view, u"!"_s);
    QCOMPARE(view.buffer().lineText(1), u"last"_s);
    QCOMPARE(view.buffer().mid(line.size() - 3, 4), u"um !"_s);
    QVERIFY(onScreen(view, view.caret()));
    press(view, QKeySequence(u"Ctrl+End"_s));
    QVERIFY(onScreen(view, view.buffer().size()));
    press(view, QKeySequence(u"Ctrl+Z"_s));
    // The 6 is the line break's two characters plus the four of "last": only the typed character
    // is gone.
    QCOMPARE(view.buffer().size(), line.size() + 6);
    press(view, QKeySequence(u"Ctrl+Home"_s));
    QVERIFY(onScreen(view, 0));
}

void tst_TextViewLongLines::wheelAndScrollBarMoveByRowsThroughALine()
{
    TextView view;
    const QString line = repeated(u"lorem ipsum "_s, 1'000'000);
    prepare(view, line, 0);
    QScrollBar* bar = view.verticalScrollBar();
    const int rowHeight = view.cursorRect(0).height();

    // A negative vertical angle delta of one wheel notch scrolls towards the end of the text.
    QWheelEvent down(QPointF(50, 50), view.viewport()->mapToGlobal(QPointF(50, 50)), {},
                     QPoint(0, -QWheelEvent::DefaultDeltasPerStep), Qt::NoButton, {},
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &down);
    QVERIFY(!onScreen(view, 0));
    const qsizetype top = view.positionAt(QPointF(5, 1));
    QVERIFY(top > 0);
    // The view must come to rest with a whole row at its top edge, not partway through one.
    QCOMPARE(view.cursorRect(top).top(), 0);
    QVERIFY(qsizetype(bar->value()) <= top);

    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // One step back reveals one row above, so the former top row now sits exactly one row height
    // down.
    QCOMPARE(view.cursorRect(top).top(), rowHeight);

    // Dragged to its end, the bar shows the line's last row at the bottom.
    bar->setValue(bar->maximum());
    const QRect last = view.cursorRect(line.size());
    QVERIFY(view.viewport()->rect().contains(last));
    // Less than two rows of space may remain below: with rows of 20 pixels in a view of 300, the
    // bottom must lie beyond 260.
    QVERIFY(last.bottom() > view.viewport()->height() - 2 * rowHeight);
    bar->setValue(bar->maximum() / 2);
    const qsizetype middle = view.positionAt(QPointF(5, 1));
    // The middle of the bar need only land in the middle third of the line, not at an exact
    // character.
    QVERIFY(middle > line.size() / 3 && middle < 2 * line.size() / 3);
}

void tst_TextViewLongLines::badTextsShowAndEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("only line breaks") << repeated(u"\r\n"_s, 200'000);
    // With no base letter to sit on, the marks may count as one enormous character under the usual
    // grapheme rules.
    QTest::newRow("only combining marks") << repeated(QString(QChar(0x0301)), 200'000);
    QTest::newRow("surrogate halves") << repeated(u"\xDC00\xD800"_s, 200'000);
    QTest::newRow("undecodable bytes") << repeated(QString(QChar(0xF781)), 200'000);
}

// Every key walks such a text without a freeze, and nothing typed or deleted is lost.
void tst_TextViewLongLines::badTextsShowAndEdit()
{
    QFETCH(QString, text);
    TextView view;
    prepare(view, text, 0);
    press(view, QKeySequence(u"Ctrl+End, PgUp, Up, Left, Home, Down, End"_s));
    QVERIFY(onScreen(view, view.caret()));
    const qsizetype caret = view.caret();
    QTest::keyClicks(&view, u"ok"_s);
    QCOMPARE(view.buffer().mid(caret, 2), u"ok"_s);
    QCOMPARE(view.buffer().size(), text.size() + 2);
    press(view, QKeySequence(u"Ctrl+A, Ctrl+C"_s));
    // A CR LF pair counts as one character in the clipboard's text, so one is taken off for each
    // pair; the texts without line breaks lose nothing.
    QCOMPARE(QApplication::clipboard()->text().size(), text.size() + 2 - text.count(u"\r\n"_s));
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_TextViewLongLines)
#include "tst_TextViewLongLines.moc"
