// The built editor started from a command line, as a file manager's "Open with" starts
// it: each file in its own document window, in the order given; --version answers on a
// console without a display.
#include "tests/e2e/EditorSession.h"
#include "tests/e2e/XSession.h"
#include "tests/support/FileBytes.h"

#include <QRegularExpression>
#include <QTest>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// The frame's title shows the caption of the maximised document after its own.
QString documentInFrame(const QString& caption)
{
    return u"^Kelvora ver.* - \\[%1\\]$"_s.arg(QRegularExpression::escape(caption));
}

} // namespace

class tst_e2e_commandline : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void twoFilesOpenInTwoDocumentWindows();
    void versionNeedsNoDisplay();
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
    const QString frame = session.waitForWindow(documentInFrame(second));
    QVERIFY2(!frame.isEmpty(), "the second file's caption did not appear");
    QVERIFY(session.key({u"ctrl+Tab"_s}, frame));
    QVERIFY2(!session.waitForWindow(documentInFrame(first)).isEmpty(),
             "the first file's caption did not appear");

    QVERIFY(session.key({u"alt+f"_s}, frame));
    QVERIFY(session.key({u"q"_s}));
    QVERIFY(XSession::waitForExit(*session.editor()));
}

void tst_e2e_commandline::versionNeedsNoDisplay()
{
    const EditorSession copy; // its server is not started
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& variable : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(variable);
    editor.setProcessEnvironment(environment);
    editor.start(copy.executable(), {u"--version"_s});
    QVERIFY(XSession::waitForExit(editor));
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.exitCode(), 0);
    QCOMPARE(editor.readAllStandardOutput(), "Kelvora 2.1.1\n"_ba);
}

QTEST_GUILESS_MAIN(tst_e2e_commandline)
#include "tst_e2e_commandline.moc"
