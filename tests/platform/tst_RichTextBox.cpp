/*
 * Checks a text box that gives out its text with CR LF for every line break and counts a break as
 * two positions in selections, searches and change reports. The tests drive it by its methods or
 * by key, mouse and drag events made here, then compare its text, selection and signals.
 * selectRange and selectedWhole are the shared steps for selecting and for reading what the
 * document holds. The tests that load and save make a temporary folder of their own and look at
 * the files' bytes, so the box is checked from file to screen and back.
 */
#include "platform/RichTextBox.h"
#include "tests/support/FileBytes.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// "日本語" in code page 932.
const QByteArray nihongoBytes = "\x93\xFA\x96\x7B\x8C\xEA"_ba;
// The same text as the bytes above; the round trip compares one with the other, so change them
// together.
const QString nihongo = u"日本語"_s;

// Both numbers are in the box's positions, where a line break counts two. The start is set first
// because the length is measured from it.
void selectRange(RichTextBox& box, int start, int length)
{
    box.setSelStart(start);
    box.setSelLength(length);
}

// Text() may come from what the box remembers; reading the whole text back through the
// selection shows what the document really holds.
QString selectedWhole(RichTextBox& box)
{
    // Text() has two characters for a break, so its size is also the number of positions up to the
    // end.
    selectRange(box, 0, int(box.Text().size()));
    return box.SelText();
}

// What a press of the given buttons reports through MouseDown: button and shift.
QList<int> mouseDownValues(RichTextBox& box, Qt::MouseButton button, Qt::MouseButtons held,
                           Qt::KeyboardModifiers modifiers)
{
    // The spy has to listen before the event is sent, since the signal comes during sendEvent.
    QSignalSpy spy(&box, &RichTextBox::MouseDown);
    const QPointF at(5, 5);
    // The event is built by hand so that the pressed button and the buttons held can differ, as
    // when the right one is pressed while the left is down.
    QMouseEvent press(QEvent::MouseButtonPress, at, box.viewport()->mapToGlobal(at), button, held,
                      modifiers);
    // Sent to the viewport, the child widget on which the mouse acts in a Qt scroll area.
    QApplication::sendEvent(box.viewport(), &press);
    // No signal, or more than one, gives an empty list, which fails the comparison with a pair of
    // values.
    if (spy.size() != 1)
        return {};
    return {spy.at(0).at(0).toInt(), spy.at(0).at(1).toInt()};
}

bool anyMenuVisible()
{
    // An open menu is a window of its own, so it is looked for among the top-level widgets and not
    // among the box's children.
    const QWidgetList widgets = QApplication::topLevelWidgets();
    return std::any_of(widgets.begin(), widgets.end(), [](const QWidget* widget) {
        return qobject_cast<const QMenu*>(widget) && widget->isVisible();
    });
}

// A step taken on a box that holds a file; other is the path of a second file.
using FormatStep = std::function<void(RichTextBox& box, const QString& other)>;

} // namespace

// Lets the function type travel through a test column and QFETCH. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(FormatStep)

class tst_RichTextBox : public QObject {
    Q_OBJECT
private slots:
    void lineBreaksBecomeCrLf_data();
    void lineBreaksBecomeCrLf();
    void shiftEnterTypesALineBreak();
    void selectionCountsTwoPerLineBreak_data();
    void selectionCountsTwoPerLineBreak();
    void selTextWithALoneLfOrSurrogate();
    void find_data();
    void find();
    void findMatchesLineBreaksAsTheBoxHoldsThem_data();
    void findMatchesLineBreaksAsTheBoxHoldsThem();
    void selectLine_data();
    void selectLine();
    void upToAndSpan_data();
    void upToAndSpan();
    void setTextIsOneEditOfTheDifferingPart_data();
    void setTextIsOneEditOfTheDifferingPart();
    void settingTheSameTextChangesNothing();
    void eachSetTextIsItsOwnUndoStep();
    void loadAndSaveRoundTrip();
    void loadFailureKeepsTheText_data();
    void loadFailureKeepsTheText();
    void unencodableCharacterRefusesTheSave();
    void formatChangedTellsEachChangeOnce_data();
    void formatChangedTellsEachChangeOnce();
    void dropIsHandedToTheWindowAsACopy();
    void mouseDownReportsButtonsAndShift_data();
    void mouseDownReportsButtonsAndShift();
    void noContextMenuOfItsOwn();
    void rightMargin();
};

void tst_RichTextBox::lineBreaksBecomeCrLf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("CR LF") << u"a\r\nb"_s << u"a\r\nb"_s;
    QTest::newRow("lone LF") << u"a\nb"_s << u"a\r\nb"_s;
    QTest::newRow("lone CR") << u"a\rb"_s << u"a\r\nb"_s;
    // Only a CR directly before an LF makes one break. The first CR here has another CR after it,
    // so it counts alone and two breaks come out.
    QTest::newRow("CR before CR LF") << u"a\r\r\nb"_s << u"a\r\n\r\nb"_s;
    // In this order the two characters are no pair, so they are two breaks.
    QTest::newRow("LF before CR") << u"a\n\rb"_s << u"a\r\n\r\nb"_s;
    QTest::newRow("trailing breaks") << u"a\n\r\n"_s << u"a\r\n\r\n"_s;
    QTest::newRow("only a break") << u"\r"_s << u"\r\n"_s;
    QTest::newRow("paragraph separator") << u"a\u2029b"_s << u"a\r\nb"_s;
    QTest::newRow("empty") << QString() << QString();
}

void tst_RichTextBox::lineBreaksBecomeCrLf()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // A box that held text takes the new text as a difference; an empty one takes it whole.
    for (const QString& before : {QString(), u"a\r\nx\r\nb"_s}) {
        RichTextBox box;
        box.setText(before);
        box.setText(text);
        QCOMPARE(box.Text(), expected);
        QCOMPARE(selectedWhole(box), expected);
    }
}

void tst_RichTextBox::shiftEnterTypesALineBreak()
{
    RichTextBox box;
    QTest::keyClicks(&box, u"ab"_s);
    // In Qt's text edits Shift+Enter puts in a line separator (U+2028) and not a new paragraph;
    // the text has to show CR LF for it all the same.
    QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&box, u"c"_s);
    QCOMPARE(box.Text(), u"ab\r\nc"_s);
}

void tst_RichTextBox::selectionCountsTwoPerLineBreak_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("selText");
    QTest::addColumn<int>("selLength");
    // The text is "ab" CR LF "cd" CR LF "ef".
    QTest::newRow("first line") << 0 << 2 << u"ab"_s << 2;
    // Positions 1 to 5 hold b, CR, LF, c and d, so the break takes two of the five.
    QTest::newRow("over a break") << 1 << 5 << u"b\r\ncd"_s << 5;
    QTest::newRow("the break alone") << 2 << 2 << u"\r\n"_s << 2;
    QTest::newRow("last lines") << 4 << 6 << u"cd\r\nef"_s << 6;
    QTest::newRow("caret on the last line") << 8 << 0 << QString() << 0;
    // A length past the end is cut there: 50 asked from position 8 leaves the 2 characters of
    // "ef".
    QTest::newRow("beyond the end") << 8 << 50 << u"ef"_s << 2;
}

void tst_RichTextBox::selectionCountsTwoPerLineBreak()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, selText);
    QFETCH(int, selLength);
    RichTextBox box;
    box.setText(u"ab\r\ncd\r\nef"_s);
    selectRange(box, start, length);
    QCOMPARE(box.SelStart(), start);
    QCOMPARE(box.SelLength(), selLength);
    QCOMPARE(box.SelText(), selText);
}

void tst_RichTextBox::selTextWithALoneLfOrSurrogate()
{
    RichTextBox box;
    box.setText(u"ab\r\ncd\r\nef"_s);
    // Find also selects what it finds, and the setSelText after it relies on that to replace "cd".
    QCOMPARE(box.Find(u"cd"_s, 0), 4);
    box.setSelText(u"x\ny"_s);
    QCOMPARE(box.Text(), u"ab\r\nx\r\ny\r\nef"_s);
    // The lone LF went in as CR LF, so "ef" moved from 8 to 10: x at 4, a break at 5, y at 7, a
    // break at 8.
    QCOMPARE(box.Find(u"ef"_s, 0), 10);
    QCOMPARE(box.SelText(), u"ef"_s);
    // Taken in from outside, a lone surrogate never stands for an undecoded byte.
    box.setSelText(QChar(0xDC80));
    QCOMPARE(box.Text(), u"ab\r\nx\r\ny\r\n\uFFFD"_s);
}

void tst_RichTextBox::find_data()
{
    QTest::addColumn<QString>("str");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");
    // The text is "ab" CR LF "cd" CR LF "AB".
    QTest::newRow("at 0") << u"ab"_s << 0 << 0;
    QTest::newRow("at the start") << u"cd"_s << 4 << 4;
    QTest::newRow("after the start") << u"AB"_s << 1 << 8;
    QTest::newRow("across a line break") << u"b\r\nc"_s << 0 << 1;
    // The search starts behind the "ab" at 0 and does not wrap round to it, and "AB" at 8 differs
    // in case, so there is no match.
    QTest::newRow("letter case respected") << u"ab"_s << 1 << -1;
    QTest::newRow("start after the match") << u"cd"_s << 5 << -1;
    // An empty string matches nowhere, not even at the start.
    QTest::newRow("empty string") << QString() << 0 << -1;
    QTest::newRow("start at the end") << u"AB"_s << 10 << -1;
    QTest::newRow("start beyond the end") << u"AB"_s << 11 << -1;
}

void tst_RichTextBox::find()
{
    QFETCH(QString, str);
    QFETCH(int, start);
    QFETCH(int, expected);
    RichTextBox box;
    box.setText(u"ab\r\ncd\r\nAB"_s);
    // A selection of its own, so that a failed search can be seen to leave it alone. The search
    // starts at the argument, not at this selection.
    selectRange(box, 2, 3);
    QCOMPARE(box.Find(str, start), expected);
    if (expected >= 0) {
        QCOMPARE(box.SelStart(), expected);
        QCOMPARE(box.SelLength(), int(str.size()));
        QCOMPARE(box.SelText(), str);
    } else {
        QCOMPARE(box.SelStart(), 2);
        QCOMPARE(box.SelLength(), 3);
    }
}

void tst_RichTextBox::findMatchesLineBreaksAsTheBoxHoldsThem_data()
{
    QTest::addColumn<QString>("str");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("selected");
    // The text is "a" CR LF "b" CR LF CR LF "c".
    QTest::newRow("LF") << u"\n"_s << 0 << 1 << u"\r\n"_s;
    QTest::newRow("CR") << u"\r"_s << 0 << 1 << u"\r\n"_s;
    QTest::newRow("CR LF") << u"\r\n"_s << 0 << 1 << u"\r\n"_s;
    QTest::newRow("paragraph separator") << u"\u2029"_s << 0 << 1 << u"\r\n"_s;
    // Position 2 is between the CR and the LF of the first break. That break has begun already, so
    // the match is the next one, at 4.
    QTest::newRow("start inside a line break") << u"\n"_s << 2 << 4 << u"\r\n"_s;
    QTest::newRow("letter and LF") << u"b\n"_s << 0 << 3 << u"b\r\n"_s;
    // Of the two breaks before c, the match takes the second, at 6, as c has to follow directly.
    QTest::newRow("LF and letter") << u"\nc"_s << 0 << 6 << u"\r\nc"_s;
    // The breaks at 4 and 6 stand together, so two LF in the search string select four positions.
    QTest::newRow("two LFs") << u"\n\n"_s << 0 << 4 << u"\r\n\r\n"_s;
    QTest::newRow("two CRs") << u"\r\r"_s << 0 << 4 << u"\r\n\r\n"_s;
    QTest::newRow("LF then CR") << u"\n\r"_s << 0 << 4 << u"\r\n\r\n"_s;
    QTest::newRow("no such run") << u"\n\n\n"_s << 0 << -1 << QString();
}

// A line break in the find string stands for one of the box's: the match and the selection
// agree, and the next search from the match's end finds the next line break.
void tst_RichTextBox::findMatchesLineBreaksAsTheBoxHoldsThem()
{
    QFETCH(QString, str);
    QFETCH(int, start);
    QFETCH(int, expected);
    QFETCH(QString, selected);
    RichTextBox box;
    box.setText(u"a\r\nb\r\n\r\nc"_s);
    QCOMPARE(box.Find(str, start), expected);
    if (expected < 0)
        return;
    QCOMPARE(box.SelStart(), expected);
    QCOMPARE(box.SelText(), selected);
    // The end has to come from the selection and not from the length of str: "b\n" has two
    // characters but selects the three positions from 3 to 5.
    const int after = box.SelStart() + box.SelLength();
    QCOMPARE(after, expected + int(selected.size()));
    // Find runs first and moves the selection, so SelStart() on the right is that of the new
    // match. A search that found the same break again would never get through the text.
    QVERIFY(box.Find(str, after) == -1 || box.SelStart() >= after);
}

void tst_RichTextBox::selectLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("lineStart");
    // The lines start at 0, 5, 10 and 12, and the text ends at 17.
    const QString text = u"one\r\ntwo\r\n\r\nthree"_s;
    QTest::newRow("line start") << text << 5 << 0 << u"two"_s << 5;
    QTest::newRow("line middle") << text << 6 << 0 << u"two"_s << 5;
    // A caret right after the last letter, in front of the break, still belongs to the line.
    QTest::newRow("line end") << text << 8 << 0 << u"two"_s << 5;
    QTest::newRow("empty line") << text << 10 << 0 << QString() << 10;
    QTest::newRow("first line") << text << 1 << 0 << u"one"_s << 0;
    QTest::newRow("last line") << text << 14 << 0 << u"three"_s << 12;
    QTest::newRow("end of the text") << text << 17 << 0 << u"three"_s << 12;
    // The selection runs from 6 to 14, over three lines; the line that holds its start is the one
    // selected.
    QTest::newRow("selection over lines") << text << 6 << 8 << u"two"_s << 5;
    QTest::newRow("empty box") << QString() << 0 << 0 << QString() << 0;
}

// The main window selects the current line with these two calls.
void tst_RichTextBox::selectLine()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, line);
    QFETCH(int, lineStart);
    RichTextBox box;
    box.setText(text);
    selectRange(box, start, length);
    // Goes back to just after the nearest break, or to the start of the text. It has to come
    // first, because Span extends from where this leaves the caret.
    box.UpTo(u"\r\n"_s, false, false);
    // With the last argument true, Span takes characters that are not in the set, so it stops in
    // front of the next break.
    box.Span(u"\r\n"_s, true, true);
    QCOMPARE(box.SelText(), line);
    QCOMPARE(box.SelStart(), lineStart);
    QCOMPARE(box.SelLength(), int(line.size()));
}

void tst_RichTextBox::upToAndSpan_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("span");
    QTest::addColumn<QString>("characterSet");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("negate");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::newRow("UpTo forward to a member")
        << u"ab cd"_s << 0 << 0 << false << u" "_s << true << false << 2 << 0;
    QTest::newRow("UpTo forward to a non-member")
        << u"aab cd"_s << 0 << 0 << false << u"a"_s << true << true << 2 << 0;
    // The search goes on from the end of the selection, 5, and not from its start, so it stops at
    // the c at 6 and passes over the one at 2.
    QTest::newRow("UpTo forward from the selection end")
        << u"abc abc"_s << 0 << 5 << false << u"c"_s << true << false << 6 << 0;
    // Going backward, the caret stops on the near side of the member: the blank is at 2, so the
    // caret stands at 3.
    QTest::newRow("UpTo backward stops just after a member")
        << u"ab cd"_s << 5 << 0 << false << u" "_s << false << false << 3 << 0;
    QTest::newRow("UpTo forward passes breaks outside the set")
        << u"ab\r\ncd"_s << 0 << 0 << false << u"c"_s << true << false << 4 << 0;
    // Either character of a break in the set stands for the whole break, so the caret stops at 2,
    // in front of the CR, and not between CR and LF.
    QTest::newRow("UpTo forward stops at a break in the set")
        << u"ab\r\ncd"_s << 0 << 0 << false << u"\n"_s << true << false << 2 << 0;
    // Without a member to stop at, the caret goes to the end of the text, or to its start when
    // going backward.
    QTest::newRow("UpTo forward without a member")
        << u"ab\r\ncd"_s << 1 << 0 << false << u"x"_s << true << false << 6 << 0;
    QTest::newRow("UpTo backward without a member")
        << u"ab\r\ncd"_s << 5 << 0 << false << u"x"_s << false << false << 0 << 0;
    QTest::newRow("Span forward over members")
        << u"abba cd"_s << 0 << 0 << true << u"ab"_s << true << false << 0 << 4;
    // Going backward the selection grows to the left, so its start moves from 7 to 3 and its end
    // stays.
    QTest::newRow("Span backward over members")
        << u"cd abba"_s << 7 << 0 << true << u"ab"_s << false << false << 3 << 4;
    // A CR alone in the set covers whole breaks: two of them make a length of 4.
    QTest::newRow("Span over breaks in the set")
        << u"a\r\n\r\nb"_s << 1 << 0 << true << u"\r"_s << true << false << 1 << 4;
    // Span goes on from the selection's end at 1 and takes the second x, up to the blank at 2. The
    // start stays at 0, so the length is 2.
    QTest::newRow("Span keeps the selection start")
        << u"xx yy"_s << 0 << 1 << true << u" "_s << true << true << 0 << 2;
}

void tst_RichTextBox::upToAndSpan()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(bool, span);
    QFETCH(QString, characterSet);
    QFETCH(bool, forward);
    QFETCH(bool, negate);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    RichTextBox box;
    box.setText(text);
    selectRange(box, start, length);
    if (span)
        box.Span(characterSet, forward, negate);
    else
        box.UpTo(characterSet, forward, negate);
    QCOMPARE(box.SelStart(), selStart);
    QCOMPARE(box.SelLength(), selLength);
}

void tst_RichTextBox::setTextIsOneEditOfTheDifferingPart_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Where the text changes, in the box's positions: a line break counts two.
    QTest::addColumn<int>("changedAt");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("added");
    // The caret stands after the part that differs, however much was replaced.
    QTest::addColumn<int>("caret");
    // 2000 lines, to show that adding three characters is reported as three added and none
    // removed, whatever the size of the text.
    QString longText;
    for (int i = 0; i < 2000; ++i)
        longText += u"line %1\r\n"_s.arg(i);
    QTest::newRow("append to a long text")
        << longText << longText + u"end"_s << int(longText.size()) << 0 << 3
        << int(longText.size()) + 3;
    // The two texts agree up to position 5 and again from the second break on, so only "two" is
    // taken out and "2" put in.
    QTest::newRow("replace in the middle")
        << u"one\r\ntwo\r\nthree"_s << u"one\r\n2\r\nthree"_s << 5 << 3 << 1 << 6;
    QTest::newRow("insert at the start") << u"abc"_s << u"xabc"_s << 0 << 0 << 1 << 1;
    // The break counts two here as well: two positions are removed at 3.
    QTest::newRow("remove a break at the end") << u"abc\r\n"_s << u"abc"_s << 3 << 2 << 0 << 3;
    QTest::newRow("replace everything") << u"abc"_s << u"xyz"_s << 0 << 3 << 3 << 3;
    // A change of most of the text, as a replace-all makes, replaces it whole.
    QTest::newRow("change most of the text") << u"a-b-c-d"_s << u"a+b+c+d"_s << 0 << 7 << 7 << 6;
    QTest::newRow("clear") << u"a\r\nb"_s << QString() << 0 << 4 << 0 << 0;
}

void tst_RichTextBox::setTextIsOneEditOfTheDifferingPart()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, changedAt);
    QFETCH(int, removed);
    QFETCH(int, added);
    QFETCH(int, caret);
    RichTextBox box;
    box.setText(before);
    // Made after the first setText, so it counts only the change under test.
    QSignalSpy changes(&box, &RichTextBox::contentsChange);

    box.setText(after);
    QCOMPARE(box.Text(), after);
    QCOMPARE(changes.size(), 1);
    // The signal's three values are the place, the number removed and the number added, all in the
    // box's positions.
    QCOMPARE(changes.at(0), (QVariantList{changedAt, removed, added}));
    // Where most of "a-b-c-d" changes, all seven characters are replaced, yet the caret is at 6,
    // behind the last + at 5, and not at 7.
    QCOMPARE(box.SelStart(), caret);

    // A single undo has to bring back the whole old text; a removal and an insertion kept as two
    // steps would stop halfway.
    box.undo();
    QCOMPARE(box.Text(), before);
    box.redo();
    QCOMPARE(box.Text(), after);
}

void tst_RichTextBox::settingTheSameTextChangesNothing()
{
    RichTextBox box;
    // Gives the undo at the end something to go back to.
    box.setText(u"x"_s);
    box.setText(u"a\r\nb"_s);
    QSignalSpy changes(&box, &RichTextBox::contentsChange);
    // The lone LF would be stored as CR LF, so this is the text the box already has.
    box.setText(u"a\nb"_s);
    QCOMPARE(changes.size(), 0);
    // Reaches "x" at once, which shows that the call before it left no empty undo step.
    box.undo();
    QCOMPARE(box.Text(), u"x"_s);
}

// The buffer grows by one setText or appendText per command; each must undo on its own,
// and so must what the user typed between them.
void tst_RichTextBox::eachSetTextIsItsOwnUndoStep()
{
    RichTextBox box;
    box.setText(u"a"_s);
    box.setText(u"a\r\nb"_s);
    // setText left the caret behind the b it added, so the typed x goes to the end.
    QTest::keyClicks(&box, u"x"_s);
    box.setText(box.Text() + u"\r\nc"_s);
    box.appendText(u"\r\nd"_s);
    box.appendText(u"\ne"_s);

    // Five steps were made after the first text, and each undo below takes back exactly one, the
    // latest first. The typed x must not merge with the setText before or after it.
    box.undo();
    QCOMPARE(box.Text(), u"a\r\nbx\r\nc\r\nd"_s);

    box.undo();
    QCOMPARE(box.Text(), u"a\r\nbx\r\nc"_s);
    box.undo();
    QCOMPARE(box.Text(), u"a\r\nbx"_s);
    box.undo();
    QCOMPARE(box.Text(), u"a\r\nb"_s);
    box.undo();
    QCOMPARE(box.Text(), u"a"_s);
}

void tst_RichTextBox::loadAndSaveRoundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(u"in.txt"_s);
    const QByteArray bytes = nihongoBytes + "\r\nabc\r\n"_ba;
    QVERIFY(FileBytes::write(source, bytes));

    RichTextBox box;
    // Two texts, so that there are edits to undo before the file is loaded.
    box.setText(u"old"_s);
    box.setText(u"older"_s);
    QString error;
    QVERIFY2(box.LoadFile(source, &error), qPrintable(error));
    QCOMPARE(box.Text(), nihongo + u"\r\nabc\r\n"_s);
    QCOMPARE(selectedWhole(box), box.Text());
    // Loading starts the undo history anew: undo must not bring back "older" in place of the file.
    box.undo();
    QCOMPARE(box.Text(), nihongo + u"\r\nabc\r\n"_s);

    // Adds a lone LF, which the box holds as a break like the others, so the saved file has CR LF
    // there.
    box.setText(box.Text() + u"\n"_s + nihongo);
    const QString target = dir.filePath(u"out.txt"_s);
    QVERIFY2(box.SaveFile(target, 1, &error), qPrintable(error));
    QCOMPARE(FileBytes::read(target), bytes + "\r\n"_ba + nihongoBytes);
}

void tst_RichTextBox::loadFailureKeepsTheText_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << u"missing.txt"_s;
    QTest::newRow("folder") << u"folder"_s;
}

void tst_RichTextBox::loadFailureKeepsTheText()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Only one row asks for the folder; the other row's name is never created, so that file is
    // missing.
    QVERIFY(QDir(dir.path()).mkdir(u"folder"_s));
    const QString path = dir.filePath(name);

    RichTextBox box;
    box.setText(u"kept\r\ntext"_s);
    QString error;
    QVERIFY(!box.LoadFile(path, &error));
    // The message has to name the path, since it is all that the caller is given about the
    // failure.
    QVERIFY2(error.contains(path), qPrintable(error));
    QCOMPARE(box.Text(), u"kept\r\ntext"_s);
}

void tst_RichTextBox::unencodableCharacterRefusesTheSave()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"out.txt"_s);
    QVERIFY(FileBytes::write(path, "before"_ba));

    RichTextBox box;
    box.setText(u"first\r\nsecond \u00A9\r\nthird"_s);
    QString error;
    QVERIFY(!box.SaveFile(path, 1, &error));
    QVERIFY2(error.contains(u"2"_s) && error.contains(u"\u00A9"_s), qPrintable(error));
    QCOMPARE(FileBytes::read(path), "before"_ba);
}

void tst_RichTextBox::formatChangedTellsEachChangeOnce_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("other");
    QTest::addColumn<FormatStep>("step");
    QTest::addColumn<QStringList>("told"); // the format as each signal finds it

    // Two LF and one CR LF: the format reads as LF, and the breaks count as mixed until the one at
    // position 4 is gone.
    const QByteArray mixed = "a\nb\r\nc\n"_ba;
    QTest::newRow("characters typed")
        << "a\r\n"_ba << QByteArray()
        << FormatStep([](RichTextBox& box, const QString&) { QTest::keyClicks(&box, u"xy"_s); })
        << QStringList{};
    // The typed break has to count as an LF like the others; a break of another kind would make
    // the file mixed and raise the signal.
    QTest::newRow("a break typed in an LF file")
        << "a\nb\n"_ba << QByteArray() << FormatStep([](RichTextBox& box, const QString&) {
               QTest::keyClick(&box, Qt::Key_Return);
           })
        << QStringList{};
    QTest::newRow("the one break of another kind deleted, then a character typed")
        << mixed << QByteArray() << FormatStep([](RichTextBox& box, const QString&) {
               // Position 4 with length 2 is the CR LF after b. Without it all breaks are LF,
               // which is the one change told; the z after it changes nothing in the format.
               selectRange(box, 4, 2);
               box.setSelText(QString());
               QTest::keyClicks(&box, u"z"_s);
           })
        << QStringList{u"Shift_JIS LF"_s};
    // The first call changes the format and signals it, the second finds it already set.
    QTest::newRow("a save encoding chosen twice")
        << "a\r\n"_ba << QByteArray() << FormatStep([](RichTextBox& box, const QString&) {
               box.setSaveEncoding(Encoding::Utf8, false);
               box.setSaveEncoding(Encoding::Utf8, false);
           })
        << QStringList{u"UTF-8 CRLF"_s};
    QTest::newRow("mixed breaks made one kind twice")
        << mixed << QByteArray() << FormatStep([](RichTextBox& box, const QString&) {
               box.setLineBreaks(LineBreak::CrLf);
               box.setLineBreaks(LineBreak::CrLf);
           })
        << QStringList{u"Shift_JIS CRLF"_s};
    // The box takes on the format of the appended file, and undo has to give back the old format
    // with the old text, so there are two signals.
    QTest::newRow("a file of another format appended, then undone")
        << "a\r\n"_ba
        << "\xe3\x81\x82\n"_ba << FormatStep([](RichTextBox& box, const QString& other) {
               // Inside the lambda a failed QVERIFY leaves only the lambda; the test still counts
               // as failed.
               QVERIFY(box.appendFile(other));
               box.undo();
           })
        << QStringList{u"UTF-8 LF"_s, u"Shift_JIS CRLF"_s};
    QTest::newRow("a file of the same format loaded")
        << "a\r\n"_ba
        << "b\r\n"_ba
        << FormatStep([](RichTextBox& box, const QString& other) { QVERIFY(box.LoadFile(other)); })
        << QStringList{};
    QTest::newRow("a file of another format loaded")
        << "a\r\n"_ba
        << "b\n"_ba
        << FormatStep([](RichTextBox& box, const QString& other) { QVERIFY(box.LoadFile(other)); })
        << QStringList{u"Shift_JIS LF"_s};
}

// The signal comes only when what the status bar shows of the format changes, not with
// every edit.
void tst_RichTextBox::formatChangedTellsEachChangeOnce()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, other);
    QFETCH(FormatStep, step);
    QFETCH(QStringList, told);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"file.txt"_s);
    const QString otherPath = dir.filePath(u"other.txt"_s);
    QVERIFY(FileBytes::write(path, file) && FileBytes::write(otherPath, other));
    RichTextBox box;
    // Loaded before the connection is made, so that a signal from this first load is not counted.
    QVERIFY(box.LoadFile(path));

    QStringList seen;
    // The description is made inside the slot, at the moment of the signal, so it also shows
    // whether the box already has its new format when it tells of it.
    connect(&box, &RichTextBox::formatChanged, this,
            [&] { seen.append(FileFormats::describe(box.fileFormat(), box.hasMixedBreaks())); });
    step(box, otherPath);
    QCOMPARE(seen, told);
}

// The box inserts nothing and reports a copy, so that a drag source never deletes what it
// dragged here.
void tst_RichTextBox::dropIsHandedToTheWindowAsACopy()
{
    RichTextBox box;
    box.setText(u"abc"_s);
    QString dropped;
    connect(&box, &RichTextBox::OLEDragDrop, this,
            [&dropped](const QMimeData* data) { dropped = data->text(); });
    QMimeData data;
    data.setText(u"dropped"_s);
    const QPointF at(5, 5);
    // The source offers both actions, and Shift makes Qt propose the move; the box has to choose
    // the copy against that.
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;

    QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(box.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::ShiftModifier);
    // Confirms that the event really proposes a move, so that the copy found afterwards is the
    // box's own choice.
    QCOMPARE(drop.proposedAction(), Qt::MoveAction);
    QApplication::sendEvent(box.viewport(), &drop);

    QVERIFY(drop.isAccepted());
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QCOMPARE(dropped, u"dropped"_s);
    // The dropped text reached the signal only; the box's own text is as before.
    QCOMPARE(box.Text(), u"abc"_s);
}

void tst_RichTextBox::mouseDownReportsButtonsAndShift_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::MouseButtons>("held");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("buttonValue");
    QTest::addColumn<int>("shiftValue");
    QTest::newRow("right") << Qt::RightButton << Qt::MouseButtons(Qt::RightButton)
                           << Qt::KeyboardModifiers() << 2 << 0;
    QTest::newRow("left") << Qt::LeftButton << Qt::MouseButtons(Qt::LeftButton)
                          << Qt::KeyboardModifiers() << 1 << 0;
    // The value adds up all buttons that are down, 1 for the left and 2 for the right, and does
    // not name just the one pressed.
    QTest::newRow("right while left is held")
        << Qt::RightButton << (Qt::LeftButton | Qt::RightButton) << Qt::KeyboardModifiers() << 3
        << 0;
    // Shift and Ctrl together give 3, apart from the button's value.
    QTest::newRow("right with Shift and Ctrl")
        << Qt::RightButton << Qt::MouseButtons(Qt::RightButton)
        << (Qt::ShiftModifier | Qt::ControlModifier) << 2 << 3;
}

void tst_RichTextBox::mouseDownReportsButtonsAndShift()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::MouseButtons, held);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, buttonValue);
    QFETCH(int, shiftValue);
    RichTextBox box;
    box.show();
    QCOMPARE(mouseDownValues(box, button, held, modifiers), (QList<int>{buttonValue, shiftValue}));
}

void tst_RichTextBox::noContextMenuOfItsOwn()
{
    RichTextBox box;
    box.setText(u"abc"_s);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QPoint at(5, 5);
    // The menu request is sent both ways: by mouse to the viewport, by keyboard to the box itself.
    // Neither may open a menu.
    QContextMenuEvent byMouse(QContextMenuEvent::Mouse, at, box.viewport()->mapToGlobal(at));
    QApplication::sendEvent(box.viewport(), &byMouse);
    QContextMenuEvent byKeyboard(QContextMenuEvent::Keyboard, at, box.mapToGlobal(at));
    QApplication::sendEvent(&box, &byKeyboard);
    QVERIFY(!anyMenuVisible());
}

void tst_RichTextBox::rightMargin()
{
    RichTextBox box;
    // A negative margin is refused, while 0 and above are accepted.
    QVERIFY(!box.setRightMargin(Twips(-1)));
    QVERIFY(box.setRightMargin(0_tw));
    QVERIFY(box.setRightMargin(4000_tw));
}

// Makes a full QApplication, which widgets need.
QTEST_MAIN(tst_RichTextBox)
#include "tst_RichTextBox.moc"
