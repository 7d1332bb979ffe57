// The built editor copied onto a read-only medium (a folder whose permission bits allow
// writing, mounted read-only): it keeps its settings in the user's configuration folder,
// as the system tells it that the medium cannot be written.
#include "tests/e2e/EditorSession.h"
#include "tests/e2e/XSession.h"
#include "tests/support/FileBytes.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString unshareProgram = u"unshare"_s;
// A mount namespace of the process's own, where it may mount as it likes: the machine's
// mounts stay as they are.
const QStringList ownMounts = {u"--user"_s, u"--map-root-user"_s, u"--mount"_s};
// Mounts the folder ($0) read-only over itself, then runs the program ($1) from it.
const QString readOnlyThenRun =
    u"mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" && exec \"$1\""_s;

// What the editor starts behind: the session's folder mounted read-only, in a namespace of
// the editor's own.
QStringList onReadOnlyMount(const QString& folder)
{
    return QStringList{unshareProgram} + ownMounts +
           QStringList{u"sh"_s, u"-c"_s, readOnlyThenRun, folder};
}

bool canMountOnItsOwn()
{
    QProcess probe;
    probe.start(unshareProgram, ownMounts + QStringList{u"true"_s});
    return probe.waitForFinished() && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

} // namespace

class tst_e2e_readonly : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void copyOnAReadOnlyMountKeepsItsSettingsInTheConfigurationFolder();
};

void tst_e2e_readonly::initTestCase()
{
    if (!XSession::requireTools({unshareProgram}))
        return;
    if (!canMountOnItsOwn())
        QSKIP("this system lets no process mount in a namespace of its own");
}

void tst_e2e_readonly::copyOnAReadOnlyMountKeepsItsSettingsInTheConfigurationFolder()
{
    EditorSession session; // its folder is the medium
    QTemporaryDir configuration;
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuration.path()));
    const QString mainWindow = session.startEditor({}, onReadOnlyMount(session.folder()));
    qunsetenv("XDG_CONFIG_HOME");
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(session.lastError()));

    QVERIFY2(session.quitFromMenu(mainWindow), qPrintable(session.lastError()));
    const QByteArray settings = FileBytes::read(configuration.filePath(u"kelvora/kelvora.ini"_s));
    QVERIFY2(settings.contains("\r\nBuffHeight=1500\r\n"), settings.constData());
    QVERIFY(!QFile::exists(session.executable() + u".ini"_s));
}

QTEST_GUILESS_MAIN(tst_e2e_readonly)
#include "tst_e2e_readonly.moc"
