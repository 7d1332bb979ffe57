// The built editor on a desktop that offers Wayland alone (a headless compositor, no X
// server, no platform chosen): it starts there with the file it is given, and Quit,
// pressed as a screen reader's user presses it, keeps the stored position that Wayland
// does not tell.
#include "tests/e2e/EditorCopy.h"
#include "tests/e2e/ScreenReader.h"
#include "tests/e2e/XSession.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString compositorProgram = u"weston"_s;
const QString socketName = u"kelvora-test"_s;

// Qt's Wayland plugin, which the package recommends.
bool qtSpeaksWayland()
{
    return QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         u"/platforms/libqwayland-generic.so"_s);
}

} // namespace

class tst_e2e_wayland : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void startsOnWaylandAloneAndQuitKeepsThePosition();
};

void tst_e2e_wayland::initTestCase()
{
    const QStringList missing =
        XSession::missingTools(ScreenReading::neededTools() + QStringList{compositorProgram});
    if (!missing.isEmpty())
        QSKIP(qPrintable(u"the Wayland test needs %1 installed"_s.arg(missing.join(u", "))));
    if (!qtSpeaksWayland())
        QSKIP("the Wayland test needs Qt's Wayland plugin (qt6-wayland) installed");
}

void tst_e2e_wayland::startsOnWaylandAloneAndQuitKeepsThePosition()
{
    QTemporaryDir folder; // the runtime folder too, private as Wayland wants it
    QVERIFY(folder.isValid());
    const QString executable = copyEditorInto(folder.path());
    QVERIFY(!executable.isEmpty());
    const QByteArray stored = "[General]\r\nWindowLeft=3000\r\nWindowTop=2000\r\n"
                              "WindowWidth=9000\r\nWindowHeight=6000\r\nBuffHeight=1500\r\n"_ba;
    QVERIFY(FileBytes::write(executable + u".ini"_s, stored));
    const QString document = folder.filePath(u"notes.txt"_s);
    QVERIFY(FileBytes::write(document, "on Wayland"_ba));

    // Each process is stopped by its id when the test ends, the editor before the
    // compositor and the compositor before the bus.
    QProcess bus;
    const auto stopBus = qScopeGuard([&bus] { XSession::stop(bus); });
    QVERIFY2(ScreenReading::startAccessibleSessionBus(bus, folder.path()),
             "the session bus did not answer");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& variable :
         {u"DISPLAY"_s, u"QT_QPA_PLATFORM"_s, u"XDG_SESSION_TYPE"_s, u"WAYLAND_DISPLAY"_s})
        environment.remove(variable);
    QProcess compositor;
    const auto stopCompositor = qScopeGuard([&compositor] { XSession::stop(compositor); });
    compositor.setProcessEnvironment(environment);
    compositor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    compositor.setStandardOutputFile(QProcess::nullDevice());
    compositor.start(compositorProgram, {u"--backend=headless-backend.so"_s,
                                         u"--socket="_s + socketName, u"--idle-time=0"_s});
    QVERIFY2(XSession::waitFor([&] { return QFile::exists(folder.filePath(socketName)); }),
             "the compositor offered no display");
    environment.insert(u"WAYLAND_DISPLAY"_s, socketName);
    QProcess editor;
    const auto stopEditor = qScopeGuard([&editor] { XSession::stop(editor); });
    editor.setProcessEnvironment(environment);
    editor.setProcessChannelMode(QProcess::ForwardedChannels);
    editor.setWorkingDirectory(folder.path());
    editor.start(executable, {document});

    // The editor has started on Wayland once its menu is there to be pressed, and Quit ends
    // it as it ends on X11.
    ScreenReader reader({}, u"kelvora"_s);
    QVERIFY2(reader.pressMenuItem(u"終了"_s), "the editor showed no Quit command");
    QVERIFY2(XSession::waitForExit(editor), "the editor did not quit");
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.exitCode(), 0);
    QCOMPARE(FileBytes::read(executable + u".ini"_s), stored);
}

QTEST_GUILESS_MAIN(tst_e2e_wayland)
#include "tst_e2e_wayland.moc"
