// The settings file as start-up reads it and shutdown writes it.
#include "app/initFile.h"
#include "platform/PictureBox.h"
#include "platform/Program.h"
#include "platform/Twips.h"
#include "platform/WindowList.h"
#include "tests/support/FileBytes.h"
#include "tests/support/StartedProgram.h"
#include "windows/document/frmDocument.h"
#include "windows/main/frmMain.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Start-up puts this line into a settings file that is absent or empty. The tests compare whole
// files, so its CRLF is checked too.
const QByteArray header = ";Kelvora initFile (beta)\r\n"_ba;

// A measure in twips as the frame reports it back: whole pixels.
int reported(double twips)
{
    // A stored measure need not be a whole number of pixels, so an expected value takes the same
    // trip to pixels and back as the frame's own; int() drops what fraction is left.
    return int(Twips::fromPixels(Twips(twips).toPixels()).value());
}

// The section as shutdown writes it when it has to add the five keys itself: in this order, with
// CRLF line ends.
QByteArray generalSection(int left, int top, int width, int height, int buffHeight)
{
    // The adjacent literals join before _ba applies, so replace works on the whole text. The
    // numbers put in hold no percent sign, so a later replacement cannot hit an earlier value.
    return "[General]\r\nWindowLeft=%1\r\nWindowTop=%2\r\nWindowWidth=%3\r\nWindowHeight=%4\r\n"
           "BuffHeight=%5\r\n"_ba.replace("%1", QByteArray::number(left))
               .replace("%2", QByteArray::number(top))
               .replace("%3", QByteArray::number(width))
               .replace("%4", QByteArray::number(height))
               .replace("%5", QByteArray::number(buffHeight));
}

// A folder for an executable, laid out as a test case needs it: the prefix's bin folder,
// with the desktop entry that an installation puts beside it when asked; closed to writing
// when asked, and opened again when the layout goes.
class ExecutableFolder {
public:
    explicit ExecutableFolder(bool installed = false)
    {
        QDir(m_prefix.path()).mkpath(u"bin"_s);
        if (installed) {
            QDir(m_prefix.path()).mkpath(u"share/applications"_s);
            // The entry is left empty: its presence beside bin is what counts as installed, not
            // its content.
            FileBytes::write(m_prefix.filePath(u"share/applications/kelvora.desktop"_s), {});
        }
    }
    // This body runs before m_prefix is destroyed. QTemporaryDir then has to delete what lies in
    // bin, which a folder closed to writing would prevent.
    ~ExecutableFolder() { setWritable(true); }

    QString bin() const { return m_prefix.filePath(u"bin"_s); }
    QString executable() const { return m_prefix.filePath(u"bin/kelvora"_s); }
    void setWritable(bool writable)
    {
        // Reading and entering stay open either way, so a file in the folder can still be found;
        // only the owner's right to create and remove entries changes.
        const QFile::Permissions readAndEnter = QFile::ReadOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup |
                                                QFile::ReadOther | QFile::ExeOther;
        QFile::setPermissions(bin(), writable ? readAndEnter | QFile::WriteOwner : readAndEnter);
    }

private:
    QTemporaryDir m_prefix;
};

} // namespace

// The cases start a StartedProgram on given settings, end it by EndMe, File > Quit or closing the
// frame where shutdown matters, and compare the bytes of the file. settingsFileLocation is the
// exception: it asks iniFilePath() without starting a program.
class tst_Settings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void startUpMakesSureOfTheHeader_data();
    void startUpMakesSureOfTheHeader();
    void storedGeometryIsApplied_data();
    void storedGeometryIsApplied();
    void hugeStoredSizesAreLimitedToTheScreens();
    void tallBufferLeavesTheFrameAsStored();
    void quitWritesTheFiveKeysInOrder();
    void writingKeepsOtherLinesAndSections();
    void closingTheFrameClosesDocumentsFirst();
    void settingsFileLocation_data();
    void settingsFileLocation();
    void readOnlyFolderKeepsGeometryInTheConfigurationFolder();

private:
    QString configurationFile() const;

    // Lives as long as the test object, so the folder named in XDG_CONFIG_HOME exists for the
    // whole run. The cases share it, and a file that one leaves there is seen by the next.
    QTemporaryDir m_configHome;
};

void tst_Settings::initTestCase()
{
    // The user's configuration folder, where the settings go when they cannot lie beside
    // the program, is the test's own.
    QVERIFY(m_configHome.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configHome.path()));
}

QString tst_Settings::configurationFile() const
{
    // The file keeps its fixed name here, in a subfolder named after the application, whatever the
    // executable is called.
    return m_configHome.filePath(QCoreApplication::applicationName() + u"/kelvora.ini"_s);
}

void tst_Settings::startUpMakesSureOfTheHeader_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("first run") << QByteArray() << header;
    QTest::newRow("empty file") << ""_ba << header;
    // A file that already has content is left as it is: the header is not added afterwards.
    QTest::newRow("content without header") << "[Other]\nx=1\n"_ba
                                            << "[Other]\nx=1\n"_ba;
    // The _ba literal carries its length, so the zero byte in the middle does not cut the text
    // short.
    QTest::newRow("garbage bytes") << "\x81\xff\x00\x7f junk"_ba
                                   << "\x81\xff\x00\x7f junk"_ba;
}

void tst_Settings::startUpMakesSureOfTheHeader()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    StartedProgram program(before);
    // The program has not been ended yet, so these bytes are the work of start-up alone.
    QCOMPARE(program.settingsFile(), after);
}

void tst_Settings::storedGeometryIsApplied_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QList<int>>("expected"); // left, top, width, height, buffer height

    QTest::newRow("defaults") << QByteArray() << QList<int>{0, 0, 7000, 5000, 1500};
    QTest::newRow("stored")
        << "[General]\r\nWindowLeft=300\r\nWindowTop=150\r\nWindowWidth=9000\r\n"
           "WindowHeight=6000\r\nBuffHeight=2000\r\n"_ba
        << QList<int>{300, 150, 9000, 6000, 2000};
    // Section and key names match in any case and lines may end in a bare LF. The width and height
    // not given fall back to 7000 and 5000.
    QTest::newRow("negative edges, other order, other case")
        << "[general]\nbuffheight=900\nWINDOWTOP=-450\nwindowleft=-300\n"_ba
        << QList<int>{-300, -450, 7000, 5000, 900};
    // The fraction is cut off, not rounded: 8000.9 gives 8000 and 1999.99 gives 1999.
    QTest::newRow("fractions read as their integer part")
        << "[General]\nWindowWidth=8000.9\nBuffHeight=1999.99\n"_ba
        << QList<int>{0, 0, 8000, 5000, 1999};
    // WindowLeft=999 stands under another section, so it does not count and the left edge stays at
    // its default of 0.
    QTest::newRow("some keys missing, others elsewhere")
        << "[Other]\nWindowLeft=999\n[General]\nWindowTop=60\n"_ba
        << QList<int>{0, 60, 7000, 5000, 1500};
}

void tst_Settings::storedGeometryIsApplied()
{
    QFETCH(QByteArray, settings);
    QFETCH(QList<int>, expected);
    StartedProgram program(settings);
    frmMain* frame = program.main();
    QCOMPARE(int(frame->Left().value()), reported(expected[0]));
    QCOMPARE(int(frame->Top().value()), reported(expected[1]));
    QCOMPARE(int(frame->Width().value()), reported(expected[2]));
    QCOMPARE(int(frame->Height().value()), reported(expected[3]));
    // The buffer height is not a measure of the frame itself but the height of its PicLog.
    QCOMPARE(int(frame->PicLog->Height().value()), reported(expected[4]));
}

void tst_Settings::hugeStoredSizesAreLimitedToTheScreens()
{
    // The largest signed 32-bit number: a size that still reads as an integer but fits no screen.
    StartedProgram program("[General]\r\nWindowWidth=2147483647\r\nWindowHeight=2147483647\r\n"_ba);
    const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
    QCOMPARE(program.main()->frameGeometry().size(), desktop);
    program.main()->EndMe();
    // Shutdown stores the width the frame really has, so the limited size replaces the huge one in
    // the file.
    const QByteArray widthLine =
        "WindowWidth=" + QByteArray::number(int(Twips::fromPixels(desktop.width()).value())) +
        "\r\n";
    QVERIFY(program.settingsFile().contains(widthLine));
}

void tst_Settings::tallBufferLeavesTheFrameAsStored()
{
    // At 15 twips a pixel, 7005 and 4995 are exactly 467 and 333 pixels, so rounding cannot change
    // them. The buffer is far taller than the frame, yet neither the frame's size nor the 90000
    // may change on the way through.
    StartedProgram program(generalSection(0, 0, 7005, 4995, 90000));
    program.main()->EndMe();
    QCOMPARE(program.settingsFile(), generalSection(0, 0, 7005, 4995, 90000));
}

void tst_Settings::quitWritesTheFiveKeysInOrder()
{
    StartedProgram program;
    frmMain* frame = program.main();
    frame->setLeft(Twips(-150));
    frame->mnuFileQuit->trigger();

    // The desktop object counts the request to end the process, which lets the test go on and read
    // the file afterwards.
    QCOMPARE(program.desktop.endProcessCalls, 1);
    // The header comes from start-up and the section from shutdown. Width and height are written
    // as the frame reports them, in whole pixels.
    QCOMPARE(program.settingsFile(),
             header + generalSection(-150, 0, reported(7000), reported(5000), 1500));
}

void tst_Settings::writingKeepsOtherLinesAndSections()
{
    // The mixed line ends, the upper-case section name, the unknown key and the byte outside ASCII
    // are there to show that writing carries them over unchanged.
    const QByteArray before =
        "; my notes\n[Other]\r\nkey=value\r\n[GENERAL]\r\nBuffHeight=900\r\nextra=1\r\n\r\n"
        "[Last]\r\nz=\x81\x40\r\n"_ba;
    StartedProgram program(before);
    program.main()->EndMe();

    // BuffHeight keeps its place and its value of 900. The four missing keys follow the last line
    // of the section, ahead of the blank line that parts it from the next.
    const QByteArray expected =
        "; my notes\n[Other]\r\nkey=value\r\n[GENERAL]\r\nBuffHeight=900\r\nextra=1\r\n"
        "WindowLeft=0\r\nWindowTop=0\r\nWindowWidth=%w\r\nWindowHeight=%h\r\n\r\n"
        "[Last]\r\nz=\x81\x40\r\n"_ba.replace("%w", QByteArray::number(reported(7000)))
            .replace("%h", QByteArray::number(reported(5000)));
    QCOMPARE(program.settingsFile(), expected);
}

void tst_Settings::closingTheFrameClosesDocumentsFirst()
{
    StartedProgram program;
    frmMain* frame = program.main();
    // QPointer turns null once the widget is destroyed, so the document's end can be seen without
    // touching a dangling pointer.
    QPointer<QWidget> document(frame->ActiveForm());
    QVERIFY(document);

    frame->close();

    // Waiting runs the event loop, which a deferred deletion needs to take place.
    QVERIFY(QTest::qWaitFor([&] { return document.isNull(); }));
    QCOMPARE(program.desktop.endProcessCalls, 1);
    QVERIFY(program.settingsFile().contains("BuffHeight=1500\r\n"));
}

// A file already beside the executable wins in each layout. Without one, the place beside it is
// used only if the folder is writable and not installed; otherwise the configuration folder is. An
// installed, writable prefix without the file therefore expects false.
void tst_Settings::settingsFileLocation_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("fileBeside");
    QTest::addColumn<bool>("expectBeside");

    QTest::newRow("portable, writable folder") << false << true << false << true;
    QTest::newRow("read-only folder") << false << false << false << false;
    QTest::newRow("read-only folder that holds the file") << false << false << true << true;
    QTest::newRow("installed in a writable prefix") << true << true << false << false;
    QTest::newRow("installed, the file left beside") << true << true << true << true;
}

void tst_Settings::settingsFileLocation()
{
    QFETCH(bool, installed);
    QFETCH(bool, writable);
    QFETCH(bool, fileBeside);
    QFETCH(bool, expectBeside);
    ExecutableFolder folder(installed);
    if (fileBeside)
        QVERIFY(FileBytes::write(folder.executable() + u".ini"_s, header));
    // The folder is closed only after the file has been put there, which could not be done later.
    folder.setWritable(writable);

    Program::overrideExecutablePath(folder.executable());
    const QString path = iniFilePath();
    // The override is cleared before the comparison, because a failing QCOMPARE returns at once
    // and would leave it to the cases that follow.
    Program::overrideExecutablePath(QString());

    QCOMPARE(path, expectBeside ? folder.executable() + u".ini"_s : configurationFile());
}

void tst_Settings::readOnlyFolderKeepsGeometryInTheConfigurationFolder()
{
    // An earlier case may have left a file in the shared folder, and this one has to begin as a
    // first run.
    QFile::remove(configurationFile());
    ExecutableFolder folder;
    folder.setWritable(false);
    {
        // The block ends this program before the second one starts, so the two runs share nothing
        // but the stored file.
        StartedProgram program(folder.executable());
        QCOMPARE(FileBytes::read(configurationFile()), header);
        program.main()->setLeft(Twips(-300));
        program.main()->mnuFileQuit->trigger();
        QVERIFY(!QFileInfo::exists(program.settingsPath()));
    }
    // Only the beginning is compared: the moved left edge is what matters here, not the keys after
    // it.
    const QByteArray headerThenLeft = header + "[General]\r\nWindowLeft=-300\r\n"_ba;
    QVERIFY(FileBytes::read(configurationFile()).startsWith(headerThenLeft));

    StartedProgram again(folder.executable());
    QCOMPARE(int(again.main()->Left().value()), reported(-300));
}

QTEST_MAIN(tst_Settings)
#include "tst_Settings.moc"
