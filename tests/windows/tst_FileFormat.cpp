// The format of a document's file from the user's side: what the status bar shows, what
// Save writes, and the File menu's choices of encoding and line breaks, with the file
// dialogs answered by the fake desktop.
#include "platform/RichTextBox.h"
#include "platform/StatusBar.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ProgramTestCase.h"
#include "windows/document/frmDocument.h"
#include "windows/main/frmMain.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// The items of the format submenu, by their index in each of its lists.
enum SaveItem { saveShiftJis, saveUtf8, saveUtf8WithMark };
enum BreakItem { breakCrLf, breakLf, breakCr };
enum ReopenItem { reopenShiftJis, reopenUtf8 };

} // namespace

class tst_FileFormat : public ProgramTestCase {
    Q_OBJECT
private slots:
    void openShowsTheFormatAndSaveKeepsIt_data();
    void openShowsTheFormatAndSaveKeepsIt();
    void anOddFileComesBackUntouched_data();
    void anOddFileComesBackUntouched();
    void aNewDocumentIsShiftJisWithCrLf();
    void convertingTheBreaksMakesEveryOneOfAKind();
    void aChosenEncodingIsWhatSaveWrites();
    void aCharacterTheEncodingCannotHoldRefusesTheSave();
    void reopenInAnotherEncodingIsOneUndoStep();
    void reopenOfAFileThatWentLeavesTheDocument();
    void aFileDroppedOnADocumentGivesItsFormat();
    void aClickOnThePanelPopsUpTheFormatMenu();

private:
    frmDocument* active() const { return frame()->ActiveForm(); }
    QString panel() const { return frame()->sbar->panelText(u"format"_s); }
    QString open(const QByteArray& bytes);
    void typeAtStart(const QString& text);
    void type(const QString& text);

    QTemporaryDir m_files;
};

QString tst_FileFormat::open(const QByteArray& bytes)
{
    const QString file = m_files.filePath(QString::fromLatin1(QTest::currentTestFunction()));
    FileBytes::write(file, bytes);
    desktop().fileDialogAnswers = {file};
    frame()->mnuFileOpen->trigger();
    return file;
}

// Types the text at the start of the document as an input method commits it.
void tst_FileFormat::typeAtStart(const QString& text)
{
    active()->rtfText->setSelStart(0);
    type(text);
}

void tst_FileFormat::type(const QString& text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(active()->rtfText, &commit);
}

void tst_FileFormat::openShowsTheFormatAndSaveKeepsIt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("typedAtStart"); // the bytes of "x" then of "あ"

    QTest::newRow("UTF-8, LF") << "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\n#!/bin/sh\n"_ba
                               << u"UTF-8 LF"_s << "x\xe3\x81\x82"_ba;
    QTest::newRow("UTF-8 with its mark, no final break")
        << "\xef\xbb\xbf\xe6\x97\xa5\xe6\x9c\xac\r\nend"_ba << u"UTF-8 BOM 付き CRLF"_s
        << "x\xe3\x81\x82"_ba;
    QTest::newRow("Shift_JIS, CR LF, a duplicated code")
        << "\x93\xfa\x96\x7b\r\n\xfa\x54\r\n"_ba << u"Shift_JIS CRLF"_s << "x\x82\xa0"_ba;
    QTest::newRow("mixed breaks") << "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\na\r\nb\nc\rd"_ba
                                  << u"UTF-8 改行混在"_s << "x\xe3\x81\x82"_ba;
}

// An untouched save writes the very bytes read; an edit changes only the bytes it made.
void tst_FileFormat::openShowsTheFormatAndSaveKeepsIt()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QFETCH(QByteArray, typedAtStart);
    const QString file = open(bytes);
    QCOMPARE(panel(), shown);

    frame()->mnuFileSave->trigger();
    QCOMPARE(FileBytes::read(file), bytes);

    typeAtStart(u"xあ"_s);
    frame()->mnuFileSave->trigger();
    QVERIFY(desktop().messageBoxes.isEmpty());
    const qsizetype mark = bytes.startsWith("\xef\xbb\xbf") ? 3 : 0;
    QCOMPARE(FileBytes::read(file), bytes.left(mark) + typedAtStart + bytes.mid(mark));
}

void tst_FileFormat::anOddFileComesBackUntouched_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QRandomGenerator random(7);
    QByteArray randomBytes(4096, Qt::Uninitialized);
    for (char& byte : randomBytes)
        byte = char(random.bounded(256));
    QByteArray everyByte;
    for (int round = 0; round < 4; ++round) {
        for (int byte = 0; byte < 256; ++byte)
            everyByte += char(byte);
    }

    QTest::newRow("random bytes") << randomBytes;
    QTest::newRow("every byte value, as in a binary") << "\177ELF\2\1\0\0"_ba + everyByte;
    QTest::newRow("no bytes") << QByteArray();
    QTest::newRow("only UTF-8's byte order mark") << "\xEF\xBB\xBF"_ba;
    QTest::newRow("only UTF-16's byte order mark") << "\xFF\xFE"_ba;
    QTest::newRow("UTF-16 of odd length") << "\xFF\xFE"
                                             "a\0\n\0b"_ba;
    QTest::newRow("ISO-2022-JP, a broken escape") << "\x1B$BF|\x1B(Zabc\x1B(B\n"_ba;
    QTest::newRow("UTF-8 with NUL bytes") << "\xe6\x97\xa5\0\xe6\x9c\xac\0\n"_ba;
}

// Whatever the bytes tell, the file opens, and a save without an edit writes them back.
void tst_FileFormat::anOddFileComesBackUntouched()
{
    QFETCH(QByteArray, bytes);
    const QString file = open(bytes);
    QVERIFY(desktop().messageBoxes.isEmpty());
    QVERIFY(!panel().isEmpty());

    frame()->mnuFileSave->trigger();
    QVERIFY(desktop().messageBoxes.isEmpty());
    QCOMPARE(FileBytes::read(file).toHex(' '), bytes.toHex(' '));
}

void tst_FileFormat::aNewDocumentIsShiftJisWithCrLf()
{
    QCOMPARE(panel(), u"Shift_JIS CRLF"_s);
    const QString file = m_files.filePath(u"new.txt"_s);
    type(u"あ"_s);
    QTest::keyClick(active()->rtfText, Qt::Key_Return);
    desktop().fileDialogAnswers = {file};
    frame()->mnuFileSave->trigger();
    QCOMPARE(FileBytes::read(file), "\x82\xa0\r\n"_ba);
}

// A break typed into an LF file is an LF; the break command makes them all one kind.
void tst_FileFormat::convertingTheBreaksMakesEveryOneOfAKind()
{
    const QString file = open("a\nb\r\nc\n"_ba);
    QCOMPARE(panel(), u"Shift_JIS 改行混在"_s);
    active()->rtfText->setSelStart(1);
    QTest::keyClick(active()->rtfText, Qt::Key_Return);
    frame()->mnuFileSave->trigger();
    QCOMPARE(FileBytes::read(file), "a\n\nb\r\nc\n"_ba);

    frame()->mnuFileBreak[breakCrLf]->trigger();
    QCOMPARE(panel(), u"Shift_JIS CRLF"_s);
    frame()->mnuFileSave->trigger();
    QCOMPARE(FileBytes::read(file), "a\r\n\r\nb\r\nc\r\n"_ba);
}

void tst_FileFormat::aChosenEncodingIsWhatSaveWrites()
{
    const QString file = open("\x93\xfa\x96\x7b\r\n"_ba);
    frame()->mnuFileEncoding[saveUtf8WithMark]->trigger();
    QCOMPARE(panel(), u"UTF-8 BOM 付き CRLF"_s);
    frame()->mnuFileSave->trigger();
    QCOMPARE(FileBytes::read(file), "\xef\xbb\xbf\xe6\x97\xa5\xe6\x9c\xac\r\n"_ba);
}

// Nothing is written as "?": the message names the character, its line and the way out.
void tst_FileFormat::aCharacterTheEncodingCannotHoldRefusesTheSave()
{
    const QString file = open("ok\r\n"_ba);
    active()->rtfText->setSelStart(4);
    type(u"😀"_s);
    frame()->mnuFileSave->trigger();
    QCOMPARE(desktop().messageBoxes.size(), 1);
    const QString message = desktop().messageBoxes.first().text;
    QVERIFY2(message.contains(u"2 行目の文字「😀」(U+1F600) は Shift_JIS で保存できません。"_s),
             qPrintable(message));
    QVERIFY2(message.contains(u"UTF-8"_s), qPrintable(message));
    QCOMPARE(FileBytes::read(file), "ok\r\n"_ba);

    frame()->mnuFileEncoding[saveUtf8]->trigger();
    frame()->mnuFileSave->trigger();
    QCOMPARE(FileBytes::read(file), "ok\r\n\xf0\x9f\x98\x80"_ba);
}

void tst_FileFormat::reopenInAnotherEncodingIsOneUndoStep()
{
    open("\xc6\xfc\xcb\xdc\xb8\xec\xa4\xce\xa5\xc6\xa5\xad\xa5\xb9\xa5\xc8\n"_ba);
    const QString eucJpReading = u"日本語のテキスト\r\n"_s;
    QCOMPARE(active()->rtfText->Text(), eucJpReading);
    QCOMPARE(panel(), u"EUC-JP LF"_s);

    frame()->mnuFileReopen[reopenShiftJis]->trigger();
    QVERIFY(active()->rtfText->Text() != eucJpReading);
    QCOMPARE(panel(), u"Shift_JIS LF"_s);

    QTest::keyClick(active()->rtfText, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(active()->rtfText->Text(), eucJpReading);
    QCOMPARE(panel(), u"EUC-JP LF"_s);
}

void tst_FileFormat::reopenOfAFileThatWentLeavesTheDocument()
{
    const QString file = open("abc"_ba);
    QVERIFY(QFile::remove(file));
    QVERIFY(QDir().mkdir(file));
    frame()->mnuFileReopen[reopenUtf8]->trigger();
    QCOMPARE(desktop().messageBoxes.size(), 1);
    QVERIFY(desktop().messageBoxes.first().text.contains(file));
    QCOMPARE(active()->rtfText->Text(), u"abc"_s);
}

// The document takes the format of the file it took in, so that Save writes the file as
// it came.
void tst_FileFormat::aFileDroppedOnADocumentGivesItsFormat()
{
    const QString file = m_files.filePath(u"dropped.txt"_s);
    FileBytes::write(file, "\xe3\x81\x82\n"_ba);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    emit active()->rtfText->OLEDragDrop(&data);
    QCOMPARE(active()->windowTitle(), file);
    QCOMPARE(active()->rtfText->Text(), u"\r\nあ\r\n"_s);
    QCOMPARE(panel(), u"UTF-8 LF"_s);
    frame()->mnuFileSave->trigger();
    QCOMPARE(FileBytes::read(file), "\n\xe3\x81\x82\n"_ba);
}

void tst_FileFormat::aClickOnThePanelPopsUpTheFormatMenu()
{
    frame()->sbar_PanelClick(3);
    QCOMPARE(desktop().popups.size(), 1);
    QCOMPARE(desktop().popups.first(), frame()->mnuFileFormat);
    QVERIFY(frame()->mnuFileEncoding[saveShiftJis]->isChecked());
    QVERIFY(frame()->mnuFileBreak[breakCrLf]->isChecked());
    QVERIFY(!frame()->mnuFileReopen[reopenShiftJis]->isEnabled()); // no file to read again
    for (const QAction* item : std::as_const(frame()->mnuFileReopen))
        QVERIFY(!item->isCheckable()); // a command, not a state

    // Each time it shows, the menu follows the active document's format.
    open("a\nb\r\n"_ba);
    frame()->sbar_PanelClick(3);
    QCOMPARE(desktop().popups.size(), 2);
    for (const QAction* item : std::as_const(frame()->mnuFileBreak))
        QVERIFY(!item->isChecked()); // the breaks are mixed
    QVERIFY(frame()->mnuFileReopen[reopenShiftJis]->isEnabled());
}

QTEST_MAIN(tst_FileFormat)
#include "tst_FileFormat.moc"
