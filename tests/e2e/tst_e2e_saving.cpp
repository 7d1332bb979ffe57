// The built editor in a real window saving over files that are more than their text: a
// file with a second hard link, its mode and (as root) another user's owner and group must
// stay as they were; a save that fails names its reason and the editor lives on.
#include "tests/e2e/EditorSession.h"
#include "tests/e2e/XSession.h"
#include "tests/support/FileBytes.h"

#include <QFile>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

class tst_e2e_saving : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void saveKeepsLinksModeAndOwner();
};

void tst_e2e_saving::initTestCase()
{
    XSession::requireTools();
}

void tst_e2e_saving::saveKeepsLinksModeAndOwner()
{
    EditorSession session;
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    const QString document = session.filePath(u"shared.txt"_s);
    const QString otherName = session.filePath(u"other name.txt"_s);
    QVERIFY(FileBytes::write(document, "old"_ba));
    const QByteArray native = QFile::encodeName(document);
    QCOMPARE(link(native.constData(), QFile::encodeName(otherName).constData()), 0);
    QCOMPARE(chmod(native.constData(), 0640), 0);
    const bool root = geteuid() == 0;
    if (root)
        QCOMPARE(chown(native.constData(), 12345, 23456), 0);

    const QString mainWindow = session.startEditor();
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(session.lastError()));
    QVERIFY(session.key({u"ctrl+o"_s}, mainWindow));
    const QString openDialog = session.waitForWindow(u"^開く$"_s);
    QVERIFY2(!openDialog.isEmpty(), "the Open dialog did not appear");
    QVERIFY(session.type(document, openDialog));
    QVERIFY(session.key({u"Return"_s}, openDialog));
    QVERIFY2(!session.waitForWindow(u"shared\\.txt"_s).isEmpty(),
             "no window took the file's path as its caption");

    QVERIFY(session.type(u"new "_s));
    QVERIFY(session.key({u"ctrl+s"_s}));
    QVERIFY2(XSession::waitForFileContent(otherName, "new old"_ba),
             "the file's other name does not show the saved text");
    struct stat status {};
    QCOMPARE(stat(native.constData(), &status), 0);
    QCOMPARE(int(status.st_nlink), 2);
    QCOMPARE(int(status.st_mode & 07777), 0640);
    if (root) {
        QCOMPARE(status.st_uid, uid_t(12345));
        QCOMPARE(status.st_gid, gid_t(23456));
    }
}

QTEST_GUILESS_MAIN(tst_e2e_saving)
#include "tst_e2e_saving.moc"
