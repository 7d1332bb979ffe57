// The built editor under a window manager: stored geometry comes back as stored at small
// sizes, and the file dialog leaves nothing in the user's configuration.
#include "tests/e2e/EditorCopy.h"
#include "tests/e2e/XSession.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString mainWindowName = u"^Kelvora ver\\.2\\.1\\.1"_s;

QByteArray geometry(int left, int top, int width, int height)
{
    return "[General]\r\nWindowLeft=%1\r\nWindowTop=%2\r\nWindowWidth=%3\r\nWindowHeight=%4\r\n"
           "BuffHeight=1500\r\n"_ba.replace("%1", QByteArray::number(left))
               .replace("%2", QByteArray::number(top))
               .replace("%3", QByteArray::number(width))
               .replace("%4", QByteArray::number(height));
}

} // namespace

class tst_e2e_windows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void storedGeometryComesBackAsStored_data();
    void storedGeometryComesBackAsStored();
    void fileDialogKeepsNothingOnDisk();

private:
    // Starts the editor from a fresh folder under openbox; the main window's id.
    QString startEditor(XSession& session, const QTemporaryDir& folder, const QByteArray& settings);
    static bool quit(XSession& session, const QString& mainWindow);

    const QProcess* m_editor = nullptr;
};

void tst_e2e_windows::initTestCase()
{
    XSession::requireTools({u"openbox"_s});
}

QString tst_e2e_windows::startEditor(XSession& session, const QTemporaryDir& folder,
                                     const QByteArray& settings)
{
    const QString executable = copyEditorInto(folder.path());
    if (executable.isEmpty() || !session.start() || !session.startWindowManager())
        return {};
    if (!settings.isNull())
        FileBytes::write(executable + u".ini"_s, settings);
    m_editor = session.run(executable, {}, folder.path());
    return session.waitForWindow(mainWindowName);
}

bool tst_e2e_windows::quit(XSession& session, const QString& mainWindow)
{
    return session.key({u"alt+f"_s}, mainWindow) && session.key({u"q"_s});
}

void tst_e2e_windows::storedGeometryComesBackAsStored_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("100 x 100 pixels") << geometry(1500, 1500, 1500, 1500);
    QTest::newRow("600 x 100 pixels") << geometry(1500, 1500, 9000, 1500);
    QTest::newRow("frame smaller than its menus") << geometry(3000, 600, 1200, 900);
}

void tst_e2e_windows::storedGeometryComesBackAsStored()
{
    QFETCH(QByteArray, stored);
    QTemporaryDir folder;
    XSession session;
    const QString mainWindow = startEditor(session, folder, stored);
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(session.lastError()));
    const QString settings = folder.filePath(u"kelvora.ini"_s);
    QVERIFY(quit(session, mainWindow));
    QVERIFY2(XSession::waitForExit(*m_editor), "the editor did not quit");
    QCOMPARE(FileBytes::read(settings), stored);
}

void tst_e2e_windows::fileDialogKeepsNothingOnDisk()
{
    QTemporaryDir folder;
    QTemporaryDir configuration;
    const QString document = folder.filePath(u"notes.txt"_s);
    QVERIFY(FileBytes::write(document, "abc"_ba));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuration.path()));
    XSession session;
    const QString mainWindow = startEditor(session, folder, QByteArray());
    qunsetenv("XDG_CONFIG_HOME");
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(session.lastError()));

    for (int open = 0; open < 2; ++open) {
        QVERIFY(session.key({u"ctrl+o"_s}, mainWindow));
        const QString openDialog = session.waitForWindow(u"^開く$"_s);
        QVERIFY2(!openDialog.isEmpty(), "the Open dialog did not appear");
        QVERIFY(session.type(document, openDialog));
        QVERIFY(session.key({u"Return"_s}, openDialog));
        // The dialog only hides: the keys that follow reach the opened document.
        QVERIFY(session.type(u"x"_s, mainWindow));
        QVERIFY(session.key({u"ctrl+s"_s}));
        QVERIFY2(XSession::waitForFileContent(document, QByteArray(open + 1, 'x') + "abc"_ba),
                 FileBytes::read(document).constData());
    }
    QVERIFY(quit(session, mainWindow));
    QVERIFY2(XSession::waitForExit(*m_editor), "the editor did not quit");
    QCOMPARE(QDir(configuration.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

QTEST_GUILESS_MAIN(tst_e2e_windows)
#include "tst_e2e_windows.moc"
