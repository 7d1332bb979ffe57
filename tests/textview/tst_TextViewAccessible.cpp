/*
 * Checks what a screen reader gets from a TextView: the answers of its accessible text interface,
 * the edits made through its editable one, and the events it sends. Most tests call the interface
 * and compare the result with the view's own state, or change the view and ask the interface. For
 * events, init() installs hear() as Qt's update handler, which copies those of the view in
 * listenedTo into the shared list heard; the test then compares that list with the expected one,
 * order included. cleanup() takes the handler out again after each test.
 */
#include "tests/support/TextViewSteps.h"
#include "textview/TextView.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QScrollBar>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// What a screen reader hears of one event of the view.
struct HeardEvent {
    QAccessible::Event type = QAccessible::InvalidEvent;
    // A field that an event does not carry keeps its default, here and in the expected entries, so
    // the two can be compared as wholes.
    int position = -1;
    QString removed;
    QString inserted;
    int selectionStart = -1;
    int selectionEnd = -1;
    bool operator==(const HeardEvent&) const = default;
};

// Shared by the whole file because Qt takes a plain function as its handler, which cannot carry a
// list of its own.
QList<HeardEvent> heard;
// It is compared and not followed, so it does no harm that it still holds the address of a view
// that is gone until cleanup() resets it. While it is null, events of the views are not recorded.
const QObject* listenedTo = nullptr;

// Copies the values out while the event is alive, since the event belongs to its sender and may be
// gone once the handler returns.
void hear(QAccessibleEvent* event)
{
    // Other objects, such as the scroll bars, send events of their own. They would upset the
    // comparison of whole lists.
    if (event->object() != listenedTo)
        return;
    HeardEvent entry;
    entry.type = event->type();
    // The event's type tells which class it is, and this makes the casts below valid.
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
        entry.position = insert->changePosition();
        entry.inserted = insert->textInserted();
        break;
    }
    case QAccessible::TextRemoved: {
        const auto* remove = static_cast<QAccessibleTextRemoveEvent*>(event);
        entry.position = remove->changePosition();
        entry.removed = remove->textRemoved();
        break;
    }
    case QAccessible::TextUpdated: {
        const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        entry.position = update->changePosition();
        entry.removed = update->textRemoved();
        entry.inserted = update->textInserted();
        break;
    }
    case QAccessible::TextCaretMoved:
        entry.position = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
        break;
    // For a selection event, position holds the caret, which may be at either end of the range.
    case QAccessible::TextSelectionChanged: {
        const auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
        entry.position = selection->cursorPosition();
        entry.selectionStart = selection->selectionStart();
        entry.selectionEnd = selection->selectionEnd();
        break;
    }
    // Returns before the entry is added, so events such as those for focus do not need to be in
    // the expected lists.
    default:
        return;
    }
    heard.append(entry);
}

// This and the next four functions build expected entries. They set just the fields that hear()
// fills for the same type; setting another would make the comparison fail.
HeardEvent inserted(int position, const QString& text)
{
    HeardEvent event;
    event.type = QAccessible::TextInserted;
    event.position = position;
    event.inserted = text;
    return event;
}

HeardEvent removed(int position, const QString& text)
{
    HeardEvent event;
    event.type = QAccessible::TextRemoved;
    event.position = position;
    event.removed = text;
    return event;
}

// A replacement is expected as one event with both texts, not as a removal followed by an
// insertion.
HeardEvent updated(int position, const QString& removedText, const QString& insertedText)
{
    HeardEvent event;
    event.type = QAccessible::TextUpdated;
    event.position = position;
    event.removed = removedText;
    event.inserted = insertedText;
    return event;
}

HeardEvent caretMoved(int position)
{
    HeardEvent event;
    event.type = QAccessible::TextCaretMoved;
    event.position = position;
    return event;
}

// The caret comes last and goes into position: selected(2, 4, 2) is a selection from 2 to 4 made
// leftwards, with the caret at its start.
HeardEvent selected(int start, int end, int caret)
{
    HeardEvent event;
    event.type = QAccessible::TextSelectionChanged;
    event.position = caret;
    event.selectionStart = start;
    event.selectionEnd = end;
    return event;
}

// Qt makes the interface when it is first asked for and keeps it for later calls. It belongs to
// Qt, so callers do not delete it.
QAccessibleInterface* accessibleOf(TextView& view)
{
    return QAccessible::queryAccessibleInterface(&view);
}

// Gives null when the view has no interface.
QAccessibleTextInterface* textOf(TextView& view)
{
    QAccessibleInterface* accessible = accessibleOf(view);
    return accessible ? accessible->textInterface() : nullptr;
}

using Boundary = QAccessible::TextBoundaryType;
// Something done to a view while its events are heard.
using Action = std::function<void(TextView&)>;

// The start, end and text of the span before, at or after offset.
struct Span {
    // The end is exclusive: "big" from 6 to 9 takes the positions 6, 7 and 8. An empty span at a
    // valid place has equal ends, and one for an offset outside the text has -1 for both.
    int start;
    int end;
    QString text;
    bool operator==(const Span&) const = default;
};

// Picks which of the three calls of the text interface spanOf() makes.
enum class Side { Before, At, After };

// Where a substring that a reader asked to see ends up.
enum class Shown { AtTheTop, WhereItWas, OnTheScreen };

Span spanOf(QAccessibleTextInterface* text, Side side, int offset, Boundary boundary)
{
    // Starts from -1 and not from 0, so that ends which a call leaves unwritten cannot pass for an
    // empty span at the start of the text.
    Span span{-1, -1, {}};
    if (side == Side::Before)
        span.text = text->textBeforeOffset(offset, boundary, &span.start, &span.end);
    else if (side == Side::At)
        span.text = text->textAtOffset(offset, boundary, &span.start, &span.end);
    else
        span.text = text->textAfterOffset(offset, boundary, &span.start, &span.end);
    return span;
}

} // namespace

// The test tables keep their columns by meta type, so the types declared above have to be known to
// Qt. The macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Side)
Q_DECLARE_METATYPE(Shown)
Q_DECLARE_METATYPE(Span)
Q_DECLARE_METATYPE(HeardEvent)
Q_DECLARE_METATYPE(Action)

namespace QTest {
// QCOMPARE prints a value through this when it fails, for example as [6, 9) "big". QTest frees the
// returned characters.
template <> char* toString(const Span& span)
{
    // The text goes in last, so that a percent sign and a digit in it are not taken for a place to
    // fill.
    return QTest::toString(u"[%1, %2) \"%3\""_s.arg(span.start).arg(span.end).arg(span.text));
}
template <> char* toString(const HeardEvent& event)
{
    return QTest::toString(
        u"event %1 at %2 removed \"%3\" inserted \"%4\" selection [%5, %6)"_s.arg(int(event.type))
            .arg(event.position)
            .arg(event.removed, event.inserted)
            .arg(event.selectionStart)
            .arg(event.selectionEnd));
}
} // namespace QTest

class tst_TextViewAccessible : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void isAnEditableTextWithoutAViewportChild();
    void textAndRanges();
    void caretAndSelectionBothWays();
    void characterRectsLieInTheViewAndLeadBack();
    void spans_data();
    void spans();
    void middleOfALongTextIsReadInPieces();
    void scrollToSubstringShowsItsFirstRow_data();
    void scrollToSubstringShowsItsFirstRow();
    void editsAreUndoableSteps();
    void eventsTellChangesCaretAndSelection_data();
    void eventsTellChangesCaretAndSelection();
};

// QTest calls this before each test and each row of its data, so no row sees the events of the one
// before.
void tst_TextViewAccessible::init()
{
    heard.clear();
    QAccessible::installUpdateHandler(&hear);
    // Asks Qt to send accessibility events although no reader is running. Whether that works
    // depends on the platform, which the event test checks for itself.
    QAccessible::setActive(true);
}

void tst_TextViewAccessible::cleanup()
{
    QAccessible::setActive(false);
    QAccessible::installUpdateHandler(nullptr);
    listenedTo = nullptr;
}

void tst_TextViewAccessible::isAnEditableTextWithoutAViewportChild()
{
    TextView view;
    prepare(view, u"one\r\ntwo"_s, 0);
    view.setFocus();
    // Focus may come only after the window system has answered. The focused state below would be
    // read too early without this wait.
    QTRY_VERIFY(view.hasFocus());

    QAccessibleInterface* accessible = accessibleOf(view);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    const QAccessible::State state = accessible->state();
    QVERIFY(state.editable);
    QVERIFY(state.multiLine);
    QVERIFY(state.focusable);
    QVERIFY(state.focused);
    QVERIFY(!state.readOnly);
    QVERIFY(accessible->textInterface());
    QVERIFY(accessible->editableTextInterface());

    // A scroll area commonly shows its viewport as a child. Here the text is told by the view
    // itself, so the viewport must be missing, while each child that is listed has to agree on its
    // index and its parent.
    for (int i = 0; i < accessible->childCount(); ++i) {
        QAccessibleInterface* child = accessible->child(i);
        QVERIFY(child);
        QVERIFY(child->object() != view.viewport());
        QCOMPARE(accessible->indexOfChild(child), i);
        QCOMPARE(child->parent()->object(), &view);
    }
    // Asked from the other side, the viewport has no index either.
    QCOMPARE(accessible->indexOfChild(QAccessible::queryAccessibleInterface(view.viewport())), -1);
}

void tst_TextViewAccessible::textAndRanges()
{
    TextView view;
    prepare(view, u"ab\r\n日本語"_s, 0);
    QAccessibleTextInterface* text = textOf(view);
    // Two letters, two units of the break and three characters make 7.
    QCOMPARE(text->characterCount(), 7);
    QCOMPARE(text->text(0, 7), u"ab\r\n日本語"_s);
    // The end is exclusive, so this takes 1 to 4 with both units of the break.
    QCOMPARE(text->text(1, 5), u"b\r\n日"_s);
    // An end beyond the text counts as its end, and in the next check a start below 0 counts as 0.
    QCOMPARE(text->text(5, 100), u"本語"_s);
    QCOMPARE(text->text(-3, 2), u"ab"_s);
    // An end before the start gives an empty text; the two are not swapped.
    QCOMPARE(text->text(4, 2), QString());
}

void tst_TextViewAccessible::caretAndSelectionBothWays()
{
    TextView view;
    prepare(view, u"hello\r\nworld"_s, 0);
    QAccessibleTextInterface* text = textOf(view);

    // The anchor is at 9 and the caret before it at 8. The interface has to tell the caret as it
    // is but the selection in order, from 8 to 9.
    view.setSelection(9, 8);
    QCOMPARE(text->cursorPosition(), 8);
    QCOMPARE(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, 8);
    QCOMPARE(end, 9);

    text->setCursorPosition(3);
    QCOMPARE(view.caret(), 3);
    QCOMPARE(text->selectionCount(), 0);
    // The two variables still hold 8 and 9 here, so the zeros show that the call writes them even
    // with no selection.
    text->selection(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, 0);

    text->setSelection(0, 1, 4);
    QCOMPARE(view.anchor(), 1);
    QCOMPARE(view.caret(), 4);
    QCOMPARE(view.selectedText(), u"ell"_s);
    // The view holds one selection, so adding one replaces "ell" instead of standing beside it.
    text->addSelection(7, 12);
    QCOMPARE(view.selectedText(), u"world"_s);
    text->removeSelection(0);
    QCOMPARE(text->selectionCount(), 0);
    // Removing the selection leaves the caret where it was, at its end.
    QCOMPARE(view.caret(), 12);

    // A caret asked to stand inside a line break stands before it.
    text->setCursorPosition(6);
    // The break takes 5 and 6, so position 6 is between CR and LF, and the caret goes back to 5.
    QCOMPARE(text->cursorPosition(), 5);
}

void tst_TextViewAccessible::characterRectsLieInTheViewAndLeadBack()
{
    TextView view;
    prepare(view, u"abc\r\n\tx日本"_s, 0);
    QAccessibleTextInterface* text = textOf(view);
    // The interface works in screen coordinates, so the viewport's rectangle is mapped to the
    // screen before they are compared.
    const QRect viewOnScreen(view.viewport()->mapToGlobal(QPoint(0, 0)), view.viewport()->size());
    int previousRight = -1;
    // The break at 3 and 4 is left out. The tab at 5 is in the list and must have a width like any
    // other character.
    for (int offset : {0, 1, 2, 5, 6, 7, 8}) {
        const QRect rect = text->characterRect(offset);
        QVERIFY2(viewOnScreen.contains(rect), qPrintable(QString::number(offset)));
        QVERIFY(rect.width() > 0);
        QVERIFY(rect.height() > 0);
        // There and back: the middle of a character's rectangle has to lead to the same character,
        // also for the wide tab.
        QCOMPARE(text->offsetAtPoint(rect.center()), offset);
        if (offset != 5) // the second line starts again at the left
            QVERIFY(rect.left() >= previousRight);
        previousRight = rect.right();
    }
    QCOMPARE(text->characterRect(-1), QRect());
    // The offset just after the last character is valid for a caret but has no character, so its
    // rectangle is empty.
    QCOMPARE(text->characterRect(text->characterCount()), QRect());
    QCOMPARE(text->offsetAtPoint(viewOnScreen.topLeft() - QPoint(10, 10)), -1);
}

void tst_TextViewAccessible::spans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Side>("side");
    QTest::addColumn<int>("offset");
    QTest::addColumn<Boundary>("boundary");
    QTest::addColumn<Span>("span");

    // The offsets in the rows follow from this: "big" starts at 6, "Next" at 17, the first break
    // is at 26 and 27, "Second" starts at 28, the last break is at 39 and 40, and the text ends at
    // 41.
    const QString english = u"Hello big world. Next one!\r\nSecond line\r\n"_s;
    QTest::newRow("character at") << english << Side::At << 1 << QAccessible::CharBoundary
                                  << Span{1, 2, u"e"_s};
    // Offset 0 is in the text, but nothing comes before it, so the span is empty at 0 and not -1.
    QTest::newRow("character before the start")
        << english << Side::Before << 0 << QAccessible::CharBoundary << Span{0, 0, {}};
    // Offset 27 is the LF. The span still starts at the CR, so a reader does not hear half a
    // break.
    QTest::newRow("line break is one character")
        << english << Side::At << 27 << QAccessible::CharBoundary << Span{26, 28, u"\r\n"_s};
    QTest::newRow("character after a line break")
        << english << Side::After << 26 << QAccessible::CharBoundary << Span{28, 29, u"S"_s};
    QTest::newRow("word at") << english << Side::At << 7 << QAccessible::WordBoundary
                             << Span{6, 9, u"big"_s};
    // The space between two words is a span of its own, so what comes before "big" is the space
    // and not "Hello".
    QTest::newRow("word before") << english << Side::Before << 7 << QAccessible::WordBoundary
                                 << Span{5, 6, u" "_s};
    // The offset is in "world", from 10 to 15, and the full stop after it counts as the next word.
    QTest::newRow("word after") << english << Side::After << 10 << QAccessible::WordBoundary
                                << Span{15, 16, u"."_s};
    // The sentence ends at 26, before the break, which is no part of it.
    QTest::newRow("sentence at") << english << Side::At << 20 << QAccessible::SentenceBoundary
                                 << Span{17, 26, u"Next one!"_s};
    QTest::newRow("line at") << english << Side::At << 30 << QAccessible::LineBoundary
                             << Span{28, 39, u"Second line"_s};
    // An offset at the break belongs to the line that the break ends. The break itself is left out
    // of the span.
    QTest::newRow("line at its break") << english << Side::At << 26 << QAccessible::LineBoundary
                                       << Span{0, 26, u"Hello big world. Next one!"_s};
    QTest::newRow("line before") << english << Side::Before << 30 << QAccessible::LineBoundary
                                 << Span{0, 26, u"Hello big world. Next one!"_s};
    QTest::newRow("line after") << english << Side::After << 3 << QAccessible::LineBoundary
                                << Span{28, 39, u"Second line"_s};
    // The text ends with a break, so an empty line follows at 41. It is told as an empty span
    // there.
    QTest::newRow("empty last line after")
        << english << Side::After << 30 << QAccessible::LineBoundary << Span{41, 41, {}};
    // Offset 8 is the end of the text, and the last paragraph still answers for it, unlike a word
    // in a row further down, which is empty at the end.
    QTest::newRow("paragraph at the end") << u"one\r\ntwo"_s << Side::At << 8
                                          << QAccessible::ParagraphBoundary << Span{5, 8, u"two"_s};
    QTest::newRow("nothing after the last line")
        << u"one\r\ntwo"_s << Side::After << 6 << QAccessible::LineBoundary << Span{8, 8, {}};
    QTest::newRow("word before the end")
        << u"one two"_s << Side::Before << 7 << QAccessible::WordBoundary << Span{4, 7, u"two"_s};
    QTest::newRow("no word at the end")
        << u"one two"_s << Side::At << 7 << QAccessible::WordBoundary << Span{7, 7, {}};
    QTest::newRow("whole text") << u"a\r\nb"_s << Side::At << 1 << QAccessible::NoBoundary
                                << Span{0, 4, u"a\r\nb"_s};
    // The offset -2 stands for the caret, which is at 0 after a load, so the first line is told.
    QTest::newRow("caret's line") << u"one\r\ntwo"_s << Side::At << -2 << QAccessible::LineBoundary
                                  << Span{0, 3, u"one"_s};
    // The text ends at 3, so 4 is outside it and gives -1 for both ends, not an empty span.
    QTest::newRow("beyond the text")
        << u"one"_s << Side::At << 4 << QAccessible::CharBoundary << Span{-1, -1, {}};

    // No spaces here: the katakana word runs from 4 to 8 between hiragana, and the first full stop
    // is at 10, so the second sentence starts right after it at 11.
    const QString japanese = u"日本語のテキストです。次の文。"_s;
    QTest::newRow("Japanese character")
        << japanese << Side::At << 1 << QAccessible::CharBoundary << Span{1, 2, u"本"_s};
    QTest::newRow("Japanese katakana word")
        << japanese << Side::At << 5 << QAccessible::WordBoundary << Span{4, 8, u"テキスト"_s};
    QTest::newRow("Japanese sentence")
        << japanese << Side::After << 2 << QAccessible::SentenceBoundary
        << Span{11, 15, u"次の文。"_s};
    // The pair fills 1 and 2, so the span is two units long and ends at 3.
    QTest::newRow("surrogate pair is one character")
        << u"a😀b"_s << Side::After << 0 << QAccessible::CharBoundary << Span{1, 3, u"😀"_s};
}

void tst_TextViewAccessible::spans()
{
    QFETCH(QString, text);
    QFETCH(Side, side);
    QFETCH(int, offset);
    QFETCH(Boundary, boundary);
    QFETCH(Span, span);

    TextView view;
    // The view is loaded but not shown, so the spans cannot depend on a paint.
    view.load(text);
    QCOMPARE(spanOf(textOf(view), side, offset, boundary), span);
}

// Two hundred thousand lines, and one line longer than any piece told at once: the pieces
// around an offset deep inside come out as they are in the text.
void tst_TextViewAccessible::middleOfALongTextIsReadInPieces()
{
    QStringList lines;
    for (int line = 0; line < 200'000; ++line)
        lines.append(u"line %1 of many"_s.arg(line));
    // Ten thousand times five units make 50'000 in a single line.
    const QString longLine = u"word "_s.repeated(10'000);
    lines[100'000] = longLine;
    TextView view;
    view.load(lines.join(u"\r\n"_s));
    QAccessibleTextInterface* text = textOf(view);

    // The accessibility interface counts in int while the buffer uses a wider type, hence the
    // casts. The line is 18 units long, with its number from 5 to 10.
    const int lineStart = int(view.buffer().lineStart(99'999));
    const Span line{lineStart, lineStart + 18, u"line 99999 of many"_s};
    QCOMPARE(spanOf(text, Side::At, lineStart + 7, QAccessible::LineBoundary), line);
    QCOMPARE(spanOf(text, Side::At, lineStart + 5, QAccessible::WordBoundary),
             (Span{lineStart + 5, lineStart + 10, u"99999"_s}));

    const int longStart = int(view.buffer().lineStart(100'000));
    // 25'002 is 5 * 5'000 + 2, so the offset is in the middle of a word that starts two units
    // before it and ends two after it.
    const int middle = longStart + 25'002;
    QCOMPARE(spanOf(text, Side::At, middle, QAccessible::WordBoundary),
             (Span{middle - 2, middle + 2, u"word"_s}));
    // The answer may be a part of the line. It has to hold the offset asked for, be shorter than
    // the line, and have the text found at that place.
    const Span piece = spanOf(text, Side::At, middle, QAccessible::LineBoundary);
    QVERIFY(piece.start <= middle && middle < piece.end);
    QVERIFY(piece.end - piece.start < longLine.size());
    QCOMPARE(piece.text, longLine.mid(piece.start - longStart, piece.end - piece.start));
    // The pieces follow one another.
    QCOMPARE(spanOf(text, Side::After, middle, QAccessible::LineBoundary).start, piece.end);
    // The piece before ends where this one starts, as the one after starts where this one ends, so
    // a reader going either way misses nothing and hears nothing twice.
    QCOMPARE(spanOf(text, Side::Before, middle, QAccessible::LineBoundary).end, piece.start);
}

void tst_TextViewAccessible::scrollToSubstringShowsItsFirstRow_data()
{
    QTest::addColumn<int>("firstShownLine");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<Shown>("shown");

    QTest::newRow("below the screen") << 0 << 5'000 << 2 << Shown::AtTheTop;
    QTest::newRow("above the screen") << 8'000 << 10 << 0 << Shown::AtTheTop;
    // Column 1'500 of the long line is where a word starts, many rows below the line's first one.
    // Its own row has to come to the top, not the start of the line.
    QTest::newRow("a later row of a wrapped line") << 0 << 7'000 << 1'500 << Shown::AtTheTop;
    // Two lines below the top, so it is in view already and nothing may move.
    QTest::newRow("on the screen") << 4'000 << 4'002 << 3 << Shown::WhereItWas;
    // The view does not scroll past the last screenful, so the last line can be shown but cannot
    // come to the top.
    QTest::newRow("in the last screenful") << 0 << 9'999 << 0 << Shown::OnTheScreen;
}

// The view's scroll bar counts positions, not lines: a substring far down a text of many
// lines is shown, not some line near the start.
void tst_TextViewAccessible::scrollToSubstringShowsItsFirstRow()
{
    QFETCH(int, firstShownLine);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(Shown, shown);

    QStringList lines;
    for (int number = 0; number < 10'000; ++number)
        lines.append(u"line %1"_s.arg(number));
    // Five hundred words, 2'500 units, enough to wrap into many rows.
    lines[7'000] = u"word "_s.repeated(500);
    TextView view;
    prepare(view, lines.join(u"\r\n"_s), 0);
    QAccessibleTextInterface* text = textOf(view);
    // An empty substring serves to bring the line for this row of the table to the top.
    text->scrollToSubstring(int(view.buffer().lineStart(firstShownLine)), 0);
    const int start = int(view.buffer().lineStart(line)) + column;
    // For a substring off the screen this rectangle means nothing; it is compared only where the
    // view should not move.
    const QRect before = text->characterRect(start);

    text->scrollToSubstring(start, start + 4);
    const QRect after = text->characterRect(start);
    const QRect viewOnScreen(view.viewport()->mapToGlobal(QPoint(0, 0)), view.viewport()->size());
    QVERIFY(viewOnScreen.contains(after));
    if (shown == Shown::AtTheTop)
        QCOMPARE(after.top(), viewOnScreen.top());
    else if (shown == Shown::WhereItWas)
        QCOMPARE(after, before);
    else
        QVERIFY(after.top() > viewOnScreen.top());
    // Scrolling for a reader shows the text and leaves the caret where the user had it.
    QCOMPARE(view.caret(), 0);
}

void tst_TextViewAccessible::editsAreUndoableSteps()
{
    TextView view;
    prepare(view, u"one two"_s, 0);
    QAccessibleEditableTextInterface* editable = accessibleOf(view)->editableTextInterface();

    // The LF comes in as CR LF, so five units are inserted, and the deletion below takes 0 to 5,
    // "one" and its break.
    editable->insertText(3, u"\nand"_s);
    QCOMPARE(view.buffer().mid(0, view.buffer().size()), u"one\r\nand two"_s);
    editable->deleteText(0, 5);
    QCOMPARE(view.buffer().mid(0, view.buffer().size()), u"and two"_s);
    editable->replaceText(4, 7, u"three"_s);
    QCOMPARE(view.buffer().mid(0, view.buffer().size()), u"and three"_s);
    // "three" is put in at 4, so the caret is after it at 4 + 5 = 9.
    QCOMPARE(view.caret(), 9);

    // Each call on the interface is one undo step. The replacement comes back whole with the first
    // undo, and the three edits do not merge though they follow one another directly.
    view.undo();
    QCOMPARE(view.buffer().mid(0, view.buffer().size()), u"and two"_s);
    view.undo();
    QCOMPARE(view.buffer().mid(0, view.buffer().size()), u"one\r\nand two"_s);
    view.undo();
    QCOMPARE(view.buffer().mid(0, view.buffer().size()), u"one two"_s);
}

// Each action starts on "ab", a break and "cd", with the caret at 2, before the break. The change
// to the text is expected first, then the caret, then the selection.
void tst_TextViewAccessible::eventsTellChangesCaretAndSelection_data()
{
    QTest::addColumn<Action>("act");
    QTest::addColumn<QList<HeardEvent>>("events");

    QTest::newRow("typing") << Action([](TextView& view) { QTest::keyClicks(&view, u"x"_s); })
                            << QList{inserted(2, u"x"_s), caretMoved(3)};
    QTest::newRow("backspace") << Action([](TextView& view) {
        QTest::keyClick(&view, Qt::Key_Backspace);
    }) << QList{removed(1, u"b"_s), caretMoved(1)};
    QTest::newRow("Enter") << Action([](TextView& view) { QTest::keyClick(&view, Qt::Key_Return); })
                           << QList{inserted(2, u"\r\n"_s), caretMoved(4)};
    // The selection is part of the setup, so its events are dropped before the typing. After the
    // replacement the selection is told as empty, from 0 to 0, with the caret at 1.
    QTest::newRow("replacing a selection") << Action([](TextView& view) {
        view.setSelection(0, 4);
        heard.clear();
        QTest::keyClicks(&view, u"Z"_s);
    }) << QList{updated(0, u"ab\r\n"_s, u"Z"_s), caretMoved(1), selected(0, 0, 1)};
    // Delete takes the break after the caret, and its events are dropped. The undo puts both units
    // back at 2 and leaves the caret after them, at 4.
    QTest::newRow("undo") << Action([](TextView& view) {
        QTest::keyClick(&view, Qt::Key_Delete);
        heard.clear();
        view.undo();
    }) << QList{inserted(2, u"\r\n"_s), caretMoved(4)};
    // Right goes over the break from 2 to 4, and Shift+Left comes back to 2 with the anchor at 4.
    // The caret is told before the selection that it makes.
    QTest::newRow("caret keys") << Action([](TextView& view) {
        QTest::keyClick(&view, Qt::Key_Right);
        QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
    }) << QList{caretMoved(4), caretMoved(2), selected(2, 4, 2)};
    // The old text is told as six spaces, one for each unit it had, so a reader learns its length
    // and not its characters.
    QTest::newRow("loading") << Action([](TextView& view) { view.load(u"new"_s); })
                             << QList{updated(0, u"      "_s, u"new"_s), caretMoved(0)};
}

void tst_TextViewAccessible::eventsTellChangesCaretAndSelection()
{
    QFETCH(Action, act);
    QFETCH(QList<HeardEvent>, events);

    // Qt delivers events only while the platform's accessibility layer is active, which
    // the offscreen platform has none of; under X with a reader's bus they are heard.
    if (!QAccessible::isActive())
        QSKIP("no accessibility layer is active on this platform");
    TextView view;
    prepare(view, u"ab\r\ncd"_s, 0);
    view.setSelection(2, 2);
    // Set after the view is prepared, so that the events of its setup go unrecorded.
    listenedTo = &view;
    // Asks for the interface so that it exists before the action. The list is cleared after this,
    // so what the call itself might cause is not counted.
    accessibleOf(view);
    heard.clear();
    act(view);
    // Compares the whole list, so an event too many, one missing or one out of order fails the
    // row.
    QCOMPARE(heard, events);
}

QTEST_MAIN(tst_TextViewAccessible)
#include "tst_TextViewAccessible.moc"
