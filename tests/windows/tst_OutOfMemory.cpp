// Commands that cannot get the memory they need, from the user's side: a child process
// with its address space limited (setrlimit) opens a file too large for it, pastes and
// drops a text too large for it, and drops such a file; each is refused, the open and the
// drops with a message in Japanese, and the program and its other documents live on.
#include "platform/RichTextBox.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Fixtures.h"
#include "tests/support/StartedProgram.h"
#include "windows/document/frmDocument.h"
#include "windows/main/frmMain.h"

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString childArgument = u"--with-little-memory"_s;
// More than the child may still take once it is limited: 512 MB of UTF-16.
constexpr qsizetype hugeLength = qsizetype(256) << 20;
constexpr rlim_t headroom = rlim_t(256) << 20;

bool limitAddressSpace()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return false;
    const rlim_t pages = statm.readAll().split(' ').value(0).toULongLong();
    const rlim_t limit = pages * rlim_t(sysconf(_SC_PAGESIZE)) + headroom;
    const struct rlimit memory = {limit, limit};
    return setrlimit(RLIMIT_AS, &memory) == 0;
}

// The child: reports, one line each, what the user was told after every command, and at
// last what the first document and a small file's window hold.
int runWithLittleMemory(const QString& folder)
{
    StartedProgram program;
    frmMain* frame = program.main();
    frmDocument* first = frame->ActiveForm();
    first->rtfText->setText(u"kept"_s);
    const QString huge(hugeLength, u'x');
    QGuiApplication::clipboard()->setText(huge);
    if (!limitAddressSpace())
        return 2;

    QTextStream out(stdout);
    // Line breaks in a message are written as "|".
    const auto told = [&](const char* command) {
        const QList<FakeDesktop::MessageBox>& boxes = program.desktop.messageBoxes;
        QString text = boxes.isEmpty() ? u"-"_s : boxes.last().text;
        out << command << ": " << text.replace(u"\r\n"_s, u"|"_s).replace(u'\n', u'|') << '\n';
        program.desktop.messageBoxes.clear();
    };
    program.desktop.fileDialogAnswers = {folder + u"/large.txt"_s};
    frame->mnuFileOpen->trigger();
    told("open");

    // Pasted into a text, the huge text needs memory of its own (into an empty box it would
    // become the box's text as it is, uncopied).
    frmDocument* opened = frame->ActiveForm();
    opened->rtfText->setText(u"ab"_s);
    opened->rtfText->setSelStart(1);
    QTest::keyClick(opened->rtfText, Qt::Key_V, Qt::ControlModifier);
    out << "paste: " << opened->rtfText->Text() << '\n';
    told("paste");
    Fixtures::drop(opened->rtfText->viewport(), Fixtures::plainText(huge));
    told("drop text");
    Fixtures::drop(opened->rtfText->viewport(), Fixtures::fileList({folder + u"/large.txt"_s}));
    told("drop file");
    Fixtures::drop(frame, Fixtures::fileList({folder + u"/small.txt"_s}));
    told("drop small file");
    out << "texts: " << first->rtfText->Text() << ' ' << opened->rtfText->Text().size() << ' '
        << frame->ActiveForm()->rtfText->Text() << '\n';
    return 0;
}

} // namespace

class tst_OutOfMemory : public QObject {
    Q_OBJECT
private slots:
    void commandsThatCannotGetTheirMemoryAreRefused();
};

void tst_OutOfMemory::commandsThatCannotGetTheirMemoryAreRefused()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer needs more address space than the limit leaves");
#else
    QTemporaryDir folder;
    // A sparse file: a gigabyte on no disk space, read as a gigabyte and decoded to two.
    QFile large(folder.filePath(u"large.txt"_s));
    QVERIFY(large.open(QIODevice::WriteOnly));
    QVERIFY(large.resize(qint64(1) << 30));
    large.close();
    QVERIFY(FileBytes::write(folder.filePath(u"small.txt"_s), "small"_ba));

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {childArgument, folder.path()});
    QVERIFY(child.waitForFinished(120000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    const QString largePath = folder.filePath(u"large.txt"_s);
    const QStringList expected = {
        u"open: ファイルを読み込めません: "_s + largePath + u"|メモリが足りません。"_s,
        u"paste: ab"_s,
        u"paste: メモリが足りないため、この操作を行えませんでした。"_s,
        u"drop text: メモリが足りないため、この操作を行えませんでした。"_s,
        u"drop file: ファイルを開けなかったり|"_s + largePath,
        u"drop small file: -"_s,
        u"texts: kept 2 small"_s,
    };
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
             expected);
#endif
}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == childArgument)
        return runWithLittleMemory(arguments.value(2));
    tst_OutOfMemory test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_OutOfMemory.moc"
