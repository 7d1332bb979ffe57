// The built editor under a limit on its address space, as prlimit --as sets one: a file
// whose open fits opens on any number of threads, and one that does not fit ends in the
// message, the editor and its window living on.
#include "tests/e2e/EditorSession.h"
#include "tests/e2e/XSession.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ProcessStatus.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 mebibyte = 1024 * 1024;
// The address space the limit leaves the editor beyond what it takes to start and show a
// file of one word: enough to open the smaller file twice over on any number of threads,
// too little for the larger file's text alone, which is twice its size in UTF-16.
constexpr qint64 room = 160 * mebibyte;
// More threads than the smaller file has pieces of the least size: each takes a piece.
const QByteArray threads = "16"_ba;

const QString prlimitProgram = u"prlimit"_s;

QByteArray asciiLines(qint64 size)
{
    const QByteArray line = "The quick brown fox jumps over the lazy dog.\r\n"_ba;
    return line.repeated(size / line.size());
}

} // namespace

class tst_e2e_memorylimit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aFileThatFitsOpensOnEveryThread();
    void aFileThatDoesNotFitEndsInTheMessage();

private:
    // Starts the editor on a file of its session's folder, under the limit, and waits for
    // its main window; the window's id.
    QString startLimited(EditorSession& session, const QString& path) const;

    qint64 m_limit = 0;
};

void tst_e2e_memorylimit::initTestCase()
{
#ifdef __SANITIZE_ADDRESS__
    QSKIP("AddressSanitizer reserves terabytes of address space, which no limit leaves it");
#endif
    if (!XSession::requireTools({prlimitProgram}))
        return;
    qputenv("KELVORA_THREADS", threads);

    // What the editor takes on this machine, without a limit, to show a file of one word.
    EditorSession session;
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    const QString word = session.filePath(u"word.txt"_s);
    QVERIFY(FileBytes::write(word, "word"_ba));
    QVERIFY2(!session.startEditor({word}).isEmpty(), qPrintable(session.lastError()));
    QVERIFY2(!session.waitForWindow(EditorSession::documentInFrame(word)).isEmpty(),
             "the editor did not show the file of one word");
    const qint64 started =
        ProcessStatus::bytes(QString::number(session.editor()->processId()), "VmPeak").value_or(0);
    QVERIFY2(started > 0, "the system does not tell the editor's address space");
    m_limit = started + room;
}

QString tst_e2e_memorylimit::startLimited(EditorSession& session, const QString& path) const
{
    return session.startEditor({path}, {prlimitProgram, u"--as=%1"_s.arg(m_limit)});
}

void tst_e2e_memorylimit::aFileThatFitsOpensOnEveryThread()
{
    EditorSession session;
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    const QString path = session.filePath(u"fits.txt"_s);
    QVERIFY(FileBytes::write(path, asciiLines(16 * mebibyte)));
    QVERIFY2(!startLimited(session, path).isEmpty(), qPrintable(session.lastError()));
    QVERIFY2(!session.waitForWindow(EditorSession::documentInFrame(path)).isEmpty(),
             qPrintable(u"the 16 MiB file did not open on %1 threads within %2 MiB"_s.arg(
                 QString::fromLatin1(threads), QString::number(m_limit / mebibyte))));
    QCOMPARE(session.editor()->state(), QProcess::Running);
}

void tst_e2e_memorylimit::aFileThatDoesNotFitEndsInTheMessage()
{
    EditorSession session;
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    const QString path = session.filePath(u"too large.txt"_s);
    QVERIFY(FileBytes::write(path, asciiLines(96 * mebibyte)));
    QVERIFY2(!startLimited(session, path).isEmpty(), qPrintable(session.lastError()));
    const QString message = session.waitForWindow(u"^KelvoraII$"_s);
    QVERIFY2(!message.isEmpty(), "no message told that the file did not fit");
    QVERIFY(session.key({u"Return"_s}, message));

    // The document the open made keeps its caption of no file, and takes keys.
    const QString frame = session.waitForWindow(EditorSession::documentInFrame(u"Document 2"_s));
    QVERIFY2(!frame.isEmpty(), "the frame did not show the document the open made");
    const QString saved = session.filePath(u"saved.txt"_s);
    QVERIFY(session.type(u"kept"_s, frame));
    QVERIFY(session.key({u"ctrl+s"_s}));
    const QString saveDialog = session.waitForWindow(u"^名前を付けて保存$"_s);
    QVERIFY2(!saveDialog.isEmpty(), "the Save As dialog did not appear");
    QVERIFY(session.type(saved, saveDialog));
    QVERIFY(session.key({u"Return"_s}, saveDialog));
    QVERIFY2(XSession::waitForFileContent(saved, "kept"_ba), "the typed text was not saved");
    QCOMPARE(session.editor()->state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(tst_e2e_memorylimit)
#include "tst_e2e_memorylimit.moc"
