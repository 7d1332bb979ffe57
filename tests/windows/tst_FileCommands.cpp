// The File menu from the user's side, with the file dialogs answered by the fake desktop:
// captions as the record of a window's file, Shift_JIS on disk, and failures reported
// without losing the text or the file.
#include "platform/Picture.h"
#include "platform/RichTextBox.h"
#include "platform/StatusBar.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ProgramTestCase.h"
#include "windows/document/frmDocument.h"
#include "windows/main/frmMain.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// "日本語" CR LF "abc", then a byte that starts no character (0x85 0x40 is unassigned).
const QByteArray shiftJisFile = "\x93\xfa\x96\x7b\x8c\xea\r\nabc\x85\x40"_ba;
} // namespace

class tst_FileCommands : public ProgramTestCase {
    Q_OBJECT
private slots:
    void openThenCancelOpensNothing();
    void openReadsShiftJisAndSaveWritesTheSameBytes();
    void openOfAMissingFileReportsAndKeepsADocumentCaption();
    void openTellsOfTheCopyThatACutOffSaveLeft();
    void saveOfANewWindowAsksForAName_data();
    void saveOfANewWindowAsksForAName();
    void refusedSaveLeavesTheFileAndTheText();
    void failedSaveNamesThePathAndTheReason_data();
    void failedSaveNamesThePathAndTheReason();
    void aPictureWindowSavesUnderANameAndReadsNothingAgain();
    void closeClosesTheActiveWindowOrNothing();

private:
    frmDocument* active() const { return frame()->ActiveForm(); }
    QString path(const QString& name) const { return m_files.filePath(name); }

    // One folder serves all the tests of the object, and files written by earlier tests are still
    // there. A test that needs a file to be absent must use a name that no other test writes.
    QTemporaryDir m_files;
};

void tst_FileCommands::openThenCancelOpensNothing()
{
    // No answer has been set, and the fake desktop then acts as if the user had cancelled the
    // dialog.
    frame()->mnuFileOpen->trigger();
    QCOMPARE(desktop().fileDialogs.size(), 1);
    QCOMPARE(desktop().fileDialogs.first().kind, Desktop::FileDialogKind::Open);
    QCOMPARE(desktop().fileDialogs.first().title, u"開く"_s);
    QVERIFY(desktop().fileDialogs.first().filter.startsWith(u"すべてのﾌｧｲﾙ (*.*)"_s));
    QCOMPARE(frame()->sbar->panelText(u"numWins"_s), u"ウィンドウ数: 1"_s);
    QCOMPARE(active()->windowTitle(), u"Document 1"_s);
}

void tst_FileCommands::openReadsShiftJisAndSaveWritesTheSameBytes()
{
    const QString file = path(u"notes.txt"_s);
    QVERIFY(FileBytes::write(file, shiftJisFile));
    desktop().fileDialogAnswers = {file};

    frame()->mnuFileOpen->trigger();
    QCOMPARE(active()->windowTitle(), file);
    // Compares only the readable start; how the bytes after "abc" are shown is left open.
    QVERIFY(active()->rtfText->Text().startsWith(u"日本語\r\nabc"_s));
    QCOMPARE(frame()->sbar->panelText(u"numWins"_s), u"ウィンドウ数: 2"_s);

    // Without this change on disk, a save that wrote nothing would pass the comparison below.
    FileBytes::write(file, "changed on disk"_ba);
    frame()->mnuFileSave->trigger();
    QCOMPARE(desktop().fileDialogs.size(), 1); // no dialog for a window with a file
    // The last two bytes stand for no character and must still come back from the text unchanged.
    QCOMPARE(FileBytes::read(file), shiftJisFile);
}

void tst_FileCommands::openOfAMissingFileReportsAndKeepsADocumentCaption()
{
    const QString missing = path(u"missing.txt"_s);
    desktop().fileDialogAnswers = {missing};
    frame()->mnuFileOpen->trigger();

    QCOMPARE(desktop().messageBoxes.size(), 1);
    QVERIFY(desktop().messageBoxes.first().text.contains(missing));
    // The window opens all the same, under a numbered caption. With the missing path as its
    // caption, a later save would write there without asking.
    QCOMPARE(active()->windowTitle(), u"Document 2"_s);
    // Trying to open a file must not create it.
    QVERIFY(!QFile::exists(missing));
}

// A save in place cut off after it copied the old content: the next open names the copy
// in one message, asks nothing and opens the file as it is.
void tst_FileCommands::openTellsOfTheCopyThatACutOffSaveLeft()
{
    const QString file = path(u"notes.txt"_s);
    const QString copy = path(u"notes.txt.kelvora-backup"_s);
    QVERIFY(FileBytes::write(file, "half new"_ba));
    QVERIFY(FileBytes::write(copy, "old whole"_ba));
    QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner));
    desktop().fileDialogAnswers = {file};

    frame()->mnuFileOpen->trigger();
    QCOMPARE(active()->windowTitle(), file);
    QCOMPARE(active()->rtfText->Text(), u"half new"_s);
    QCOMPARE(desktop().messageBoxes.size(), 1);
    QVERIFY2(desktop().messageBoxes.first().text.contains(copy),
             qPrintable(desktop().messageBoxes.first().text));
    QCOMPARE(desktop().messageBoxes.first().icon, int(QMessageBox::Information));
    // The copy is neither put back nor deleted; that choice stays with the user.
    QCOMPARE(FileBytes::read(copy), "old whole"_ba);
}

void tst_FileCommands::saveOfANewWindowAsksForAName_data()
{
    QTest::addColumn<QString>("caption");
    // None of these captions counts as a file name, so saving has to ask for one.
    QTest::newRow("numbered") << u"Document 1"_s;
    QTest::newRow("several files dropped") << u"Document - MultiFiles"_s;
    QTest::newRow("just the prefix") << u"Document"_s;
}

void tst_FileCommands::saveOfANewWindowAsksForAName()
{
    QFETCH(QString, caption);
    // The row's name gives each row a file of its own, so the check that nothing was written holds
    // although the folder is shared.
    const QString file = path(QString::fromLatin1(QTest::currentDataTag()) + u".txt"_s);
    active()->setWindowTitle(caption);
    active()->rtfText->setText(u"一行目\r\nsecond"_s);
    // Answers are used up in order: the first dialog is cancelled, the second returns the file.
    desktop().fileDialogAnswers = {QString(), file};

    frame()->mnuFileSave->trigger(); // cancelled: nothing changes
    QCOMPARE(active()->windowTitle(), caption);
    QVERIFY(!QFile::exists(file));

    frame()->mnuFileSave->trigger();
    QCOMPARE(desktop().fileDialogs.size(), 2);
    QCOMPARE(desktop().fileDialogs.last().kind, Desktop::FileDialogKind::Save);
    QCOMPARE(desktop().fileDialogs.last().title, u"名前を付けて保存"_s);
    QCOMPARE(active()->windowTitle(), file);
    // The three kanji take two bytes each in Shift_JIS, and the CR LF is written as it stands in
    // the text.
    QCOMPARE(FileBytes::read(file), "\x88\xea\x8d\x73\x96\xda\r\nsecond"_ba);

    active()->rtfText->setText(u"third"_s);
    frame()->mnuFileSave->trigger();
    // The caption is now the path, so this save goes straight to the file and the count of dialogs
    // stays at 2.
    QCOMPARE(desktop().fileDialogs.size(), 2);
    QCOMPARE(FileBytes::read(file), "third"_ba);
}

void tst_FileCommands::refusedSaveLeavesTheFileAndTheText()
{
    const QString file = path(u"kept.txt"_s);
    QVERIFY(FileBytes::write(file, "old content"_ba));
    // The caption alone ties the window to the file; nothing has been opened here.
    active()->setWindowTitle(file);
    active()->rtfText->setText(u"line one\r\n\u00A9 2026"_s);

    frame()->mnuFileSave->trigger();
    QCOMPARE(desktop().messageBoxes.size(), 1);
    const QString message = desktop().messageBoxes.first().text;
    QVERIFY2(message.contains(u"\u00A9"_s) && message.contains(u"2"_s), qPrintable(message));
    QCOMPARE(desktop().messageBoxes.first().icon, int(QMessageBox::Critical));
    // The text must be encoded before the file is touched: opening it for writing first would
    // already have emptied it.
    QCOMPARE(FileBytes::read(file), "old content"_ba);
    QCOMPARE(active()->rtfText->Text(), u"line one\r\n\u00A9 2026"_s);
}

void tst_FileCommands::failedSaveNamesThePathAndTheReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a file is no folder")
        << u"plain/inside.txt"_s << u"パスの途中にフォルダーではないファイルがあります。"_s;
    QTest::newRow("a folder in the way") << u"folder"_s << u"同じ名前のフォルダーがあります。"_s;
    QTest::newRow("no such folder")
        << u"missing/new.txt"_s << u"ファイルまたはフォルダーが見つかりません。"_s;
    // On Linux this device accepts an open and fails the write for lack of space. The reason
    // expected here is about the kind of file instead, so it is refused for what it is.
    QTest::newRow("a device") << u"/dev/full"_s << u"通常のファイルではありません。"_s;
}

void tst_FileCommands::failedSaveNamesThePathAndTheReason()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    // The obstacles for all the rows are set up each time: "plain" is a file where a row wants a
    // folder, and "folder" a folder where a row wants a file.
    QVERIFY(FileBytes::write(path(u"plain"_s), "x"_ba));
    QVERIFY(QDir(m_files.path()).mkpath(u"folder"_s));
    // QTemporaryDir::filePath does not accept an absolute path, so the device's name is used as it
    // is.
    const QString impossible = name.startsWith(u'/') ? name : path(name);
    desktop().fileDialogAnswers = {impossible};
    active()->rtfText->setText(u"text"_s);

    frame()->mnuFileSaveAs->trigger();
    // The window takes the chosen name even though the save failed.
    QCOMPARE(active()->windowTitle(), impossible);
    QCOMPARE(desktop().messageBoxes.size(), 1);
    QCOMPARE(desktop().messageBoxes.first().text,
             u"ファイルに保存できません: "_s + impossible + u'\n' + reason);
    QCOMPARE(desktop().messageBoxes.first().title, u"KelvoraII"_s);
    QCOMPARE(active()->rtfText->Text(), u"text"_s);
}

void tst_FileCommands::aPictureWindowSavesUnderANameAndReadsNothingAgain()
{
    const QString picture = path(u"photo.bmp"_s);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(picture, "BMP"));
    // Kept to show afterwards that the picture was not overwritten.
    const QByteArray pictureBytes = FileBytes::read(picture);
    frame()->ProcessFile(picture);
    QCOMPARE(active()->windowTitle(), picture);

    frame()->mnuFileSave->trigger(); // cancelled
    // A caption with a path normally saves without asking. A picture window is the exception,
    // because its text would otherwise replace the picture.
    QCOMPARE(desktop().fileDialogs.size(), 1);
    QCOMPARE(FileBytes::read(picture), pictureBytes);

    // Nor can the picture's bytes be read into the text as another encoding.
    emit frame()->mnuFileFormat->aboutToShow();
    // The signal emitted above stands for opening the menu, which is when the items are brought up
    // to date.
    for (QAction* reopen : std::as_const(frame()->mnuFileReopen))
        QVERIFY(!reopen->isEnabled());
}

void tst_FileCommands::closeClosesTheActiveWindowOrNothing()
{
    frame()->mnuFileClose->trigger();
    QVERIFY(!active());
    QCOMPARE(frame()->sbar->panelText(u"numWins"_s), u"ウィンドウ数: 0"_s);
    // From here on there is no active window, and closing or saving must do nothing: no dialog, no
    // message, no crash.
    frame()->mnuFileClose->trigger();
    frame()->mnuFileSave->trigger();
    frame()->mnuFileSaveAs->trigger();
    QVERIFY(desktop().messageBoxes.isEmpty());
    QVERIFY(desktop().fileDialogs.isEmpty());
}

QTEST_MAIN(tst_FileCommands)
#include "tst_FileCommands.moc"
