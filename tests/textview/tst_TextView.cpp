/*
 * Drives a TextView with synthetic key, mouse, clipboard and input method events, then compares
 * its buffer, anchor, caret, selection and scroll bar with what is expected. Each test builds its
 * own view, gives it text and a caret through the shared steps, acts on it and reads the result
 * back. Positions count UTF-16 units, so a CR LF break and a surrogate pair take two each. Mouse
 * tests derive their points from cursorRect(), which makes them depend on laid out text. Work that
 * the view finishes after a paint or on its own is waited for with QTRY_VERIFY before anything
 * built on it is checked.
 */
#include "tests/support/TextViewSteps.h"
#include "textview/LinePieces.h"
#include "textview/TextView.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

QString numberedLines(int count)
{
    QStringList lines;
    for (int line = 0; line < count; ++line)
        lines.append(u"line %1"_s.arg(line));
    return lines.join(u"\r\n"_s);
}

} // namespace

class tst_TextView : public QObject {
    Q_OBJECT
private slots:
    void keysEditAndMove_data();
    void keysEditAndMove();
    void undoAndRedoKeys_data();
    void undoAndRedoKeys();
    void pasteTakesAnyLineBreakAndCopyGivesLf();
    void pastedLoneSurrogatesBecomeReplacementCharacters();
    void mouseSelects();
    void doubleClickSelectsARunOfJapanese();
    void tripleClickSelectsTheLineWithItsBreak_data();
    void tripleClickSelectsTheLineWithItsBreak();
    void doubleClickThenDragExtendsByWords();
    void clickInTheSelectionPlacesTheCaret();
    void selectionDraggedBelowTheViewScrollsOnItsOwn();
    void inputMethodComposesThenCommits();
    void composingOverASelectionReplacesIt();
    void composingInTheLastScreenfulMovesTheScrollRange();
    void caretStaysInViewOfALongText();
    void caretPlacedWhileHiddenIsInViewOnceShown();
    void scrollRangeEndsAtTheLastScreenfulOncePainted();
    void layoutsStayBoundedWhileScrollingAwayFromTheCaret();
    void wrappedLineIsWalkedRowByRow();
};

// In each row the keys are pressed first and the text is typed afterwards. Equal values for
// anchorAfter and caretAfter mean that no selection is left; different ones give its direction, as
// in 4 and 1 for a selection made leftwards.
void tst_TextView::keysEditAndMove_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("anchorAfter");
    QTest::addColumn<int>("caretAfter");
    // An empty sequence, for the row that only types.
    const QKeySequence none;
    QTest::newRow("typing") << u"ab"_s << 1 << none << u"xy"_s << u"axyb"_s << 3 << 3;
    // The break goes in at 1 as two units, which puts the caret at 3.
    QTest::newRow("Enter types CR LF")
        << u"ab"_s << 1 << QKeySequence(u"Return"_s) << QString() << u"a\r\nb"_s << 3 << 3;
    QTest::newRow("Shift+Enter types CR LF")
        << u"ab"_s << 1 << QKeySequence(u"Shift+Return"_s) << QString() << u"a\r\nb"_s << 3 << 3;
    QTest::newRow("Tab types a tab")
        << u"ab"_s << 1 << QKeySequence(u"Tab"_s) << QString() << u"a\tb"_s << 2 << 2;
    // The caret stands at 3, after both units of the break. Taking one unit would leave a stray CR
    // in the buffer; taking both joins the lines and leaves the caret at 1.
    QTest::newRow("Backspace takes a line break whole")
        << u"a\r\nb"_s << 3 << QKeySequence(u"Backspace"_s) << QString() << u"ab"_s << 1 << 1;
    QTest::newRow("Delete takes a line break whole")
        << u"a\r\nb"_s << 1 << QKeySequence(u"Del"_s) << QString() << u"ab"_s << 1 << 1;
    // The emoji fills positions 1 and 2, so one Backspace from 3 must go back to 1. Stopping at 2
    // would leave half a pair.
    QTest::newRow("Backspace takes a surrogate pair whole")
        << u"a😀"_s << 3 << QKeySequence(u"Backspace"_s) << QString() << u"a"_s << 1 << 1;
    // The word runs from 4 to 7. The space before it stays.
    QTest::newRow("Ctrl+Backspace takes a word")
        << u"one two"_s << 7 << QKeySequence(u"Ctrl+Backspace"_s) << QString() << u"one "_s << 4
        << 4;
    QTest::newRow("Right steps over a line break")
        << u"a\r\nb"_s << 1 << QKeySequence(u"Right"_s) << QString() << u"a\r\nb"_s << 3 << 3;
    QTest::newRow("Left steps over a line break")
        << u"a\r\nb"_s << 3 << QKeySequence(u"Left"_s) << QString() << u"a\r\nb"_s << 1 << 1;
    // The first step goes from 4 to 3, before "b"; the second crosses the break in one go, from 3
    // to 1. The anchor stays at 4.
    QTest::newRow("Shift+Left selects over a line break")
        << u"a\r\nb"_s << 4 << QKeySequence(u"Shift+Left, Shift+Left"_s) << QString() << u"a\r\nb"_s
        << 4 << 1;
    // The keys select "ab", from 0 to 2, and the typed letter takes its place, with the caret
    // after it at 1.
    QTest::newRow("typing replaces the selection")
        << u"abc"_s << 0 << QKeySequence(u"Shift+Right, Shift+Right"_s) << u"x"_s << u"xc"_s << 1
        << 1;
    // The selection runs from 1 to 3 with the caret at 3. Left drops it and goes to its start, 1,
    // instead of stepping from the caret to 2.
    QTest::newRow("Left ends a selection at its start")
        << u"abc"_s << 1 << QKeySequence(u"Shift+Right, Shift+Right, Left"_s) << QString()
        << u"abc"_s << 1 << 1;
    // Home goes to 5, the start of "def", and End to 8. The typed letter shows that the caret
    // really stands there: it lands after "f" and moves the caret to 9.
    QTest::newRow("Home and End") << u"abc\r\ndef"_s << 6 << QKeySequence(u"Home, End"_s) << u"x"_s
                                  << u"abc\r\ndefx"_s << 9 << 9;
    QTest::newRow("Shift+Home selects to the line start")
        << u"abc\r\ndef"_s << 7 << QKeySequence(u"Shift+Home"_s) << QString() << u"abc\r\ndef"_s
        << 7 << 5;
    QTest::newRow("Ctrl+End and Ctrl+Home")
        << u"abc\r\ndef"_s << 6 << QKeySequence(u"Ctrl+End, Ctrl+Home"_s) << QString()
        << u"abc\r\ndef"_s << 0 << 0;
    // The caret starts at column 2. The middle line has one letter, so the first Down stops at its
    // end, 6; the second goes to 8 + 2 = 10. Taking the column anew from the short line would give
    // 9.
    QTest::newRow("Down keeps the column over a short line")
        << u"abc\r\nd\r\nefg"_s << 2 << QKeySequence(u"Down, Down"_s) << QString()
        << u"abc\r\nd\r\nefg"_s << 10 << 10;
    // With no line above, the caret stays at column 1 and does not jump to the line's start.
    QTest::newRow("Up on the first line stays")
        << u"abc\r\nd"_s << 1 << QKeySequence(u"Up"_s) << QString() << u"abc\r\nd"_s << 1 << 1;
    // The caret goes past the space as well, to the start of "two" at 4, not to the end of "one"
    // at 3.
    QTest::newRow("Ctrl+Right goes to the next word")
        << u"one two"_s << 0 << QKeySequence(u"Ctrl+Right"_s) << QString() << u"one two"_s << 4
        << 4;
    QTest::newRow("Ctrl+A selects all")
        << u"a\r\nb"_s << 1 << QKeySequence(u"Ctrl+A"_s) << QString() << u"a\r\nb"_s << 0 << 4;
}

void tst_TextView::keysEditAndMove()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, anchorAfter);
    QFETCH(int, caretAfter);
    TextView view;
    prepare(view, text, caret);
    // Keys come before typing, so that typed text replaces a selection the keys have made.
    press(view, keys);
    QTest::keyClicks(&view, typed);
    QCOMPARE(view.buffer().text(), expected);
    QCOMPARE(view.anchor(), anchorAfter);
    QCOMPARE(view.caret(), caretAfter);
}

void tst_TextView::undoAndRedoKeys_data()
{
    QTest::addColumn<QKeySequence>("redoKey");
    QTest::newRow("Ctrl+Y") << QKeySequence(u"Ctrl+Y"_s);
    QTest::newRow("Ctrl+Shift+Z") << QKeySequence(u"Ctrl+Shift+Z"_s);
}

// Typing is one undo step until the caret is moved by hand.
void tst_TextView::undoAndRedoKeys()
{
    QFETCH(QKeySequence, redoKey);
    TextView view;
    // The dash belongs to the prepared text and not to the typing, so it has to outlast every undo
    // below.
    prepare(view, u"-"_s, 1);
    QTest::keyClicks(&view, u"abc"_s);
    // This move closes the first undo step. Without it "x" could join "abc", and the first Ctrl+Z
    // would take both. It also puts the caret at 3, between "b" and "c".
    press(view, QKeySequence(u"Left"_s));
    QTest::keyClicks(&view, u"x"_s);
    QCOMPARE(view.buffer().text(), u"-abxc"_s);

    press(view, QKeySequence(u"Ctrl+Z"_s));
    QCOMPARE(view.buffer().text(), u"-abc"_s);
    // The second undo takes "a", "b" and "c" together, back to the caret at 1 where typing began.
    press(view, QKeySequence(u"Ctrl+Z"_s));
    QCOMPARE(view.buffer().text(), u"-"_s);
    QCOMPARE(view.caret(), 1);
    // One redo brings the three letters back as they were undone, with the caret after them: 1 + 3
    // = 4.
    press(view, redoKey);
    QCOMPARE(view.buffer().text(), u"-abc"_s);
    QCOMPARE(view.caret(), 4);
}

void tst_TextView::pasteTakesAnyLineBreakAndCopyGivesLf()
{
    TextView view;
    prepare(view, u"[]"_s, 1);
    // One break of each kind: LF, CR LF and CR alone. CR LF has to count as one break, otherwise
    // the pasted text would make five lines and not four.
    QApplication::clipboard()->setText(u"a\nb\r\nc\rd"_s);
    press(view, QKeySequence(QKeySequence::Paste));
    QCOMPARE(view.buffer().text(), u"[a\r\nb\r\nc\r\nd]"_s);
    QCOMPARE(view.buffer().lineCount(), 4);
    // Four letters and three breaks of two units are 10 units, put in at 1.
    QCOMPARE(view.caret(), 11);

    // Selects exactly what was pasted, between the brackets, so that the cut has to leave both of
    // them.
    view.setSelection(1, 11);
    press(view, QKeySequence(QKeySequence::Cut));
    QCOMPARE(QApplication::clipboard()->text(), u"a\nb\nc\nd"_s);
    QCOMPARE(view.buffer().text(), u"[]"_s);
}

// A lone surrogate is no character: what the view's owner reads into one (a byte of a file
// that did not decode) never comes in through a paste, a pair does.
void tst_TextView::pastedLoneSurrogatesBecomeReplacementCharacters()
{
    TextView view;
    prepare(view, QString(), 0);
    // Holds a low half with no high half before it, a whole pair, and a high half at the very end
    // with nothing after it.
    const char16_t pasted[] = {u'a', 0xDC41, u'b', 0xD83D, 0xDE00, u'c', 0xD800};
    // The array has no terminating null, so its length has to be passed along.
    QApplication::clipboard()->setText(QString::fromUtf16(pasted, std::size(pasted)));
    press(view, QKeySequence(QKeySequence::Paste));
    // Each lone half becomes one U+FFFD and the pair stays, so the text keeps its seven units.
    QCOMPARE(view.buffer().text(), u"a\uFFFDb😀c\uFFFD"_s);
}

void tst_TextView::mouseSelects()
{
    TextView view;
    prepare(view, u"one two\r\nthree four"_s, 0);
    QWidget* viewport = view.viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, view.cursorRect(4).center());
    QCOMPARE(view.caret(), 4);
    // A click with Shift moves the caret and leaves the anchor where the click before put it.
    // Position 14 is the end of "three", after the break at 7 and 8. The selected text has CR LF
    // as in the buffer, unlike the clipboard, which gets LF.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, view.cursorRect(14).center());
    QCOMPARE(view.anchor(), 4);
    QCOMPARE(view.caret(), 14);
    QCOMPARE(view.selectedText(), u"two\r\nthree"_s);

    // A double-click selects the word under the mouse: "four", clicked on its "o".
    const QPoint onO = view.cursorRect(16).center() + QPoint(2, 0);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, onO);
    QCOMPARE(view.selectedText(), u"four"_s);
}

void tst_TextView::doubleClickSelectsARunOfJapanese()
{
    TextView view;
    prepare(view, u"これは日本語のテキストです"_s, 0);
    // The cursor's rectangle marks the boundary before a character. Two pixels to the right put
    // the point on the character itself, here the second of the three kanji, so that it is clear
    // which word is meant.
    const QPoint onHon = view.cursorRect(4).center() + QPoint(2, 0);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, onHon);
    // The run goes from 3 to 6 and stops at the hiragana on either side, though no space parts the
    // words.
    QCOMPARE(view.selectedText(), u"日本語"_s);
}

void tst_TextView::tripleClickSelectsTheLineWithItsBreak_data()
{
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QString>("line");
    // Position 10 is in "three". The line starts at 9, and the selection goes on over its break to
    // 21, the start of the next line.
    QTest::newRow("a line and its break") << 10 << u"three four\r\n"_s;
    QTest::newRow("the last line, which has none") << 22 << u"five"_s;
}

// A third press soon after a double click, as QTest stamps its events, selects the line.
void tst_TextView::tripleClickSelectsTheLineWithItsBreak()
{
    QFETCH(int, clicked);
    QFETCH(QString, line);
    TextView view;
    prepare(view, u"one two\r\nthree four\r\nfive"_s, 0);
    QWidget* viewport = view.viewport();
    const QPoint point = view.cursorRect(clicked).center() + QPoint(2, 0);
    // The three presses fall on one point: the double click selects a word first, and the press
    // after it widens that to the line.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, point);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
    QCOMPARE(view.selectedText(), line);

    // Later, a press is a click again.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, point);
    // Equal anchor and caret show that the line's selection is gone and nothing was selected in
    // its place.
    QCOMPARE(view.anchor(), view.caret());
}

void tst_TextView::doubleClickThenDragExtendsByWords()
{
    TextView view;
    prepare(view, u"alpha beta gamma delta"_s, 0);
    QWidget* viewport = view.viewport();
    const auto on = [&view](int position) {
        return view.cursorRect(position).center() + QPoint(2, 0);
    };
    // No press is sent between the double click and the moves, so the drag goes on from the double
    // click itself.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, on(12)); // in "gamma"
    QTest::mouseMove(viewport, on(18));                       // in "delta"
    QCOMPARE(view.selectedText(), u"gamma delta"_s);
    QTest::mouseMove(viewport, on(7)); // back into "beta": "gamma" stays selected
    QCOMPARE(view.selectedText(), u"beta gamma"_s);
    // The selection now runs from 16 back to 6. The caret is at the end nearest the mouse, the
    // start of "beta", so "gamma" is still covered to its far end.
    QCOMPARE(view.caret(), 6);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, on(7));
}

// A press in the selection may start a drag; let go without moving, it is a click.
void tst_TextView::clickInTheSelectionPlacesTheCaret()
{
    TextView view;
    prepare(view, u"one two three"_s, 0);
    view.setSelection(4, 13);
    QWidget* viewport = view.viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, view.cursorRect(9).center() + QPoint(2, 0));
    // The press alone must leave the selection as it is, since a drag of the text would need it.
    QCOMPARE(view.selectedText(), u"two three"_s);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, view.cursorRect(9).center() + QPoint(2, 0));
    // The release without a move places the caret at 9, the boundary nearest the point, and the
    // selection collapses there.
    QCOMPARE(view.anchor(), 9);
    QCOMPARE(view.caret(), 9);
}

// The mouse stands still below the view: the text goes on scrolling, and the selection with
// it, until the button is let go.
void tst_TextView::selectionDraggedBelowTheViewScrollsOnItsOwn()
{
    TextView view;
    // Long enough that the scrolling does not come to the end of the text soon after it starts.
    const QString text = numberedLines(1'000);
    prepare(view, text, 0);
    QWidget* viewport = view.viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, view.cursorRect(0).center());
    const QPoint below(20, viewport->height() + 40);
    // The one move of the mouse in this test. Whatever scrolls from here on is started by the view
    // and not by another event.
    QTest::mouseMove(viewport, below);
    // Finds the line at a point just inside the top left corner, which tells how far the text has
    // scrolled.
    const auto topLine = [&view] { return view.buffer().lineOf(view.positionAt(QPointF(5, 1))); };
    // The wait runs the event loop, without which the view would get no chance to scroll on its
    // own.
    QTRY_VERIFY(topLine() > 20);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
    QCOMPARE(view.anchor(), 0);
    // The caret has gone down with the text: it is below the top line, and still on the screen.
    QVERIFY(view.buffer().lineOf(view.caret()) > topLine());
    QVERIFY(viewport->rect().contains(view.cursorRect(view.caret())));
}

void tst_TextView::inputMethodComposesThenCommits()
{
    TextView view;
    prepare(view, u"ab"_s, 1);
    const QRect before = view.inputMethodQuery(Qt::ImCursorRectangle).toRect();

    // The cursor attribute puts the cursor after the third character of the preedit text. Its
    // length of 1 makes the cursor visible; 0 would hide it.
    QInputMethodEvent composing(u"にほん"_s, {{QInputMethodEvent::Cursor, 3, 1, QVariant()}});
    QApplication::sendEvent(&view, &composing);
    QCOMPARE(view.buffer().text(), u"ab"_s); // the preedit is not text yet
    // The cursor's rectangle moves right by the width of the preedit text while the buffer is
    // still "ab". An input method needs this to place its window of candidates.
    QVERIFY(view.inputMethodQuery(Qt::ImCursorRectangle).toRect().left() > before.left());

    // This event has an empty preedit text, so it ends the composing and puts in the committed
    // text at once.
    QInputMethodEvent commit;
    commit.setCommitString(u"日本"_s);
    QApplication::sendEvent(&view, &commit);
    QCOMPARE(view.buffer().text(), u"a日本b"_s);
    QCOMPARE(view.caret(), 3);
    QCOMPARE(view.inputMethodQuery(Qt::ImSurroundingText).toString(), u"a日本b"_s);
    QCOMPARE(view.inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);
    // One undo takes the commit away whole, and the composing has left no step of its own.
    press(view, QKeySequence(u"Ctrl+Z"_s));
    QCOMPARE(view.buffer().text(), u"ab"_s);
}

// As in Qt's text edits, the selection goes when composing starts; the commit takes its
// place, and one undo brings the selection's text back.
void tst_TextView::composingOverASelectionReplacesIt()
{
    TextView view;
    prepare(view, u"a-bc-d"_s, 0);
    // Selects "-bc-", which leaves "a" and "d" around the caret at 1.
    view.setSelection(1, 5);
    QInputMethodEvent composing(u"かん"_s, {});
    QApplication::sendEvent(&view, &composing);
    QCOMPARE(view.buffer().text(), u"ad"_s);
    QCOMPARE(view.caret(), 1);

    QInputMethodEvent commit;
    commit.setCommitString(u"漢"_s);
    QApplication::sendEvent(&view, &commit);
    QCOMPARE(view.buffer().text(), u"a漢d"_s);
    // The selection went with the first event and the text came with the second, yet they are one
    // step. As two, this undo would stop at "ad".
    press(view, QKeySequence(u"Ctrl+Z"_s));
    QCOMPARE(view.buffer().text(), u"a-bc-d"_s);
}

// The scroll bar ends where the last screenful starts: a preedit text of many rows at the
// start of the last line fills that screenful, whose start moves on, and one far above leaves
// it where it was.
void tst_TextView::composingInTheLastScreenfulMovesTheScrollRange()
{
    TextView view;
    const QString text = numberedLines(1'000);
    prepare(view, text, text.size());
    // The caret goes to the start of the last line, so that the preedit text pushes that line's
    // own text down.
    view.setSelection(view.buffer().lineStart(999), view.buffer().lineStart(999));
    QScrollBar* vertical = view.verticalScrollBar();
    // The bar counts positions. The lines near the end take ten units each with their breaks, so
    // this waits until the range stops at least ten lines short of the end, which shows that the
    // last screenful has been measured.
    QTRY_VERIFY(vertical->maximum() < text.size() - 100);
    const int maximum = vertical->maximum();
    // Sixty words and the spaces between them, 299 units, wrap into many rows.
    const QString words = QStringList(60, u"word"_s).join(u' ');

    QInputMethodEvent composing(words, {});
    QApplication::sendEvent(&view, &composing);
    // The composed rows take up room in the last screenful, so fewer lines fit above them and it
    // starts at a later position.
    QVERIFY2(vertical->maximum() > maximum, qPrintable(QString::number(vertical->maximum())));
    QVERIFY(
        view.viewport()->rect().contains(view.inputMethodQuery(Qt::ImCursorRectangle).toRect()));
    // An event with neither preedit nor commit text ends the composing without a change to the
    // buffer, and the range has to come back to exactly the old value.
    QInputMethodEvent ended;
    QApplication::sendEvent(&view, &ended);
    QCOMPARE(vertical->maximum(), maximum);

    view.setSelection(view.buffer().lineStart(500), view.buffer().lineStart(500));
    QApplication::sendEvent(&view, &composing);
    QCOMPARE(vertical->maximum(), maximum);
    QApplication::sendEvent(&view, &ended);
    QCOMPARE(vertical->maximum(), maximum);
}

// Only the lines on the screen are laid out; the caret keys still bring any line into view.
void tst_TextView::caretStaysInViewOfALongText()
{
    TextView view;
    const QString text = numberedLines(10'000);
    prepare(view, text, 0);
    press(view, QKeySequence(u"Ctrl+End"_s));
    QCOMPARE(view.caret(), text.size());
    QVERIFY(view.viewport()->rect().contains(view.cursorRect(view.caret())));
    // Position 0 is far off the screen now and gets an empty rectangle, not one worked out by
    // laying out the lines between.
    QVERIFY(view.cursorRect(0).isEmpty());

    press(view, QKeySequence(u"PgUp"_s));
    const qsizetype line = view.buffer().lineOf(view.caret());
    // One page up leaves the last line but stays within a hundred lines of it.
    QVERIFY2(line < 9'999 && line > 9'900, qPrintable(QString::number(line)));
    QVERIFY(view.viewport()->rect().contains(view.cursorRect(view.caret())));

    // The scroll bar reaches just as far as the last line at the bottom.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    const QRect last = view.cursorRect(text.size());
    QVERIFY(view.viewport()->rect().contains(last));
    // The last row ends less than two rows above the bottom edge: with rows of 15 pixels in a view
    // of 200, its bottom has to be below 170. This shows that the bar does not run on into empty
    // space.
    QVERIFY(last.bottom() > view.viewport()->height() - 2 * last.height());
}

void tst_TextView::caretPlacedWhileHiddenIsInViewOnceShown()
{
    TextView view;
    // The steps are spelt out here because the caret has to be set before the view is shown.
    view.resize(400, 200);
    const QString text = numberedLines(1'000);
    view.load(text);
    view.setSelection(text.size(), text.size());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.viewport()->rect().contains(view.cursorRect(text.size())));
}

// A load of a long text shows the vertical bar at once, so that the first paint has the
// width the bar leaves, and leaves the last screenful to be laid out after that paint; from
// then on the bar ends where Ctrl+End takes the view, and no further.
void tst_TextView::scrollRangeEndsAtTheLastScreenfulOncePainted()
{
    TextView view;
    prepare(view, u"a short text"_s, 0);
    QScrollBar* vertical = view.verticalScrollBar();
    // The short text fits without a bar, so the bar seen after the load below is due to the long
    // text.
    QVERIFY(!vertical->isVisible());
    const QString text = numberedLines(10'000);
    view.load(text);
    // Checked with no wait: the bar has to be there before the event loop runs again.
    QVERIFY(vertical->isVisible());
    // The exact end is known only later, so the range is awaited before Ctrl+End is compared with
    // it.
    QTRY_VERIFY(vertical->maximum() < text.size() - 100);
    press(view, QKeySequence(u"Ctrl+End"_s));
    QCOMPARE(vertical->value(), vertical->maximum());
    const QRect last = view.cursorRect(view.buffer().lineStart(9'999));
    QVERIFY(view.viewport()->rect().contains(last));
    QVERIFY(last.bottom() > view.viewport()->height() - 2 * last.height());
}

// Page after page scrolled down and painted, the caret left at the start: the view keeps
// the pieces on the screen laid out, and no more than its bound of characters in all.
void tst_TextView::layoutsStayBoundedWhileScrollingAwayFromTheCaret()
{
    QStringList lines;
    // The zero-padded numbers make the lines equally long, so that the characters kept can be
    // worked out from a count of lines.
    for (int line = 0; line < 20'000; ++line)
        lines.append(u"line %1 of a text of many lines"_s.arg(line, 5, 10, QChar(u'0')));
    TextView view;
    prepare(view, lines.join(u"\r\n"_s), 0);
    view.resize(400, 800);
    const TextBuffer& buffer = view.buffer();
    QScrollBar* vertical = view.verticalScrollBar();
    while (buffer.lineOf(view.positionAt(QPointF(0, 0))) < 12'000) {
        vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
        // repaint() paints at once. With update() the requests could be merged, and pages scrolled
        // past would not be painted.
        view.viewport()->repaint();
    }
    QCOMPARE(view.caret(), 0);

    std::vector<bool> laidOut;
    // Asks for the first piece of each line whether it is laid out, and notes the answers before
    // positionAt() is used again below.
    for (qsizetype line = 0; line < buffer.lineCount(); ++line)
        laidOut.push_back(view.layouts().laidOut(line, LinePiece::at(buffer, line, 0)));
    const qsizetype firstShown = buffer.lineOf(view.positionAt(QPointF(0, 0)));
    const qsizetype lastShown =
        buffer.lineOf(view.positionAt(QPointF(0, view.viewport()->height() - 1)));
    for (qsizetype line = firstShown; line <= lastShown; ++line)
        QVERIFY2(laidOut[size_t(line)], qPrintable(QString::number(line)));
    // At most the bound of characters in all, at thirty-eight characters a line.
    const auto keptLines = std::count(laidOut.begin(), laidOut.end(), true);
    // The check allows 262'144 / 38, so at most 6'898 lines. Keeping the 12'000 and more that were
    // scrolled past would fail it.
    QVERIFY2(keptLines * 38 <= 256 * 1024, qPrintable(QString::number(keptLines)));
}

void tst_TextView::wrappedLineIsWalkedRowByRow()
{
    TextView view;
    // Forty words make one line of 199 units. The second line is there so that a Down which went
    // by lines would have somewhere to go.
    const QString words = QStringList(40, u"word"_s).join(u' ') + u"\r\nnext"_s;
    prepare(view, words, 0);
    view.setWrapWidth(150);
    const QRect first = view.cursorRect(0);
    press(view, QKeySequence(u"Down"_s));
    QCOMPARE(view.buffer().lineOf(view.caret()), 0);
    QVERIFY(view.caret() > 0);
    QVERIFY(view.cursorRect(view.caret()).top() > first.top());
    QVERIFY(view.cursorRect(view.caret()).right() < 150);
    press(view, QKeySequence(u"End"_s));
    QVERIFY(view.caret() < view.buffer().lineEnd(0)); // the end of the row, not of the line
}

QTEST_MAIN(tst_TextView)
#include "tst_TextView.moc"
