// The view's commands when the memory runs out: each request of the text for memory fails
// in turn, the first, the second and so on, and each time the command changes nothing (the
// text, the selection, the clipboard, the undo history) and the view says so, once. Once
// every request is granted, the command does what it does with memory enough; an edit in
// place (a replace-all), its undo and its redo then leave the view where it stood.
#include "tests/support/BufferHistory.h"
#include "tests/support/TextViewSteps.h"
#include "textview/TextView.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace {

using Command = void (*)(TextView&);

const QString clipboardBefore = u"on the clipboard before"_s;

// Thousands of lines, so that the text spans blocks: a key typed at its start, then two
// long runs of lines deleted and the second deletion undone, so that there is a step to undo
// and one to redo, each of many characters. The selection runs over many lines.
void prepareEdited(TextView& view)
{
    QString text;
    for (int line = 0; line < 4000; ++line)
        text += u"line %1 of the text\r\n"_s.arg(line);
    prepare(view, text, 0);
    QTest::keyClicks(&view, u"#"_s);
    view.setSelection(1000, 30'000);
    press(view, QKeySequence(QKeySequence::Delete));
    view.setSelection(2000, 40'000);
    press(view, QKeySequence(QKeySequence::Delete));
    press(view, QKeySequence(QKeySequence::Undo));
    view.setSelection(500, 35'000);
    QApplication::clipboard()->setText(clipboardBefore);
}

void commitOverTheSelection(TextView& view)
{
    QInputMethodEvent commit;
    commit.setCommitString(u"漢字"_s);
    QApplication::sendEvent(&view, &commit);
}

// What the user sees of the view: the line of the top row, and the caret's line and column.
std::tuple<qsizetype, qsizetype, qsizetype> placeOf(const TextView& view)
{
    const TextBuffer& text = view.buffer();
    const LineColumn caret = text.lineColumnOf(view.caret());
    return {text.lineOf(view.positionAt(QPointF(0, 0))), caret.line, caret.column};
}

void screenReaderInsertsOverTheSelection(TextView& view)
{
    QAccessible::queryAccessibleInterface(&view)->editableTextInterface()->replaceText(
        int(view.selectionStart()), int(view.selectionEnd()), u"heard"_s);
}

} // namespace

Q_DECLARE_METATYPE(Command)

class tst_TextViewOutOfMemory : public QObject {
    Q_OBJECT
private slots:
    void commandsChangeNothingWithoutTheirMemory_data();
    void commandsChangeNothingWithoutTheirMemory();
    void editInPlaceAndItsUndoAndRedoKeepTheViewWithoutTheirMemory();
    void memoryRunningOutAfterTheChangeLeavesTheViewWhole_data();
    void memoryRunningOutAfterTheChangeLeavesTheViewWhole();
};

void tst_TextViewOutOfMemory::commandsChangeNothingWithoutTheirMemory_data()
{
    QTest::addColumn<Command>("command");
    QTest::newRow("copy") << Command([](TextView& v) { press(v, QKeySequence::Copy); });
    QTest::newRow("cut") << Command([](TextView& v) { press(v, QKeySequence::Cut); });
    QTest::newRow("a key typed over the selection")
        << Command([](TextView& v) { QTest::keyClicks(&v, u"x"_s); });
    QTest::newRow("Enter over the selection")
        << Command([](TextView& v) { press(v, QKeySequence(u"Return"_s)); });
    QTest::newRow("Delete over the selection")
        << Command([](TextView& v) { press(v, QKeySequence::Delete); });
    QTest::newRow("Backspace over the selection")
        << Command([](TextView& v) { press(v, QKeySequence(u"Backspace"_s)); });
    QTest::newRow("paste over the selection")
        << Command([](TextView& v) { press(v, QKeySequence::Paste); });
    QTest::newRow("undo") << Command([](TextView& v) { press(v, QKeySequence::Undo); });
    QTest::newRow("redo") << Command([](TextView& v) { press(v, QKeySequence(u"Ctrl+Y"_s)); });
    QTest::newRow("an input method's commit over the selection") << Command(commitOverTheSelection);
    QTest::newRow("a screen reader's text over the selection")
        << Command(screenReaderInsertsOverTheSelection);
}

void tst_TextViewOutOfMemory::commandsChangeNothingWithoutTheirMemory()
{
    QFETCH(Command, command);
    TextView expected;
    prepareEdited(expected);
    command(expected);
    const QString clipboardAfter = QApplication::clipboard()->text();

    TextView view;
    prepareEdited(view);
    QSignalSpy told(&view, &TextView::outOfMemory);
    int granted = 0;
    for (;; ++granted) {
        const TextBuffer before = view.buffer();
        const std::pair selection{view.anchor(), view.caret()};
        view.buffer().failAllocations(256, granted);
        command(view);
        view.buffer().failAllocations(-1);
        if (told.isEmpty())
            break;
        QCOMPARE(told.size(), 1);
        told.clear();
        QVERIFY2(sameTextAndHistory(view.buffer(), before),
                 qPrintable(u"changed when request %1 failed"_s.arg(granted + 1)));
        QCOMPARE(std::pair(view.anchor(), view.caret()), selection);
        QCOMPARE(QApplication::clipboard()->text(), clipboardBefore);
        QCOMPARE(view.buffer().invariantFailure(), QString());
    }
    QVERIFY2(granted > 0, "the command asked for no memory that could fail");
    QVERIFY(sameTextAndHistory(view.buffer(), expected.buffer()));
    QCOMPARE(QApplication::clipboard()->text(), clipboardAfter);
    QCOMPARE(view.caret(), expected.caret());
}

// The edit replaces many lines before the caret's with longer ones, as a replace-all of
// matches above the view does, so that a view that followed the change would move.
void tst_TextViewOutOfMemory::editInPlaceAndItsUndoAndRedoKeepTheViewWithoutTheirMemory()
{
    TextView view;
    prepareEdited(view);
    const qsizetype caret = view.buffer().lineStart(2500) + 4;
    view.setSelection(caret, caret);
    const qsizetype end = view.buffer().lineStart(2000);
    const QString replaced = view.buffer().mid(0, end).replace(u"line"_s, u"LINE NUMBER"_s);
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"the edit in place",
         [&] { view.attempt([&] { view.replaceInPlace(0, end, replaced); }); }},
        {"its undo", [&] { press(view, QKeySequence::Undo); }},
        {"its redo", [&] { press(view, QKeySequence(u"Ctrl+Y"_s)); }},
    };
    const auto place = placeOf(view);
    QSignalSpy told(&view, &TextView::outOfMemory);
    for (const auto& [name, step] : steps) {
        int granted = 0;
        for (;; ++granted) {
            const TextBuffer before = view.buffer();
            view.buffer().failAllocations(256, granted);
            step();
            view.buffer().failAllocations(-1);
            if (told.isEmpty())
                break;
            told.clear();
            QVERIFY2(sameTextAndHistory(view.buffer(), before), name);
            QVERIFY2(placeOf(view) == place, name);
        }
        QVERIFY2(granted > 0, name);
        QVERIFY2(placeOf(view) == place, name);
        QCOMPARE(view.buffer().invariantFailure(), QString());
    }
    QCOMPARE(view.buffer().mid(0, replaced.size()), replaced);
}

void tst_TextViewOutOfMemory::memoryRunningOutAfterTheChangeLeavesTheViewWhole_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QKeySequence>("takenBackBy");
    QTest::newRow("a key typed over the selection")
        << Command([](TextView& v) { QTest::keyClicks(&v, u"x"_s); }) << QKeySequence(u"Ctrl+Z"_s);
    QTest::newRow("undo") << Command([](TextView& v) { press(v, QKeySequence::Undo); })
                          << QKeySequence(u"Ctrl+Y"_s);
}

// Even the smallest requests fail in turn, the line texts the view lays out after a change
// among them: the command changes nothing, or it is done whole and the view shows the text
// as it is, its caret within it.
void tst_TextViewOutOfMemory::memoryRunningOutAfterTheChangeLeavesTheViewWhole()
{
    QFETCH(Command, command);
    QFETCH(QKeySequence, takenBackBy);
    TextView expected;
    prepareEdited(expected);
    command(expected);

    TextView view;
    prepareEdited(view);
    const QString before = view.buffer().text();
    QSignalSpy told(&view, &TextView::outOfMemory);
    for (int granted = 0; view.buffer().text() == before; ++granted) {
        QVERIFY(granted < 1000);
        view.buffer().failAllocations(1, granted);
        command(view);
        view.buffer().failAllocations(-1);
    }
    QVERIFY(sameTextAndHistory(view.buffer(), expected.buffer()));
    QVERIFY(view.caret() <= view.buffer().size() && view.anchor() <= view.buffer().size());
    QVERIFY(!told.isEmpty());
    view.repaint();
    press(view, QKeySequence(u"Ctrl+End"_s));
    QVERIFY(!view.cursorRect(view.caret()).isEmpty());
    press(view, takenBackBy);
    QCOMPARE(view.buffer().text(), before);
}

QTEST_MAIN(tst_TextViewOutOfMemory)
#include "tst_TextViewOutOfMemory.moc"
