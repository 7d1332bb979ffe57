// The buffer commands from the user's side: the send keys and menu items of a document,
// closing up and clearing the buffer, and cut, copy and paste on the focused box.
#include "platform/RichTextBox.h"
#include "tests/support/ProgramTestCase.h"
#include "windows/document/frmDocument.h"
#include "windows/main/frmMain.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;

// A letter key as the X server delivers it: with Ctrl held its text is the control
// character, which no box inserts.
void pressLetter(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Key_C is two past Key_A, so with Ctrl its text is character 3, and without Ctrl it is "c".
    const QChar letter = modifiers.testFlag(Qt::ControlModifier) ? QChar(key - Qt::Key_A + 1)
                                                                 : QChar(key - Qt::Key_A + u'a');
    // sendKeyEvent takes the text as an argument, so the control character reaches the widget as
    // made above; Click sends the press and the release.
    QTest::sendKeyEvent(QTest::Click, widget, key, QString(letter), modifiers);
}

} // namespace

class tst_BufferCommands : public ProgramTestCase {
    Q_OBJECT
private slots:
    void sendSelectionStartsANewLine_data();
    void sendSelectionStartsANewLine();
    void ctrlAltCSendsTheCurrentLine_data();
    void ctrlAltCSendsTheCurrentLine();
    void otherKeysSendNothing_data();
    void otherKeysSendNothing();
    void sendKeysInTheBufferDoNothing();
    void closeUpHalvesRunsOfLineBreaks();
    void withoutADocumentOnlyTheBufferCommandsWork();
    void cutActsOnTheFocusedBox();

private:
    // Goes through the active window without a null check, so it must not be called once the last
    // document is closed.
    RichTextBox* document() const { return frame()->ActiveForm()->rtfText; }
    RichTextBox* buffer() const { return frame()->rtfLog; }
};

void tst_BufferCommands::sendSelectionStartsANewLine_data()
{
    QTest::addColumn<QString>("buffer");
    QTest::addColumn<int>("selectedLength");
    QTest::addColumn<QString>("expected");
    // The line break goes in front of the text sent, even when the buffer is empty.
    QTest::newRow("empty buffer, abc selected") << QString() << 3 << u"\r\nabc"_s;
    // An empty selection still adds its line break, so "x" becomes "x" and CR LF.
    QTest::newRow("nothing selected") << u"x"_s << 0 << u"x\r\n"_s;
}

void tst_BufferCommands::sendSelectionStartsANewLine()
{
    QFETCH(QString, buffer);
    QFETCH(int, selectedLength);
    QFETCH(QString, expected);
    // The fetched string hides the accessor of the same name, hence this->.
    this->buffer()->setText(buffer);
    document()->setText(u"abcdef"_s);
    document()->setSelStart(0);
    document()->setSelLength(selectedLength);

    pressLetter(document(), Qt::Key_V, ctrlAlt);
    QCOMPARE(this->buffer()->Text(), expected);
    // The menu item has to do the same as the key, and the selection must have survived the first
    // send: with "abc" selected the buffer now holds the break and "abc" twice.
    frame()->mnuEditCopyBuff->trigger();
    QCOMPARE(this->buffer()->Text(), expected + u"\r\n"_s + u"abcdef"_s.left(selectedLength));
    QCOMPARE(document()->Text(), u"abcdef"_s);
}

void tst_BufferCommands::ctrlAltCSendsTheCurrentLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("sent");
    // CR and LF count as one position each: "one" is 0 to 2, its break 3 and 4, "two" 5 to 7, its
    // break starts at 8, and "three" begins at 10. Carets 5, 6 and 8 therefore all belong to
    // "two".
    const QString threeLines = u"one\r\ntwo\r\nthree"_s;
    QTest::newRow("inside a middle line") << threeLines << 6 << u"two"_s;
    QTest::newRow("start of a middle line") << threeLines << 5 << u"two"_s;
    QTest::newRow("end of a middle line") << threeLines << 8 << u"two"_s;
    QTest::newRow("last line without a break") << threeLines << 12 << u"three"_s;
    QTest::newRow("first line") << threeLines << 0 << u"one"_s;
    // Position 5 lies between the two breaks, on a line with no text, so a bare line break is
    // sent.
    QTest::newRow("empty line") << u"one\r\n\r\nthree"_s << 5 << QString();
    QTest::newRow("empty document") << QString() << 0 << QString();
}

void tst_BufferCommands::ctrlAltCSendsTheCurrentLine()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, sent);
    buffer()->setText(u"log"_s);
    document()->setText(text);
    document()->setSelStart(caret);

    pressLetter(document(), Qt::Key_C, ctrlAlt);
    QCOMPARE(buffer()->Text(), u"log\r\n"_s + sent);
    // Sending the line must not leave it selected in the document.
    QCOMPARE(document()->SelLength(), 0);

    // The second send gives the same line again, so the first one has to leave the caret on it.
    frame()->mnuEditSendLine->trigger();
    QCOMPARE(buffer()->Text(), u"log\r\n"_s + sent + u"\r\n"_s + sent);
}

void tst_BufferCommands::otherKeysSendNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // The modifiers have to match exactly: one too many, as here, or one too few, as in the next
    // two rows, and the key is no send key.
    QTest::newRow("Ctrl+Alt+Shift+C") << int(Qt::Key_C) << int(ctrlAlt | Qt::ShiftModifier);
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier);
    QTest::newRow("Alt+C") << int(Qt::Key_C) << int(Qt::AltModifier);
    QTest::newRow("Ctrl+Alt+X") << int(Qt::Key_X) << int(ctrlAlt);
}

void tst_BufferCommands::otherKeysSendNothing()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    document()->setText(u"line"_s);
    pressLetter(document(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Nothing was put into the buffer beforehand, so an empty text means that not even a line
    // break was sent.
    QCOMPARE(buffer()->Text(), QString());
}

void tst_BufferCommands::sendKeysInTheBufferDoNothing()
{
    document()->setText(u"line"_s);
    document()->setSelLength(4);
    buffer()->setText(u"kept"_s);
    buffer()->setSelStart(4);
    pressLetter(buffer(), Qt::Key_C, ctrlAlt);
    pressLetter(buffer(), Qt::Key_V, ctrlAlt);
    // Had either key been taken as a send, the document's "line" would be in the buffer, as its
    // selection and its current line are the same text.
    QVERIFY(!buffer()->Text().contains(u"line"_s));
}

void tst_BufferCommands::closeUpHalvesRunsOfLineBreaks()
{
    // A pair of breaks becomes one and an odd one is kept, so three give two, two give one, and a
    // single break stays however often the command runs.
    buffer()->setText(u"a\r\n\r\n\r\nb"_s);
    frame()->mnuBuffDelCrLf->trigger();
    QCOMPARE(buffer()->Text(), u"a\r\n\r\nb"_s);
    frame()->mnuBuffDelCrLf->trigger();
    QCOMPARE(buffer()->Text(), u"a\r\nb"_s);
    frame()->mnuBuffDelCrLf->trigger();
    QCOMPARE(buffer()->Text(), u"a\r\nb"_s);
}

void tst_BufferCommands::withoutADocumentOnlyTheBufferCommandsWork()
{
    frame()->ActiveForm()->close();
    QVERIFY(!frame()->ActiveForm());
    buffer()->setText(u"a\r\n\r\nb"_s);
    // With no active window these three must return before they touch a document or add a line
    // break to the buffer.
    frame()->mnuEditCopyBuff->trigger();
    frame()->mnuEditSendLine->trigger();
    frame()->selLine();
    QCOMPARE(buffer()->Text(), u"a\r\n\r\nb"_s);

    frame()->mnuBuffDelCrLf->trigger();
    QCOMPARE(buffer()->Text(), u"a\r\nb"_s);
    frame()->mnuBuffClear->trigger();
    QCOMPARE(buffer()->Text(), QString());
}

void tst_BufferCommands::cutActsOnTheFocusedBox()
{
    document()->setText(u"document"_s);
    document()->setSelStart(0);
    // Both boxes have three characters selected, so the texts afterwards tell which of them was
    // cut.
    document()->setSelLength(3);
    buffer()->setText(u"buffer"_s);
    buffer()->setSelStart(0);
    buffer()->setSelLength(3);
    frame()->activateWindow();
    buffer()->setFocus();
    // Focus arrives only after the window has become active, so it is waited for; the command acts
    // on the box that has it.
    QTRY_COMPARE(QApplication::focusWidget(), buffer());

    frame()->mnuEditXCV.at(0)->trigger();
    QCOMPARE(buffer()->Text(), u"buffer"_s); // the keystroke comes after the command
    QTRY_COMPARE(buffer()->Text(), u"fer"_s);
    QCOMPARE(QApplication::clipboard()->text(), u"buf"_s);
    QCOMPARE(document()->Text(), u"document"_s);

    document()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), document());
    // Item 0 cuts and item 2 pastes. The document's selection has lasted while the focus was
    // elsewhere, so "buf" replaces "doc" and "document" becomes "bufument".
    frame()->mnuEditXCV.at(2)->trigger();
    QTRY_COMPARE(document()->Text(), u"bufument"_s);
}

QTEST_MAIN(tst_BufferCommands)
#include "tst_BufferCommands.moc"
