// The command line: files given as paths or file:// addresses open after the normal
// start-up, each as File > Open opens it, a missing one as an empty document under its
// name, in place of the untouched start-up document; --help and --version answer and end;
// anything else not understood is an error.
#include "app/CommandLine.h"
#include "app/Kelvora.h"
#include "platform/Program.h"
#include "platform/RichTextBox.h"
#include "platform/WindowList.h"
#include "tests/support/FileBytes.h"
#include "tests/support/StartedProgram.h"
#include "windows/document/frmDocument.h"
#include "windows/main/frmMain.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// Tests the command line at two levels. The first tests call parseCommandLine alone and look at
// the files, exit status and text it returns. The later ones start a whole program, pass paths to
// Kelvora::openFiles and watch the captions of the document windows, which change only once the
// event loop runs, so they wait for them. All of them share one temporary folder, which
// initTestCase makes the current folder and the place of the configuration before any other
// function runs.
constexpr int fixedWindows = 3;

// The captions of the document windows, in the order they opened.
QStringList documentCaptions()
{
    QStringList captions;
    // The windows before fixedWindows are not documents and are passed over; with five windows
    // open, positions 3 and 4 are listed.
    for (int position = fixedWindows; position < openWindows().count(); ++position)
        captions.append(openWindows().at(position)->windowTitle());
    return captions;
}

} // namespace

class tst_CommandLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void filesAreTakenInOrder_data();
    void filesAreTakenInOrder();
    void answersThatEndTheProgram_data();
    void answersThatEndTheProgram();
    void helpLinesUpItsExplanationsWithinEightyColumns();
    void givenFilesOpenAfterTheStartUpAsFileOpenOpensThem();
    void unreadableArgumentsGiveFileOpensMessageAndTheOthersStillOpen();
    void missingFileOpensEmptyUnderItsNameAndSaveCreatesIt();
    void startUpDocumentStaysOnceTakenUp_data();
    void startUpDocumentStaysOnceTakenUp();

private:
    QString path(const QString& name) const { return m_files.filePath(name); }

    QTemporaryDir m_files;
};

void tst_CommandLine::initTestCase()
{
    QVERIFY(m_files.isValid());
    // Set before any test starts a program, so that settings are read and written in the temporary
    // folder and not in the user's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_files.filePath(u"config"_s)));
    // Relative arguments are expected to resolve against this folder; the rows below build their
    // expected paths from it.
    QVERIFY(QDir::setCurrent(m_files.path()));
}

void tst_CommandLine::filesAreTakenInOrder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("files");

    // Valid here because initTestCase runs before the data functions.
    const QString folder = m_files.path();
    QTest::newRow("none") << QStringList{} << QStringList{};
    QTest::newRow("absolute paths in order")
        << QStringList{folder + u"/b.txt"_s, folder + u"/a.txt"_s}
        << QStringList{folder + u"/b.txt"_s, folder + u"/a.txt"_s};
    // The folder "sub" is never created: the expected path comes from cleaning up the text, not
    // from looking at the disk.
    QTest::newRow("relative to the current folder")
        << QStringList{u"sub/../c.txt"_s} << QStringList{folder + u"/c.txt"_s};
    // FullyEncoded turns the space into %20 and the Japanese characters into their UTF-8 escapes,
    // so the row fails if the address is not decoded.
    QTest::newRow("file address with escapes")
        << QStringList{QUrl::fromLocalFile(folder + u"/日本 語.txt"_s).toString(QUrl::FullyEncoded)}
        << QStringList{folder + u"/日本 語.txt"_s};
    QTest::newRow("a name that begins with a dash, after --")
        << QStringList{u"--"_s, u"-x.txt"_s} << QStringList{folder + u"/-x.txt"_s};
    // Read before the application object takes them, Qt's own options are passed over.
    QTest::newRow("Qt's options with one dash or two, their values apart or after =")
        << QStringList{u"-platform"_s,     u"xcb"_s,
                       u"--display"_s,     u":1"_s,
                       u"-style=fusion"_s, u"-reverse"_s,
                       u"d.txt"_s,         u"-qmljsdebugger=port:1"_s}
        << QStringList{folder + u"/d.txt"_s};
    // Some values are chosen to be mistaken: e.png looks like a file and the last -x.txt like an
    // option, yet each belongs to the option before it. Only e.txt is left as a file.
    QTest::newRow("Qt's window and X11 options and their values")
        << QStringList{u"-title"_s,     u"A title"_s, u"-icon"_s, u"e.png"_s,
                       u"--geometry"_s, u"80x20"_s,   u"-name"_s, u"kelvora"_s,
                       u"-visual"_s,    u"33"_s,      u"e.txt"_s, u"-session"_s,
                       u"s1"_s,         u"-plugin"_s, u"evdev"_s, u"-qwindowtitle"_s,
                       u"-x.txt"_s}
        << QStringList{folder + u"/e.txt"_s};
    // f.txt stands right after --reverse, so it would be lost if that option were thought to take
    // a value.
    QTest::newRow("Qt's options that take no value")
        << QStringList{u"-nograb"_s,      u"-dograb"_s,      u"--reverse"_s, u"f.txt"_s,
                       u"-testability"_s, u"-widgetcount"_s, u"-qdebug"_s,   u"-qdevel"_s}
        << QStringList{folder + u"/f.txt"_s};
    // b.qss, fusion and port:1 are values given apart; taking any of them for a file would add to
    // the expected list.
    QTest::newRow("the options that Qt takes with =, also with their values apart")
        << QStringList{u"-stylesheet=a.qss"_s,
                       u"--stylesheet"_s,
                       u"b.qss"_s,
                       u"--style"_s,
                       u"fusion"_s,
                       u"-qmljsdebugger"_s,
                       u"port:1"_s,
                       u"g.txt"_s}
        << QStringList{folder + u"/g.txt"_s};
}

void tst_CommandLine::filesAreTakenInOrder()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, files);
    const CommandLine commandLine = parseCommandLine(QStringList{u"kelvora"_s} + arguments);
    // exitStatus is optional, and empty means that the program goes on. A status of 0 would fail
    // here too, since it is set.
    QVERIFY(!commandLine.exitStatus);
    QCOMPARE(commandLine.files, files);
}

void tst_CommandLine::answersThatEndTheProgram_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("textPart");

    QTest::newRow("--version") << QStringList{u"--version"_s} << 0 << u"Kelvora 2.1.1\n"_s;
    QTest::newRow("-v") << QStringList{u"-v"_s} << 0 << u"Kelvora 2.1.1\n"_s;
    QTest::newRow("--help") << QStringList{u"--help"_s} << 0 << u"--version"_s;
    // Help wins over the file beside it: the test expects no files at all in the result.
    QTest::newRow("help beside files") << QStringList{u"a.txt"_s, u"-h"_s} << 0 << u"--help"_s;
    // Errors end with status 2, where the answers above end with 0.
    QTest::newRow("unknown option") << QStringList{u"--frobnicate"_s} << 2 << u"frobnicate"_s;
    // The message names the option in quotes without its dash, so the row looks for 'q' and not
    // for -q.
    QTest::newRow("unknown option beside files")
        << QStringList{u"a.txt"_s, u"-q"_s} << 2 << u"'q'"_s;
    // Qt takes the value after "=" only for -style, -stylesheet and -qmljsdebugger.
    QTest::newRow("a title after =") << QStringList{u"--title=A"_s} << 2 << u"'title'"_s;
    QTest::newRow("a platform after =")
        << QStringList{u"--platform=xcb"_s, u"a.txt"_s} << 2 << u"'platform'"_s;
    // Nothing follows the option that could be its value, so it is an error although the option
    // itself is known.
    QTest::newRow("Qt's option without its value, last")
        << QStringList{u"a.txt"_s, u"--display"_s} << 2 << u"'display'"_s;
}

void tst_CommandLine::answersThatEndTheProgram()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, textPart);
    const CommandLine commandLine = parseCommandLine(QStringList{u"kelvora"_s} + arguments);
    // Compared as an optional, so that a missing status fails instead of passing for 0.
    QCOMPARE(commandLine.exitStatus, std::optional<int>(status));
    // Only a part is looked for, so the rest of the wording can change; on failure the whole text
    // is printed.
    QVERIFY2(commandLine.text.contains(textPart), qPrintable(commandLine.text));
    QVERIFY(commandLine.files.isEmpty());
}

void tst_CommandLine::helpLinesUpItsExplanationsWithinEightyColumns()
{
    // Columns on a terminal: two for a Japanese character, as every one of the text is.
    const auto columns = [](QStringView text) {
        int count = 0;
        for (const QChar c : text)
            count += c.unicode() >= 0x3000 ? 2 : 1;
        return count;
    };
    const CommandLine commandLine = parseCommandLine({u"kelvora"_s, u"--help"_s});
    const QStringList lines = commandLine.text.split(u'\n');
    QVERIFY(lines.first().startsWith(u"使い方: %1 "_s.arg(Program::exeName())));
    // An option's or the argument's line, or the next line of its explanation.
    static const QRegularExpression entry(u"^(  \\S+(?: \\S+)*  +|  +)\\S"_s);
    // The width of everything before an explanation, which is the column where it starts. For "
    // -h, --help  text" the captured part is 14 columns wide.
    QList<int> explanationColumns;
    for (const QString& line : lines) {
        QVERIFY2(columns(line) <= 80, qPrintable(line));
        const QRegularExpressionMatch match = entry.match(line);
        if (match.hasMatch())
            explanationColumns.append(columns(match.captured(1)));
    }
    // Without the count, a help text in which no line matched more than once could still pass the
    // next check.
    QCOMPARE(explanationColumns.size(), 4);
    // A set keeps equal columns once, so a size of 1 means that all the explanations start at the
    // same column.
    QCOMPARE(QSet<int>(explanationColumns.begin(), explanationColumns.end()).size(), 1);
}

void tst_CommandLine::givenFilesOpenAfterTheStartUpAsFileOpenOpensThem()
{
    const QString first = path(u"first.txt"_s);
    const QString second = path(u"second.txt"_s);
    QVERIFY(FileBytes::write(first, "\x93\xfa\x96\x7b"_ba)); // "日本" in Shift_JIS
    QVERIFY(FileBytes::write(second, "two"_ba));

    StartedProgram program;
    Kelvora::openFiles({first, second});
    QCOMPARE(documentCaptions(), QStringList{u"Document 1"_s}); // not before the loop runs
    // The untouched start-up document gives way to the files.
    const QStringList opened{first, second};
    // qWaitFor runs the event loop, which lets the files open, and asks again until the captions
    // match or the time is up.
    QVERIFY2(QTest::qWaitFor([&] { return documentCaptions() == opened; }),
             qPrintable(documentCaptions().join(u", "_s)));
    // The file given last ends up in front.
    QCOMPARE(program.main()->ActiveForm()->windowTitle(), second);
    // With the start-up document gone, the first file's window takes the first position after the
    // fixed ones.
    const auto* firstDocument = qobject_cast<frmDocument*>(openWindows().at(fixedWindows));
    QVERIFY(firstDocument);
    // Shows that the bytes were decoded, not only that a window with the right caption opened.
    QCOMPARE(firstDocument->rtfText->Text(), u"日本"_s);
    QVERIFY(program.desktop.messageBoxes.isEmpty());
}

void tst_CommandLine::unreadableArgumentsGiveFileOpensMessageAndTheOthersStillOpen()
{
    const QString readable = path(u"readable.txt"_s);
    const QString folder = path(u"a folder"_s);
    QVERIFY(FileBytes::write(readable, "text"_ba));
    QVERIFY(QDir().mkpath(folder));
    const QStringList unreadable{folder};

    QStringList fileOpenMessages;
    {
        // In a scope of its own, so that this program has ended before the second one starts. Its
        // messages are copied out first, as they go with it.
        StartedProgram program;
        program.desktop.fileDialogAnswers = unreadable;
        // One File > Open for each path, to match the number of answers given to the dialog.
        for (qsizetype i = 0; i < unreadable.size(); ++i)
            program.main()->mnuFileOpen->trigger();
        for (const FakeDesktop::MessageBox& box : program.desktop.messageBoxes)
            fileOpenMessages.append(box.text + u'|' + box.title);
    }

    StartedProgram program;
    Kelvora::openFiles({folder, readable});
    // The folder's window keeps its number as File > Open leaves it, and the untouched
    // start-up document has closed.
    const QStringList opened{u"Document 2"_s, readable};
    QVERIFY2(QTest::qWaitFor([&] { return documentCaptions() == opened; }),
             qPrintable(documentCaptions().join(u", "_s)));
    QStringList messages;
    for (const FakeDesktop::MessageBox& box : program.desktop.messageBoxes)
        messages.append(box.text + u'|' + box.title);
    // The expected text is what File > Open really showed, so a change of its wording needs no
    // change here.
    QCOMPARE(messages, fileOpenMessages);
    // Two empty lists would also be equal; this makes sure that a message was shown.
    QCOMPARE(messages.size(), 1);
}

void tst_CommandLine::missingFileOpensEmptyUnderItsNameAndSaveCreatesIt()
{
    const QString missing = path(u"new notes.txt"_s);
    StartedProgram program;
    Kelvora::openFiles({missing});
    QVERIFY(QTest::qWaitFor([&] { return documentCaptions() == QStringList{missing}; }));
    RichTextBox* text = program.main()->ActiveForm()->rtfText;
    QCOMPARE(text->Text(), QString());
    // Opening must not create the file: it appears only with the save below.
    QVERIFY(!QFile::exists(missing));

    QTest::keyClicks(text, u"new"_s);
    // No answer for a file dialog is prepared: the save is expected to go to the path that the
    // document already carries.
    QTest::keyClick(text, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(FileBytes::read(missing), "new"_ba);
    QVERIFY(program.desktop.messageBoxes.isEmpty());
}

void tst_CommandLine::startUpDocumentStaysOnceTakenUp_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("deletedAgain");
    QTest::addColumn<QString>("caption");
    QTest::newRow("typed into") << u"x"_s << false << u"Document 1"_s;
    // The text is empty again as at the start, yet the document must stay: having been typed into
    // is what counts.
    QTest::newRow("typed into, emptied again") << u"x"_s << true << u"Document 1"_s;
    // Nothing is typed, so saving under a name is the only thing that keeps this document.
    QTest::newRow("saved under a name") << QString() << false << u"saved.txt"_s;
}

void tst_CommandLine::startUpDocumentStaysOnceTakenUp()
{
    QFETCH(QString, typed);
    QFETCH(bool, deletedAgain);
    QFETCH(QString, caption);
    const QString given = path(u"given.txt"_s);
    QVERIFY(FileBytes::write(given, "given"_ba));
    StartedProgram program;
    RichTextBox* start = program.main()->ActiveForm()->rtfText;
    // An empty string sends no keys.
    QTest::keyClicks(start, typed);
    if (deletedAgain)
        QTest::keyClick(start, Qt::Key_Backspace);
    // A caption other than the start-up one is also the name to save under, inside the test's
    // folder.
    if (caption != u"Document 1"_s) {
        program.desktop.fileDialogAnswers = {path(caption)};
        program.main()->mnuFileSaveAs->trigger();
    }
    // Read after the save, which may have changed it, and before the given file opens and becomes
    // the active document.
    const QString startCaption = program.main()->ActiveForm()->windowTitle();

    Kelvora::openFiles({given});
    // The start-up document keeps its place before the given file; had it been replaced, only the
    // second caption would be left.
    const QStringList opened{startCaption, given};
    QVERIFY2(QTest::qWaitFor([&] { return documentCaptions() == opened; }),
             qPrintable(documentCaptions().join(u", "_s)));
}

QTEST_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
