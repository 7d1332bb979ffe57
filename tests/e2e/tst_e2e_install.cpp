// Installing the editor as a desktop application into a prefix, and starting the
// installed program in a real window: it keeps its settings in the user's configuration
// folder, not beside the installed executable.
#include "tests/e2e/EditorSession.h"
#include "tests/e2e/XSession.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Runs CMake's install step on the build tree into one temporary folder and starts the program
// found there with XDG_CONFIG_HOME naming a second one. The variable has to be set before
// startEditor, since a process takes its environment when it starts. The settings file is checked
// twice, while the editor runs and again after the quit.
class tst_e2e_install : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void installedProgramStartsAndKeepsItsSettingsPerUser();
};

void tst_e2e_install::initTestCase()
{
    XSession::requireTools();
}

void tst_e2e_install::installedProgramStartsAndKeepsItsSettingsPerUser()
{
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::ForwardedChannels);
    install.start(
        QStringLiteral(KELVORA_CMAKE_COMMAND),
        {u"--install"_s, QStringLiteral(KELVORA_BUILD_DIR), u"--prefix"_s, prefix.path()});
    // False also when the program cannot be started, so a missing CMake fails here and not at the
    // exit code.
    QVERIFY(install.waitForFinished(60'000));
    QCOMPARE(install.exitCode(), 0);

    const QDir root(prefix.path());
    const QString executable = root.filePath(u"bin/kelvora"_s);
    QVERIFY(QFile::exists(executable));
    QVERIFY(QFile::exists(root.filePath(u"share/icons/hicolor/256x256/apps/kelvora.png"_s)));
    const QByteArray entry =
        FileBytes::read(root.filePath(u"share/applications/kelvora.desktop"_s));
    // The line breaks on both sides pin a whole line: "GenericName=Kelvora" would not match.
    QVERIFY(entry.contains("\nName=Kelvora\n"));
    QVERIFY(entry.contains("\nName[ja]="));
    QVERIFY(entry.contains("\nExec=kelvora %F\n"));
    QVERIFY(entry.contains("\nIcon=kelvora\n"));

    QTemporaryDir configHome;
    QVERIFY(configHome.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    EditorSession session(executable);
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    const QString mainWindow = session.startEditor();
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(session.lastError()));
    const QString settings = configHome.filePath(u"kelvora/kelvora.ini"_s);
    QVERIFY(XSession::waitForFileContent(settings, ";Kelvora initFile (beta)\r\n"_ba));
    QVERIFY(!QFile::exists(root.filePath(u"bin/kelvora.ini"_s)));

    QVERIFY2(session.quitFromMenu(mainWindow), qPrintable(session.lastError()));
    // A single read with no wait, so the window's position must be on disk by the time
    // quitFromMenu returns.
    QVERIFY(FileBytes::read(settings).contains("[General]\r\nWindowLeft="));
}

QTEST_GUILESS_MAIN(tst_e2e_install)
#include "tst_e2e_install.moc"
