// The Debian package as a user's machine receives it: built with CPack, unpacked into a
// scratch root, checked by Debian's own validators, and the program in it started in a
// real window, where it opens the file it is given and keeps its settings per user.
#include "tests/e2e/EditorSession.h"
#include "tests/e2e/XSession.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the package once in initTestCase and lets the tests examine the result: the unpacked tree
// through installed(), the .deb itself through m_package. External tools go through runTool, whose
// Finished keeps exit code -1 unless the tool ran to a normal end, so a check for 0 covers a tool
// that never started as well. The last test starts the unpacked editor under a configuration
// folder of its own.
struct Finished {
    int exitCode = -1;
    QByteArray output;
};

// Runs a tool to its end in the folder given, its standard error passed on to the test's.
Finished runTool(const QString& program, const QStringList& arguments,
                 const QString& workingDirectory = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    // A failed start, two minutes without an end and a crash all give the default result, exit
    // code -1 and no output. A process still running then is killed as QProcess is destroyed.
    if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput()};
}

} // namespace

class tst_e2e_package : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void packageHoldsWhatTheDesktopLooksFor_data();
    void packageHoldsWhatTheDesktopLooksFor();
    void packageDeclaresItsDependencies_data();
    void packageDeclaresItsDependencies();
    void desktopEntryHasKeywordsInBothLanguages_data();
    void desktopEntryHasKeywordsInBothLanguages();
    void validatorsAcceptThePackage_data();
    void validatorsAcceptThePackage();
    void installedProgramOpensItsFileAndKeepsSettingsPerUser();

private:
    // Maps a path below the install prefix into the unpacked tree: "bin/kelvora" becomes
    // usr/bin/kelvora under m_root.
    QString installed(const QString& path) const { return m_root.filePath(u"usr/"_s + path); }

    // Both folders live as long as the test object, so every test function shares the one build;
    // m_package is empty until initTestCase has found the file.
    QTemporaryDir m_work;
    QTemporaryDir m_root;
    QString m_package;
};

void tst_e2e_package::initTestCase()
{
    // The return is needed: QTest's skip and fail macros leave only the function they stand in, so
    // a helper cannot end its caller.
    if (!XSession::requireTools({u"dpkg-deb"_s}))
        return;
    QVERIFY(m_work.isValid() && m_root.isValid());

    const Finished packed =
        runTool(QStringLiteral(KELVORA_CPACK_COMMAND), {u"-G"_s, u"DEB"_s, u"-B"_s, m_work.path()},
                QStringLiteral(KELVORA_BUILD_DIR));
    QCOMPARE(packed.exitCode, 0);
    // The underscore right after the name keeps out a sibling such as kelvora-dbgsym_1.0.deb.
    // Exactly one match is required before first() is taken.
    const QStringList packages = QDir(m_work.path()).entryList({u"kelvora_*.deb"_s});
    QCOMPARE(packages.size(), 1);
    m_package = m_work.filePath(packages.first());
    // Option -x only extracts the files: nothing is registered with the system, no maintainer
    // script runs, and root is not needed.
    QCOMPARE(runTool(u"dpkg-deb"_s, {u"-x"_s, m_package, m_root.path()}).exitCode, 0);
}

void tst_e2e_package::packageHoldsWhatTheDesktopLooksFor_data()
{
    QTest::addColumn<QString>("path");
    for (const QString& path :
         {u"bin/kelvora"_s, u"share/applications/kelvora.desktop"_s,
          u"share/metainfo/example.tarnwick.Kelvora.metainfo.xml"_s,
          u"share/icons/hicolor/scalable/apps/kelvora.svg"_s, u"share/man/man1/kelvora.1.gz"_s,
          u"share/doc/kelvora/copyright"_s, u"share/doc/kelvora/changelog.gz"_s})
        QTest::newRow(qPrintable(path)) << path;
    // One arg() fills both places of %1, so 16 gives share/icons/hicolor/16x16/apps/kelvora.png.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString path = u"share/icons/hicolor/%1x%1/apps/kelvora.png"_s.arg(size);
        QTest::newRow(qPrintable(path)) << path;
    }
}

void tst_e2e_package::packageHoldsWhatTheDesktopLooksFor()
{
    QFETCH(QString, path);
    QVERIFY(QFileInfo(installed(path)).isFile());
}

void tst_e2e_package::packageDeclaresItsDependencies_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("package");
    for (const QString& package :
         {u"libqt6widgets6"_s, u"libqt6gui6"_s, u"fonts-noto-cjk"_s, u"fonts-texgyre"_s,
          u"fonts-comic-neue"_s, u"fonts-urw-base35"_s, u"qt6-translations-l10n"_s})
        QTest::newRow(qPrintable(package)) << u"Depends"_s << package;
    // F1 hands the home page to xdg-open; a desktop without an X server needs Qt's Wayland
    // plugin.
    for (const QString& package : {u"xdg-utils"_s, u"qt6-wayland"_s})
        QTest::newRow(qPrintable(package)) << u"Recommends"_s << package;
}

void tst_e2e_package::packageDeclaresItsDependencies()
{
    QFETCH(QString, field);
    QFETCH(QString, package);
    // Asked for a single field, dpkg-deb prints its value without the field's name, so the first
    // package needs no prefix removed.
    const Finished declared = runTool(u"dpkg-deb"_s, {u"-f"_s, m_package, field});
    QCOMPARE(declared.exitCode, 0);
    // Splitting comes first, so the greedy pattern sees one entry at a time: "libqt6gui6 (>= 6.4),
    // xdg-utils" becomes "libqt6gui6" and "xdg-utils". The names are then compared whole; an entry
    // with alternatives, "a | b", would become "a|b" and match neither.
    const QStringList names = QString::fromUtf8(declared.output)
                                  .split(u',')
                                  .replaceInStrings(QRegularExpression(u"\\(.*\\)|\\s"_s), {});
    QVERIFY2(names.contains(package), declared.output.constData());
}

void tst_e2e_package::desktopEntryHasKeywordsInBothLanguages_data()
{
    QTest::addColumn<QString>("key");
    // The equals sign belongs to the key: without it, "Keywords" would also find the line of
    // "Keywords[ja]".
    QTest::newRow("Keywords") << u"Keywords="_s;
    QTest::newRow("Keywords[ja]") << u"Keywords[ja]="_s;
}

// The desktop's search finds the editor by words besides its name, in either language.
void tst_e2e_package::desktopEntryHasKeywordsInBothLanguages()
{
    QFETCH(QString, key);
    const QStringList lines =
        QString::fromUtf8(FileBytes::read(installed(u"share/applications/kelvora.desktop"_s)))
            .split(u'\n');
    const auto entry = std::find_if(lines.cbegin(), lines.cend(),
                                    [&key](const QString& line) { return line.startsWith(key); });
    QVERIFY2(entry != lines.cend(), qPrintable(key));
    // At least three words are wanted. "Keywords=text;editor;notes;" loses its first 9 characters,
    // and the empty part after the last semicolon is not counted.
    QVERIFY(entry->sliced(key.size()).split(u';', Qt::SkipEmptyParts).size() >= 3);
}

void tst_e2e_package::validatorsAcceptThePackage_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("desktop-file-validate")
        << u"desktop-file-validate"_s
        << QStringList{installed(u"share/applications/kelvora.desktop"_s)};
    // With --no-net the links in the metadata are not fetched, so the result does not hang on the
    // network.
    QTest::newRow("appstreamcli validate")
        << u"appstreamcli"_s
        << QStringList{u"validate"_s, u"--no-net"_s,
                       installed(u"share/metainfo/example.tarnwick.Kelvora.metainfo.xml"_s)};
    // Warnings count as failures here too; the path of the package is appended in the test
    // function.
    QTest::newRow("lintian, errors and warnings")
        << u"lintian"_s << QStringList{u"--fail-on"_s, u"error,warning"_s};
}

void tst_e2e_package::validatorsAcceptThePackage()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    // Asked for row by row, so that a missing validator ends its own row and the others still run.
    if (!XSession::requireTools({tool}))
        return;
    if (tool == u"lintian"_s)
        arguments << m_package;
    const Finished validated = runTool(tool, arguments);
    QVERIFY2(validated.exitCode == 0, validated.output.constData());
}

void tst_e2e_package::installedProgramOpensItsFileAndKeepsSettingsPerUser()
{
    QTemporaryDir configHome;
    QVERIFY(configHome.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    const QString document = m_work.filePath(u"notes.txt"_s);
    QVERIFY(FileBytes::write(document, "\x93\xfa\x96\x7b"_ba));

    EditorSession session(installed(u"bin/kelvora"_s));
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    QVERIFY2(!session.startEditor({document}).isEmpty(), qPrintable(session.lastError()));
    // Waiting for a caption made from the document's path shows that the argument was opened,
    // which a main window alone would not.
    const QString frame = session.waitForWindow(EditorSession::documentInFrame(document));
    QVERIFY2(!frame.isEmpty(), "the installed program did not open the file it was given");
    const QString settings = configHome.filePath(u"kelvora/kelvora.ini"_s);
    QVERIFY(XSession::waitForFileContent(settings, ";Kelvora initFile (beta)\r\n"_ba));

    QVERIFY2(session.quitFromMenu(frame), qPrintable(session.lastError()));
    QVERIFY(FileBytes::read(settings).contains("[General]\r\nWindowLeft="));
    // Looked for after the quit, so that a file written beside the executable on the way out would
    // be noticed as well.
    QVERIFY(!QFile::exists(installed(u"bin/kelvora.ini"_s)));
}

QTEST_GUILESS_MAIN(tst_e2e_package)
#include "tst_e2e_package.moc"
