// The built editor on a desktop that offers Wayland alone (a headless compositor, no X
// server, no platform chosen): it starts there with the file it is given, and Quit,
// pressed as a screen reader's user presses it, keeps the stored position that Wayland
// does not tell.
#include "tests/e2e/EditorSession.h"
#include "tests/e2e/ScreenReader.h"
#include "tests/e2e/XSession.h"
#include "tests/support/FileBytes.h"

#include <QProcess>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class tst_e2e_wayland : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void startsOnWaylandAloneAndQuitKeepsThePosition();
};

void tst_e2e_wayland::initTestCase()
{
    XSession::requireTools(XSession::waylandTools() + ScreenReading::neededTools());
}

void tst_e2e_wayland::startsOnWaylandAloneAndQuitKeepsThePosition()
{
    EditorSession session;
    const QByteArray stored = "[General]\r\nWindowLeft=3000\r\nWindowTop=2000\r\n"
                              "WindowWidth=9000\r\nWindowHeight=6000\r\nBuffHeight=1500\r\n"_ba;
    QVERIFY(FileBytes::write(session.executable() + u".ini"_s, stored));
    const QString document = session.filePath(u"notes.txt"_s);
    QVERIFY(FileBytes::write(document, "on Wayland"_ba));
    QVERIFY2(session.startWayland(), qPrintable(session.lastError()));
    QVERIFY2(ScreenReading::startAccessibleSessionBus(session), "the session bus did not answer");
    // No window of the compositor's can be looked for from outside it: the editor has
    // started on Wayland once its menu is there to be pressed, and Quit ends it as it ends
    // on X11.
    const QProcess* editor = session.run(session.executable(), {document}, session.folder());
    ScreenReader reader(session.display(), u"kelvora"_s);
    QVERIFY2(reader.pressMenuItem(u"終了"_s), "the editor showed no Quit command");
    QVERIFY2(XSession::waitForExit(*editor), "the editor did not quit");
    QCOMPARE(editor->exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor->exitCode(), 0);
    QCOMPARE(FileBytes::read(session.executable() + u".ini"_s), stored);
}

QTEST_GUILESS_MAIN(tst_e2e_wayland)
#include "tst_e2e_wayland.moc"
