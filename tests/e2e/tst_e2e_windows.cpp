// The built editor under a window manager: stored geometry comes back as stored at small
// sizes, a stored size of 0 or less still shows the frame (with or without the window
// manager), and the file dialog leaves nothing in the user's configuration.
#include "tests/e2e/EditorSession.h"
#include "tests/e2e/XSession.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives the editor a prepared settings file, or none, starts it, works it by keys and menu, and
// checks what is left on disk after Quit. The private startEditor is the common way in: session
// first, then the window manager if wanted, then the settings, and the editor last, so that the
// file is there when it starts. Complete settings from geometry are compared byte for byte, while
// those from storedSize are read back number by number through storedNumber. The file dialog test
// instead looks into a configuration folder of its own.
QByteArray geometry(int left, int top, int width, int height)
{
    // The adjacent literals join into one before the suffix applies, so the replacements reach all
    // four places. The numbers put in contain no percent sign, so no later replacement can hit an
    // earlier one.
    return "[General]\r\nWindowLeft=%1\r\nWindowTop=%2\r\nWindowWidth=%3\r\nWindowHeight=%4\r\n"
           "BuffHeight=1500\r\n"_ba.replace("%1", QByteArray::number(left))
               .replace("%2", QByteArray::number(top))
               .replace("%3", QByteArray::number(width))
               .replace("%4", QByteArray::number(height));
}

// Takes bytes, not numbers, so that a row can store "abc" as a size. Position and buffer height
// are left out of the file.
QByteArray storedSize(const QByteArray& width, const QByteArray& height)
{
    return "[General]\r\nWindowWidth="_ba + width + "\r\nWindowHeight="_ba + height + "\r\n"_ba;
}

// The whole number stored under the key, or none when the key holds no such number.
std::optional<int> storedNumber(const QByteArray& settings, const QString& key)
{
    // With the multiline option ^ and $ match at every line, but $ stands before the LF, so the CR
    // has to be matched by itself. "WindowWidth=abc" does not match and gives none.
    const QRegularExpression line(u"^%1=(-?\\d+)\r$"_s.arg(key),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(settings));
    return match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
}

} // namespace

class tst_e2e_windows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void storedGeometryComesBackAsStored_data();
    void storedGeometryComesBackAsStored();
    void sizeOfZeroOrLessStillShowsTheFrame_data();
    void sizeOfZeroOrLessStillShowsTheFrame();
    void fileDialogKeepsNothingOnDisk();

private:
    // Starts the editor, under openbox unless told otherwise, with the settings file given
    // unless it is null; the main window's id.
    static QString startEditor(EditorSession& session, const QByteArray& settings,
                               bool underWindowManager = true);
};

void tst_e2e_windows::initTestCase()
{
    XSession::requireTools({u"openbox"_s});
}

QString tst_e2e_windows::startEditor(EditorSession& session, const QByteArray& settings,
                                     bool underWindowManager)
{
    // An empty id stands for any failure here; the callers then print the session's lastError.
    if (!session.start() || (underWindowManager && !session.startWindowManager()))
        return {};
    // Null and empty differ: QByteArray() leaves the file unwritten, while an empty but non-null
    // value would create an empty one.
    if (!settings.isNull())
        FileBytes::write(session.executable() + u".ini"_s, settings);
    return session.startEditor();
}

void tst_e2e_windows::storedGeometryComesBackAsStored_data()
{
    QTest::addColumn<QByteArray>("stored");
    // The stored numbers are 15 to the pixel: 1500 is 100 pixels and 9000 is 600. The last row,
    // 1200 x 900, is 80 x 60 pixels.
    QTest::newRow("100 x 100 pixels") << geometry(1500, 1500, 1500, 1500);
    QTest::newRow("600 x 100 pixels") << geometry(1500, 1500, 9000, 1500);
    QTest::newRow("frame smaller than its menus") << geometry(3000, 600, 1200, 900);
}

void tst_e2e_windows::storedGeometryComesBackAsStored()
{
    QFETCH(QByteArray, stored);
    EditorSession session;
    const QString mainWindow = startEditor(session, stored);
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(session.lastError()));
    QVERIFY2(session.quitFromMenu(mainWindow), qPrintable(session.lastError()));
    const QString settings = session.executable() + u".ini"_s;
    // The stored text has no header line, so this also demands that the editor adds none to a file
    // that already exists.
    QCOMPARE(FileBytes::read(settings), stored);
}

void tst_e2e_windows::sizeOfZeroOrLessStillShowsTheFrame_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("underWindowManager");
    // Zero is tried in each direction alone, then both sizes negative, then both no number at all.
    // With and without openbox, the four sizes make eight rows.
    const QList<std::pair<const char*, QByteArray>> sizes = {
        {"3000 x 0", storedSize("3000"_ba, "0"_ba)},
        {"0 x 3000", storedSize("0"_ba, "3000"_ba)},
        {"-3000 x -3000", storedSize("-3000"_ba, "-3000"_ba)},
        {"abc x abc", storedSize("abc"_ba, "abc"_ba)},
    };
    for (const auto& [name, stored] : sizes) {
        QTest::addRow("%s, openbox", name) << stored << true;
        QTest::addRow("%s, no window manager", name) << stored << false;
    }
}

void tst_e2e_windows::sizeOfZeroOrLessStillShowsTheFrame()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, underWindowManager);
    EditorSession session;
    // startEditor finds mapped windows only.
    const QString mainWindow = startEditor(session, stored, underWindowManager);
    // A non-empty id is itself the proof that the frame is shown.
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(session.lastError()));
    QVERIFY2(session.quitFromMenu(mainWindow), qPrintable(session.lastError()));

    // What Quit stores shows the frame again at the next start.
    const QByteArray settings = FileBytes::read(session.executable() + u".ini"_s);
    // An empty optional compares less than any number, so a missing or non-numeric key fails here
    // just as 0 does.
    QVERIFY2(storedNumber(settings, u"WindowWidth"_s) > 0, settings.constData());
    QVERIFY2(storedNumber(settings, u"WindowHeight"_s) > 0, settings.constData());
}

void tst_e2e_windows::fileDialogKeepsNothingOnDisk()
{
    EditorSession session;
    QTemporaryDir configuration;
    const QString document = session.filePath(u"notes.txt"_s);
    QVERIFY(FileBytes::write(document, "abc"_ba));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuration.path()));
    const QString mainWindow = startEditor(session, QByteArray());
    // A child process takes its environment when it starts, so the variable is needed only around
    // the launch. It is unset ahead of the check below, which leaves the test on failure and would
    // otherwise keep it set for whatever runs next in this process.
    qunsetenv("XDG_CONFIG_HOME");
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(session.lastError()));

    // The second round opens the same file again through a dialog that has been used and hidden
    // before. The file reads "xabc" after the first round and "xxabc" after the second.
    for (int open = 0; open < 2; ++open) {
        QVERIFY(session.key({u"ctrl+o"_s}, mainWindow));
        const QString openDialog = session.waitForWindow(u"^開く$"_s);
        QVERIFY2(!openDialog.isEmpty(), "the Open dialog did not appear");
        QVERIFY(session.type(document, openDialog));
        QVERIFY(session.key({u"Return"_s}, openDialog));
        // The dialog only hides: once it has, the keys that follow reach the opened document.
        QVERIFY2(session.waitForWindowGone(u"^開く$"_s), "the Open dialog stayed");
        QVERIFY(session.type(u"x"_s, mainWindow));
        QVERIFY(session.key({u"ctrl+s"_s}));
        QVERIFY2(XSession::waitForFileContent(document, QByteArray(open + 1, 'x') + "abc"_ba),
                 FileBytes::read(document).constData());
    }
    QVERIFY2(session.quitFromMenu(mainWindow), qPrintable(session.lastError()));
    // Looked at only after Quit, so that anything written while the editor closes counts as well.
    QCOMPARE(QDir(configuration.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

QTEST_GUILESS_MAIN(tst_e2e_windows)
#include "tst_e2e_windows.moc"
