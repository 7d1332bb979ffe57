// The commands of the windows when the text they work on cannot get its memory: sending the
// selection or the line to the buffer, closing up and clearing the buffer, a drop of text,
// Search, Replace and Replace All. Each is refused with the one message, and the document,
// the buffer and their undo histories stay as they were; with memory enough, the same
// command goes through.
#include "platform/RichTextBox.h"
#include "tests/support/BufferHistory.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ProgramTestCase.h"
#include "windows/document/frmDocument.h"
#include "windows/main/frmMain.h"
#include "windows/search/frmReplace.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

using Command = void (*)(frmMain* frame);

RichTextBox* documentOf(frmMain* frame)
{
    return frame->ActiveForm()->rtfText;
}

// The search dialog opened over the document, as Ctrl+F opens it, and a button pressed.
void replaceInDocument(frmMain* frame, QPushButton* frmReplace::*button)
{
    frame->mnuEditSrchRep->trigger();
    frmReplace* dialog = frmReplace::instance();
    dialog->TextBox = documentOf(frame);
    dialog->cmbRep[0]->setEditText(u"line 9"_s);
    dialog->cmbRep[1]->setEditText(u"LINE NINE"_s);
    (dialog->*button)->click();
}

// Which text runs out of memory.
enum class Box { Document, Buffer };

} // namespace

Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Box)

class tst_CommandsOutOfMemory : public ProgramTestCase {
    Q_OBJECT
private slots:
    void commandsAreRefusedAndChangeNothing_data();
    void commandsAreRefusedAndChangeNothing();
};

void tst_CommandsOutOfMemory::commandsAreRefusedAndChangeNothing_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<Box>("starved");
    QTest::newRow("send the selection, the selection too long")
        << Command([](frmMain* f) { f->mnuEditCopyBuff->trigger(); }) << Box::Document;
    QTest::newRow("send the selection, the buffer too full")
        << Command([](frmMain* f) { f->mnuEditCopyBuff->trigger(); }) << Box::Buffer;
    QTest::newRow("send the line")
        << Command([](frmMain* f) { f->mnuEditSendLine->trigger(); }) << Box::Document;
    QTest::newRow("close up the buffer")
        << Command([](frmMain* f) { f->mnuBuffDelCrLf->trigger(); }) << Box::Buffer;
    QTest::newRow("clear the buffer")
        << Command([](frmMain* f) { f->mnuBuffClear->trigger(); }) << Box::Buffer;
    QTest::newRow("a drop of text on the document") << Command([](frmMain* f) {
        Fixtures::drop(documentOf(f)->viewport(), Fixtures::plainText(QString(300, u'd')));
    }) << Box::Document;
    QTest::newRow("Search") << Command([](frmMain* f) {
        replaceInDocument(f, &frmReplace::cmdSearch);
    }) << Box::Document;
    QTest::newRow("Replace") << Command([](frmMain* f) {
        replaceInDocument(f, &frmReplace::cmdRep);
    }) << Box::Document;
    QTest::newRow("Replace All") << Command([](frmMain* f) {
        replaceInDocument(f, &frmReplace::cmdRepAll);
    }) << Box::Document;
}

// The document holds a long line and then a few thousand short ones, in many blocks and
// edited, with a run of lines selected from within the long line; the buffer holds lines of
// its own, edited as well. Every request of the short text for a string of a few hundred
// characters fails.
void tst_CommandsOutOfMemory::commandsAreRefusedAndChangeNothing()
{
    QFETCH(Command, command);
    QFETCH(Box, starved);
    RichTextBox* document = documentOf(frame());
    QString text;
    for (int line = 0; line < 1500; ++line)
        text += u"line %1 of the document\r\n\r\n"_s.arg(line);
    document->setText(QString(400, u'l') + u"\r\n"_s + text);
    document->appendText(u"!"_s);
    document->setSelStart(200);
    document->setSelLength(4000);
    RichTextBox* buffer = frame()->rtfLog;
    buffer->setText(text);
    buffer->appendText(u"!"_s);
    const TextBuffer documentBefore = document->buffer();
    const TextBuffer bufferBefore = buffer->buffer();

    RichTextBox* starving = starved == Box::Document ? document : buffer;
    starving->buffer().failAllocations(256);
    command(frame());
    starving->buffer().failAllocations(-1);
    QCOMPARE(desktop().messageBoxes.size(), 1);
    QCOMPARE(desktop().messageBoxes.first().text,
             u"メモリが足りないため、この操作を行えませんでした。"_s);
    QVERIFY(sameTextAndHistory(document->buffer(), documentBefore));
    QVERIFY(sameTextAndHistory(buffer->buffer(), bufferBefore));

    desktop().messageBoxes.clear();
    command(frame());
    QVERIFY(desktop().messageBoxes.isEmpty());
    // It did what it does: a text changed, or the search selected what it found.
    QVERIFY(!sameTextAndHistory(document->buffer(), documentBefore) ||
            !sameTextAndHistory(buffer->buffer(), bufferBefore) || document->SelStart() != 200);
}

QTEST_MAIN(tst_CommandsOutOfMemory)
#include "tst_CommandsOutOfMemory.moc"
