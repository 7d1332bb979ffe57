// The built editor started from a command line, as a file manager's "Open with" starts
// it: each file in its own document window, in the order given, and no other; a file that
// does not exist yet opens empty and Ctrl+S creates it; --help, --version and an unknown
// option answer on a console without a display.
#include "tests/e2e/EditorSession.h"
#include "tests/e2e/XSession.h"
#include "tests/support/FileBytes.h"

#include <QTest>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

class tst_e2e_commandline : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void twoFilesOpenInTwoDocumentWindows();
    void oneFileIsTheOnlyDocument_data();
    void oneFileIsTheOnlyDocument();
    void missingFileOpensEmptyAndCtrlSCreatesIt();
    void answersNeedNoDisplay_data();
    void answersNeedNoDisplay();
};

void tst_e2e_commandline::initTestCase()
{
    XSession::requireTools();
}

void tst_e2e_commandline::twoFilesOpenInTwoDocumentWindows()
{
    EditorSession session;
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    const QString first = session.filePath(u"first.txt"_s);
    const QString second = session.filePath(u"second file.txt"_s);
    QVERIFY(FileBytes::write(first, "one"_ba));
    QVERIFY(FileBytes::write(second, "two"_ba));
    QVERIFY2(!session.startEditor({first, QUrl::fromLocalFile(second).toString()}).isEmpty(),
             qPrintable(session.lastError()));

    // The last file given is the active document; the one before it comes next in the
    // frame's order of documents.
    const QString frame = session.waitForWindow(EditorSession::documentInFrame(second));
    QVERIFY2(!frame.isEmpty(), "the second file's caption did not appear");
    QVERIFY(session.key({u"ctrl+Tab"_s}, frame));
    QVERIFY2(!session.waitForWindow(EditorSession::documentInFrame(first)).isEmpty(),
             "the first file's caption did not appear");

    QVERIFY2(session.quitFromMenu(frame), qPrintable(session.lastError()));
}

void tst_e2e_commandline::oneFileIsTheOnlyDocument_data()
{
    QTest::addColumn<bool>("underWindowManager");
    QTest::newRow("openbox") << true;
    QTest::newRow("no window manager") << false;
}

void tst_e2e_commandline::oneFileIsTheOnlyDocument()
{
    QFETCH(bool, underWindowManager);
    if (underWindowManager && !XSession::requireTools({u"openbox"_s}))
        return;
    EditorSession session;
    const QString file = session.filePath(u"only.txt"_s);
    QVERIFY(FileBytes::write(file, "only"_ba));
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    if (underWindowManager)
        QVERIFY2(session.startWindowManager(), qPrintable(session.lastError()));
    QVERIFY2(!session.startEditor({file}).isEmpty(), qPrintable(session.lastError()));
    const QString frame = session.waitForWindow(EditorSession::documentInFrame(file));
    QVERIFY2(!frame.isEmpty(), "the file's caption did not appear");

    // File > Close closes the file's window and leaves no "Document 1" behind it.
    QVERIFY(session.key({u"alt+f"_s}, frame));
    QVERIFY(session.key({u"c"_s}));
    QVERIFY2(!session.waitForWindow(u"^Kelvora ver\\.2\\.1\\.1\\(ﾟДﾟ;\\)$"_s).isEmpty(),
             "a document is still open");

    QVERIFY2(session.quitFromMenu(frame), qPrintable(session.lastError()));
}

void tst_e2e_commandline::missingFileOpensEmptyAndCtrlSCreatesIt()
{
    EditorSession session;
    const QString missing = session.filePath(u"not yet.txt"_s);
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    QVERIFY2(!session.startEditor({missing}).isEmpty(), qPrintable(session.lastError()));
    const QString frame = session.waitForWindow(EditorSession::documentInFrame(missing));
    QVERIFY2(!frame.isEmpty(), "the missing file's caption did not appear");
    QVERIFY(!QFile::exists(missing));

    QVERIFY(session.type(u"abc"_s, frame));
    QVERIFY(session.key({u"ctrl+s"_s}));
    QVERIFY2(XSession::waitForFileContent(missing, "abc"_ba), FileBytes::read(missing).constData());

    QVERIFY2(session.quitFromMenu(frame), qPrintable(session.lastError()));
}

void tst_e2e_commandline::answersNeedNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QByteArray>("errorOutput");
    QTest::newRow("--version") << QStringList{u"--version"_s} << 0 << "Kelvora 2.1.1\n"_ba
                               << QByteArray();
    QTest::newRow("--help") << QStringList{u"--help"_s} << 0
                            << QString(u"使い方: kelvora [オプション] [ファイル...]\n"_s).toUtf8()
                            << QByteArray();
    QTest::newRow("an unknown option")
        << QStringList{u"--bogus"_s} << 2 << QByteArray() << "kelvora: 'bogus' "_ba;
    QTest::newRow("an unknown option beside Qt's own")
        << QStringList{u"-platform"_s, u"xcb"_s, u"--bogus"_s} << 2 << QByteArray()
        << "kelvora: 'bogus' "_ba;
}

void tst_e2e_commandline::answersNeedNoDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, output);
    QFETCH(QByteArray, errorOutput);
    const EditorSession copy; // its server is not started
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& variable : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(variable);
    // The messages in UTF-8, whatever the machine's locale.
    environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    editor.setProcessEnvironment(environment);
    editor.start(copy.executable(), arguments);
    QVERIFY(XSession::waitForExit(editor));
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.exitCode(), status);
    // The first line of each, where there is one.
    QCOMPARE(editor.readAllStandardOutput().left(output.size()), output);
    QCOMPARE(editor.readAllStandardError().left(errorOutput.size()), errorOutput);
}

QTEST_GUILESS_MAIN(tst_e2e_commandline)
#include "tst_e2e_commandline.moc"
