// Drops on the frame and on a document's box, built from QMimeData, with small fixture
// files: text files in Shift_JIS, pictures, damaged pictures and unreadable files.
#include "platform/RichTextBox.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ProgramTestCase.h"
#include "windows/document/frmDocument.h"
#include "windows/main/frmMain.h"

#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

// Drops text, file lists and pictures on the running program and compares the titles, texts,
// pictures and messages that result. The helpers write real files into a shared folder, Fixtures
// wraps their paths or a text as mime data, and the drop goes either to the frame or to the
// viewport of the active document's box. A drop on the frame opens new windows; one on a document
// changes that document. Because a drop may change which document is active, the tests call
// active() again after it and keep no pointer from before.
class tst_FileIntake : public ProgramTestCase {
    Q_OBJECT
private slots:
    void textOnTheFrameOpensANewWindow();
    void filesOnTheFrameOpenOneWindowEach();
    void picturesAreKnownByTheirExactEnding_data();
    void picturesAreKnownByTheirExactEnding();
    void damagedPictureOnTheFrame();
    void unreadableFilesAreReportedAndTheRestTakenIn_data();
    void unreadableFilesAreReportedAndTheRestTakenIn();
    void textAndFilesAtOnceTakeTheText();
    void fileManagerListOfferedAgainAsTextIsAFileList();
    void filesOnADocumentAreAppended();
    void textOnADocumentIsAppendedAndUndoable();
    void pictureOnADocumentHidesTheBoxAndDoubleClickShowsIt();
    void damagedPictureOnADocumentIsOneUndoableEdit();
    void aThousandFilesAtOnce();

private:
    frmDocument* active() const { return frame()->ActiveForm(); }
    QWidget* documentBox() const { return active()->rtfText->viewport(); }
    // Returns the full path, which the tests later compare with the window title, since a window
    // that took in a single text file is titled by its path.
    QString file(const QString& name, const QByteArray& bytes) const
    {
        const QString path = m_files.filePath(name);
        FileBytes::write(path, bytes);
        return path;
    }
    // The image format is given apart from the name, so a real JPEG can be stored under an ending
    // such as ".JPG" or ".jpeg". The sides differ, 6 by 4, so that swapped or scaled dimensions
    // would show.
    QString picture(const QString& name, const char* format) const
    {
        const QString path = m_files.filePath(name);
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        image.save(path, format);
        return path;
    }

    // One folder serves all test functions and data rows and is removed with the test object, so
    // files of earlier tests are still there. The names "missing" and "gone.txt" must therefore
    // stay unused by file() and picture().
    QTemporaryDir m_files;
};

// The bare LF in the dropped text comes out as CR LF, because the box's Text() gives its line
// breaks in that form.
void tst_FileIntake::textOnTheFrameOpensANewWindow()
{
    Fixtures::drop(frame(), Fixtures::plainText(u"dropped\nline"_s));
    QCOMPARE(active()->windowTitle(), u"Document 2"_s);
    QCOMPARE(active()->rtfText->Text(), u"dropped\r\nline"_s);
}

void tst_FileIntake::filesOnTheFrameOpenOneWindowEach()
{
    // The bytes 82 A0 are "あ" in Shift_JIS, so the first file also shows that it was decoded. The
    // third is no picture at all, but its upper-case ending makes it a text file, so its bytes
    // must appear as they are.
    const QStringList paths = {file(u"a.txt"_s, "\x82\xa0"_ba), file(u"b.txt"_s, "b\r\n"_ba),
                               file(u"x.JPG"_s, "not a picture"_ba)};
    Fixtures::drop(frame(), Fixtures::fileList(paths));

    const QList<QMdiSubWindow*> windows = frame()->findChild<QMdiArea*>()->subWindowList();
    // The list is in order of creation: the window open from the start is at 0, and the file at
    // index i of paths has its window at i + 1, which makes four for three files.
    QCOMPARE(windows.size(), 4);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(windows.at(i + 1)->windowTitle(), paths.at(i));
    QCOMPARE(active()->windowTitle(), paths.last());
    QCOMPARE(active()->rtfText->Text(), u"not a picture"_s);
    QCOMPARE(static_cast<frmDocument*>(windows.at(1))->rtfText->Text(), u"あ"_s);
    // The first window opened maximized; the last one now is, as the only one.
    for (int i = 0; i < 3; ++i)
        QVERIFY(!windows.at(i)->isMaximized());
    QVERIFY(windows.last()->isMaximized());
    // The document area, still while the files opened, takes the user's keys again.
    QVERIFY(frame()->findChild<QMdiArea*>()->isEnabled());
}

// Each row stores a sound image, so the rows expecting false show that the ending decides and not
// the contents. The comparison is case-sensitive: "p.jpg" is a picture, "p.JPG" is text.
void tst_FileIntake::picturesAreKnownByTheirExactEnding_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("shownAsPicture");
    QTest::newRow(".bmp") << u"p.bmp"_s << "BMP"_ba << true;
    QTest::newRow(".jpg") << u"p.jpg"_s << "JPG"_ba << true;
    QTest::newRow(".JPG is text") << u"p.JPG"_s << "JPG"_ba << false;
    QTest::newRow(".jpeg is text") << u"p.jpeg"_s << "JPG"_ba << false;
    QTest::newRow(".png is text") << u"p.png"_s << "PNG"_ba << false;
}

void tst_FileIntake::picturesAreKnownByTheirExactEnding()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(bool, shownAsPicture);
    const QString path = picture(name, format.constData());
    Fixtures::drop(frame(), Fixtures::fileList({path}));

    QCOMPARE(active()->windowTitle(), path);
    QCOMPARE(active()->picture().has_value(), shownAsPicture);
    QCOMPARE(active()->rtfText->Visible(), !shownAsPicture);
    // A picture must arrive at its own 6 by 4 pixels. In the other rows the image's bytes are read
    // as text, whose exact form does not matter as long as the box is not empty.
    if (shownAsPicture)
        QCOMPARE(active()->picture()->pixmap.size(), QSize(6, 4));
    else
        QVERIFY(!active()->rtfText->Text().isEmpty());
}

// A file with a picture's ending that cannot be decoded is reported inside the new window, as its
// text, and not in a message box. The window keeps its numbered title and does not take the path.
void tst_FileIntake::damagedPictureOnTheFrame()
{
    Fixtures::drop(frame(), Fixtures::fileList({file(u"broken.gif"_s, "GIF89a garbage"_ba)}));
    QCOMPARE(active()->windowTitle(), u"Document 2"_s);
    QVERIFY(active()->rtfText->Visible());
    QCOMPARE(active()->rtfText->Text(), u"ピクチャーが不正です"_s);
    QVERIFY(desktop().messageBoxes.isEmpty());
}

void tst_FileIntake::unreadableFilesAreReportedAndTheRestTakenIn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << u"missing"_s;
    QTest::newRow("folder") << u"folder"_s;
    QTest::newRow("fifo") << u"fifo"_s;
    QTest::newRow("device") << u"device"_s;
}

// The bad path comes first and a good file second, so the test also proves that one failure does
// not end the intake. The fifo has no writer and /dev/zero has no end, so a plain open or read of
// them would hang here instead of failing.
void tst_FileIntake::unreadableFilesAreReportedAndTheRestTakenIn()
{
    QFETCH(QString, kind);
    QString unreadable = m_files.filePath(kind);
    if (kind == u"folder"_s)
        QVERIFY(QDir(m_files.path()).mkdir(kind));
    else if (kind == u"fifo"_s)
        QCOMPARE(mkfifo(QFile::encodeName(unreadable).constData(), 0600), 0);
    else if (kind == u"device"_s)
        unreadable = u"/dev/zero"_s;
    const QString readable = file(u"after.txt"_s, "after"_ba);

    Fixtures::drop(frame(), Fixtures::fileList({unreadable, readable}));

    const QList<FakeDesktop::MessageBox>& boxes = desktop().messageBoxes;
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, u"ファイルを開けなかったり\r\n"_s + unreadable);
    QCOMPARE(boxes.first().title, u"Error"_s);
    QCOMPARE(boxes.first().icon, int(QMessageBox::Critical));
    QCOMPARE(boxes.first().buttons, int(QMessageBox::Ok));
    const QList<QMdiSubWindow*> windows = frame()->findChild<QMdiArea*>()->subWindowList();
    // The start window, the one opened for the unreadable path and the one for after.txt. The
    // middle window stays, still under its numbered title, although nothing could be read into it.
    QCOMPARE(windows.size(), 3);
    QCOMPARE(windows.at(1)->windowTitle(), u"Document 2"_s);
    QCOMPARE(active()->windowTitle(), readable);
    QCOMPARE(active()->rtfText->Text(), u"after"_s);
}

// A text that says something other than the files' own names wins over the list, and f.txt is not
// opened.
void tst_FileIntake::textAndFilesAtOnceTakeTheText()
{
    QMimeData* both = Fixtures::fileList({file(u"f.txt"_s, "file"_ba)});
    both->setText(u"words"_s);
    Fixtures::drop(frame(), both);
    QCOMPARE(active()->windowTitle(), u"Document 2"_s);
    QCOMPARE(active()->rtfText->Text(), u"words"_s);
}

// The counterpart of the test before: when the text merely repeats the list, the files are opened.
// Two forms are tried, URLs each ended by CR LF and a bare local path. Were either taken as text,
// the title would be a numbered one and not the path.
void tst_FileIntake::fileManagerListOfferedAgainAsTextIsAFileList()
{
    const QString one = file(u"one.txt"_s, "1"_ba);
    const QString two = file(u"two.txt"_s, "2"_ba);
    QMimeData* data = Fixtures::fileList({one, two});
    data->setText(QUrl::fromLocalFile(one).toString() + u"\r\n"_s +
                  QUrl::fromLocalFile(two).toString() + u"\r\n"_s);
    Fixtures::drop(frame(), data);
    QCOMPARE(active()->windowTitle(), two);

    QMimeData* asPaths = Fixtures::fileList({one});
    asPaths->setText(one);
    Fixtures::drop(frame(), asPaths);
    QCOMPARE(active()->windowTitle(), one);
}

// A line break goes in front of each appended file, even when the box is empty: "" becomes
// "\r\nfirst", and "old" with two files becomes "old\r\nfirst\r\nい". One file gives the document
// its path as title; several give a fixed title, as no single path fits.
void tst_FileIntake::filesOnADocumentAreAppended()
{
    const QString first = file(u"first.txt"_s, "first"_ba);
    const QString second = file(u"second.txt"_s, "\x82\xa2"_ba);
    Fixtures::drop(documentBox(), Fixtures::fileList({first}));
    QCOMPARE(active()->rtfText->Text(), u"\r\nfirst"_s);
    QCOMPARE(active()->windowTitle(), first);

    active()->rtfText->setText(u"old"_s);
    Fixtures::drop(documentBox(), Fixtures::fileList({first, second}));
    QCOMPARE(active()->rtfText->Text(), u"old\r\nfirst\r\nい"_s);
    QCOMPARE(active()->windowTitle(), u"Document - MultiFiles"_s);
}

void tst_FileIntake::textOnADocumentIsAppendedAndUndoable()
{
    active()->rtfText->setText(u"mine"_s);
    Fixtures::drop(documentBox(), Fixtures::plainText(u"theirs"_s));
    QCOMPARE(active()->rtfText->Text(), u"mine\r\ntheirs"_s);
    QCOMPARE(active()->windowTitle(), u"Document 1"_s);
    // One undo must take back the added line break together with the text, leaving "mine" and no
    // empty line after it.
    QTest::keyClick(active()->rtfText, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(active()->rtfText->Text(), u"mine"_s);
}

void tst_FileIntake::pictureOnADocumentHidesTheBoxAndDoubleClickShowsIt()
{
    active()->rtfText->setText(u"kept"_s);
    Fixtures::drop(documentBox(), Fixtures::fileList({picture(u"p.bmp"_s, "BMP")}));
    QVERIFY(!active()->rtfText->Visible());
    QVERIFY(active()->picture());
    // Unlike a picture dropped on the frame, one dropped on a document leaves the title alone,
    // since the document still holds its own text behind the picture.
    QCOMPARE(active()->windowTitle(), u"Document 1"_s);

    // Text that arrives later goes into the hidden box.
    active()->ProcessFile(file(u"more.txt"_s, "more"_ba));
    QVERIFY(!active()->rtfText->Visible());
    // With the box hidden, the double click goes to the surface around it. The text before the
    // picture and the text that came during it must both be there, joined by one break.
    QTest::mouseDClick(active()->widget(), Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(active()->rtfText->Visible());
    QCOMPARE(active()->rtfText->Text(), u"kept\r\nmore"_s);
}

// The error sentence replaces the whole text here and is not appended to it, so the user's text is
// recoverable only if the replacement is a single undo step.
void tst_FileIntake::damagedPictureOnADocumentIsOneUndoableEdit()
{
    active()->rtfText->setText(u"precious text"_s);
    Fixtures::drop(documentBox(), Fixtures::fileList({file(u"bad.bmp"_s, "BM broken"_ba)}));
    QVERIFY(active()->rtfText->Visible());
    QCOMPARE(active()->rtfText->Text(), u"ピクチャーが不正です"_s);
    QTest::keyClick(active()->rtfText, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(active()->rtfText->Text(), u"precious text"_s);
}

void tst_FileIntake::aThousandFilesAtOnce()
{
    QStringList paths;
    for (int i = 0; i < 1000; ++i)
        paths.append(file(u"f%1.txt"_s.arg(i), QByteArray::number(i)));
    // The missing file sits in the middle, so there are readable files on both sides of the
    // failure.
    paths.insert(500, m_files.filePath(u"gone.txt"_s));
    Fixtures::drop(documentBox(), Fixtures::fileList(paths));

    QCOMPARE(desktop().messageBoxes.size(), 1);
    const QString text = active()->rtfText->Text();
    QVERIFY(text.startsWith(u"\r\n0\r\n1\r\n"_s));
    QVERIFY(text.endsWith(u"\r\n998\r\n999"_s));
    // The files hold bare numbers without a final break, so the breaks counted are those put in
    // front of each file: 1000 for 1000 readable files, and none for the missing one.
    QCOMPARE(text.count(u"\r\n"_s), 1000);
    QCOMPARE(active()->windowTitle(), u"Document - MultiFiles"_s);
}

QTEST_MAIN(tst_FileIntake)
#include "tst_FileIntake.moc"
