// The built editor in a real window: what it copied to the clipboard stays there after
// File > Quit, handed to the desktop's clipboard manager as the editor ends.
#include "tests/e2e/EditorSession.h"
#include "tests/e2e/XSelection.h"
#include "tests/e2e/XSession.h"

#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class tst_e2e_clipboard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void copiedTextOutlivesQuit();
};

void tst_e2e_clipboard::initTestCase()
{
    XSession::requireTools({XSelection::readerProgram});
}

void tst_e2e_clipboard::copiedTextOutlivesQuit()
{
    EditorSession session;
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    const QString managerReady = session.filePath(u"clipboard-manager-ready"_s);
    session.run(QStringLiteral(KELVORA_CLIPBOARD_MANAGER), {managerReady});
    QVERIFY2(XSession::waitFor([&managerReady] { return QFile::exists(managerReady); }),
             "the clipboard manager did not take the CLIPBOARD_MANAGER selection");

    const QString mainWindow = session.startEditor();
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(session.lastError()));
    const QProcess* editor = session.editor();

    // The document of a fresh start holds the keyboard.
    const QString copied = u"kept after quit"_s;
    QVERIFY(session.type(copied, mainWindow));
    QVERIFY(session.key({u"shift+Home"_s, u"ctrl+c"_s}));
    QVERIFY2(XSelection::waitFor(session, u"clipboard"_s, copied),
             "Ctrl+C did not put the selected text on the clipboard");

    QVERIFY2(session.quitFromMenu(mainWindow), qPrintable(session.lastError()));
    QCOMPARE(editor->exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor->exitCode(), 0);
    // The manager takes the clipboard over right after it answers the editor.
    QVERIFY2(XSelection::waitFor(session, u"clipboard"_s, copied),
             "the copied text left the clipboard with the editor");
}

QTEST_GUILESS_MAIN(tst_e2e_clipboard)
#include "tst_e2e_clipboard.moc"
