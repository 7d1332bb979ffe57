// The built editor in a real window: a Shift_JIS file opened through the Open dialog,
// edited from the keyboard and saved, compared byte for byte on disk.
#include "tests/e2e/EditorSession.h"
#include "tests/e2e/XSession.h"
#include "tests/support/FileBytes.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// "日本語" CR LF "abc", then a byte that starts no character: it must survive the save.
const QByteArray original = "\x93\xfa\x96\x7b\x8c\xea\r\nabc\x85"_ba;

} // namespace

class tst_e2e_files : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void openEditAndSaveKeepEveryByte();
};

void tst_e2e_files::initTestCase()
{
    XSession::requireTools();
}

void tst_e2e_files::openEditAndSaveKeepEveryByte()
{
    EditorSession session;
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    const QString document = session.filePath(u"notes.txt"_s);
    QVERIFY(FileBytes::write(document, original));

    const QString mainWindow = session.startEditor();
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(session.lastError()));

    QVERIFY(session.key({u"ctrl+o"_s}, mainWindow));
    const QString openDialog = session.waitForWindow(u"^開く$"_s);
    QVERIFY2(!openDialog.isEmpty(), "the Open dialog did not appear");
    QVERIFY(session.type(document, openDialog));
    QVERIFY(session.key({u"Return"_s}, openDialog));
    QVERIFY2(!session.waitForWindow(u"notes\\.txt"_s).isEmpty(),
             "no window took the file's path as its caption");

    // The caret stands at the start of the opened text. Ctrl+Alt+C sends the line to the
    // buffer and must leave no letter behind in the document.
    QVERIFY(session.type(u"xyz"_s));
    QVERIFY(session.key({u"ctrl+alt+c"_s, u"ctrl+s"_s}));
    QVERIFY2(XSession::waitForFileContent(document, "xyz"_ba + original),
             "the saved file does not hold the edited text byte for byte");
}

QTEST_GUILESS_MAIN(tst_e2e_files)
#include "tst_e2e_files.moc"
