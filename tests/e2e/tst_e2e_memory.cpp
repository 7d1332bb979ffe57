// The built editor in a real window, as a whole process whose address space runs short:
// once a large file is open, the process's address space is limited (prlimit --as) to a
// little more than it already takes, so that no command can have a second copy of the text.
// Copy, cut, a key typed over the whole text, Delete and the send of the selection to the
// buffer each show the memory message and the program lives on; the limit lifted, the text
// saves as it was read.
#include "tests/e2e/EditorSession.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ProcessStatus.h"

#include <QProcess>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString limitProgram = u"prlimit"_s;
// The title of a message box that names none.
const QString messageBoxName = u"^KelvoraII"_s;

// Lines of ASCII with CR LF breaks, about 60 MB: 120 MB as the editor's text, more than the
// memory the allocator may keep free within the address space once the open is done (the
// C library returns free memory at the top of its heap beyond 64 MB).
QByteArray largeText()
{
    QByteArray text;
    for (int line = 0; text.size() < 60'000'000; ++line)
        text += "line " + QByteArray::number(line) + " of a text that fits in memory only once\r\n";
    return text;
}

// Sets the soft limit of the process's address space; "unlimited" lifts it.
bool limitAddressSpace(qint64 pid, const QString& soft)
{
    return QProcess::execute(limitProgram,
                             {u"--pid"_s, QString::number(pid), u"--as=%1:"_s.arg(soft)}) == 0;
}

bool isRunning(const QProcess* process)
{
    return process->state() == QProcess::Running;
}

} // namespace

class tst_e2e_memory : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void commandsShortOfMemorySayNoAndTheTextStays();

private:
    // Presses the keys in the window and waits for the memory message, which Return closes.
    bool saysNoToMemory(XSession& session, const QString& window, const QStringList& keys);
};

void tst_e2e_memory::initTestCase()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer needs more address space than the limit leaves");
#endif
    XSession::requireTools({limitProgram});
}

bool tst_e2e_memory::saysNoToMemory(XSession& session, const QString& window,
                                    const QStringList& keys)
{
    if (!session.key(keys, window))
        return false;
    const QString message = session.waitForWindow(messageBoxName);
    if (message.isEmpty() || !session.key({u"Return"_s}, message))
        return false;
    return session.waitForWindowGone(messageBoxName);
}

void tst_e2e_memory::commandsShortOfMemorySayNoAndTheTextStays()
{
    EditorSession session;
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    const QString document = session.filePath(u"large.txt"_s);
    const QByteArray original = largeText();
    QVERIFY(FileBytes::write(document, original));

    QVERIFY2(!session.startEditor({document}).isEmpty(), qPrintable(session.lastError()));
    const QProcess* editor = session.editor();
    const QString frame = session.waitForWindow(u"large\\.txt"_s);
    QVERIFY2(!frame.isEmpty(), "no window took the file's path as its caption");
    // Half the text's size more than the process takes: enough for the windows, not for a
    // second copy of the text.
    const qint64 taken =
        ProcessStatus::bytes(QString::number(editor->processId()), "VmSize").value_or(0);
    QVERIFY(taken > 0);
    QVERIFY(limitAddressSpace(editor->processId(), QString::number(taken + original.size())));

    QVERIFY2(saysNoToMemory(session, frame, {u"ctrl+a"_s, u"ctrl+c"_s}), "copy");
    QVERIFY2(saysNoToMemory(session, frame, {u"ctrl+x"_s}), "cut");
    QVERIFY2(saysNoToMemory(session, frame, {u"x"_s}), "a key typed over the whole text");
    QVERIFY2(saysNoToMemory(session, frame, {u"Delete"_s}), "Delete");
    QVERIFY2(saysNoToMemory(session, frame, {u"ctrl+alt+v"_s}), "the send of the selection");
    QVERIFY(isRunning(editor));

    QVERIFY(limitAddressSpace(editor->processId(), u"unlimited"_s));
    QVERIFY(session.key({u"ctrl+Home"_s}, frame));
    QVERIFY(session.type(u"#"_s));
    QVERIFY(session.key({u"ctrl+s"_s}));
    QVERIFY2(XSession::waitForFileContent(document, "#" + original),
             "the saved file is not the text as it was read");
    QVERIFY(isRunning(editor));
}

QTEST_GUILESS_MAIN(tst_e2e_memory)
#include "tst_e2e_memory.moc"
