// The built editor in a real window, as a screen reader sees it over AT-SPI: the document is
// an editable text whose characters, caret and lines the reader reads, and whose edits and
// caret moves it hears of.
#include "tests/e2e/EditorCopy.h"
#include "tests/e2e/XSession.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString busProgram = u"dbus-daemon"_s;
const QString busCallProgram = u"dbus-send"_s;
// Debian's own interpreter, the one python3-pyatspi is installed for: a python3 that comes
// first on the PATH, as of a virtual environment, may lack it.
const QString pythonProgram = u"/usr/bin/python3"_s;
const QString readerScript = QStringLiteral(KELVORA_SCREEN_READER_SCRIPT);
const QString mainWindowName = u"^Kelvora ver"_s;

const QString textInserted = u"object:text-changed:insert"_s;
const QString caretMoved = u"object:text-caret-moved"_s;

constexpr int waitLimit = int(XSession::defaultTimeout.count());

// Whether the message bus at the address answers a call to itself.
bool busAnswers(const QString& address)
{
    QProcess call;
    call.setStandardOutputFile(QProcess::nullDevice());
    call.setStandardErrorFile(QProcess::nullDevice());
    call.start(busCallProgram,
               {u"--bus="_s + address, u"--print-reply"_s, u"--dest=org.freedesktop.DBus"_s,
                u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus.GetId"_s});
    if (!call.waitForFinished(waitLimit)) {
        call.kill();
        call.waitForFinished();
        return false;
    }
    return call.exitStatus() == QProcess::NormalExit && call.exitCode() == 0;
}

// Starts a private session bus in the folder, on which the accessibility bus and its
// registry start once a program asks for them, and makes it the bus of every program the
// session starts from then on, with the editor's accessibility turned on; the session stops
// the bus with its other programs. Whether the bus answers.
bool startAccessibleSessionBus(XSession& session, const QString& folder)
{
    const QString address = u"unix:path="_s + QDir(folder).filePath(u"bus"_s);
    // The session hands its programs the test's own environment. The accessibility bus
    // keeps its socket under the runtime folder, here the test's own; an address of
    // another accessibility bus would win over the session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
    qunsetenv("AT_SPI_BUS_ADDRESS");
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    qputenv("QT_ACCESSIBILITY", "1");
    session.run(busProgram, {u"--session"_s, u"--nofork"_s, u"--address="_s + address});
    return XSession::waitFor([&address] { return busAnswers(address); });
}

// The screen reader of screen_reader.py on the session's accessibility bus: it takes
// commands on its input and tells what it reads and hears as one JSON object a line.
class ScreenReader {
public:
    ScreenReader(const XSession& session, const QString& applicationName);
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // What the application's focused editable text tells, read again and again until it
    // satisfies the predicate; the last reading when the time is up, or none.
    std::optional<QJsonObject> readUntil(const std::function<bool(const QJsonObject&)>& wanted);
    // Has the reader listen for text insertions and caret moves; whether it does.
    bool listen();
    // The place among the events heard of the first one of the type with the first detail,
    // waiting until it comes; none when it did not come in time.
    std::optional<qsizetype> waitForEvent(const QString& type, int detail1);
    const QList<QJsonObject>& heard() const { return m_heard; }

private:
    std::optional<QJsonObject> answer(const QString& command, const QString& kind);
    void takeOutput();

    QProcess m_process;
    std::optional<QJsonObject> m_answer;
    QList<QJsonObject> m_heard;
};

ScreenReader::ScreenReader(const XSession& session, const QString& applicationName)
{
    // The reader finds the accessibility bus through the display, as the editor does; the
    // test's own display may be another.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, session.display());
    m_process.setProcessEnvironment(environment);
    m_process.setReadChannel(QProcess::StandardOutput);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(pythonProgram, {readerScript, applicationName});
}

// Closing its input ends the reader; it is killed when it does not end.
ScreenReader::~ScreenReader()
{
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(waitLimit)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

void ScreenReader::takeOutput()
{
    while (m_process.canReadLine()) {
        const QJsonObject told = QJsonDocument::fromJson(m_process.readLine()).object();
        if (told.value(u"kind"_s) == u"event"_s)
            m_heard.append(told);
        else
            m_answer = told;
    }
}

std::optional<QJsonObject> ScreenReader::answer(const QString& command, const QString& kind)
{
    m_answer.reset();
    m_process.write((command + u'\n').toUtf8());
    XSession::waitFor([this] {
        takeOutput();
        return m_answer.has_value() || m_process.state() == QProcess::NotRunning;
    });
    if (!m_answer || m_answer->value(u"kind"_s) != kind)
        return std::nullopt;
    return m_answer;
}

std::optional<QJsonObject>
ScreenReader::readUntil(const std::function<bool(const QJsonObject&)>& wanted)
{
    std::optional<QJsonObject> last;
    XSession::waitFor([&] {
        last = answer(u"read"_s, u"read"_s);
        return !last || (last->value(u"found"_s).toBool() && wanted(*last));
    });
    return last;
}

bool ScreenReader::listen()
{
    return answer(u"listen"_s, u"listening"_s).has_value();
}

std::optional<qsizetype> ScreenReader::waitForEvent(const QString& type, int detail1)
{
    const auto matches = [&](const QJsonObject& event) {
        return event.value(u"type"_s) == type && event.value(u"detail1"_s) == detail1;
    };
    std::optional<qsizetype> found;
    XSession::waitFor([&] {
        takeOutput();
        const auto event = std::find_if(m_heard.cbegin(), m_heard.cend(), matches);
        if (event != m_heard.cend())
            found = event - m_heard.cbegin();
        return found.has_value();
    });
    return found;
}

QByteArray shown(const std::optional<QJsonObject>& told)
{
    return told ? QJsonDocument(*told).toJson(QJsonDocument::Compact) : "nothing"_ba;
}

} // namespace

class tst_e2e_accessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aScreenReaderReadsTheDocumentAndHearsItsEdits();
    void aUtf8FileComesBackAsUtf8WithItsLineFeeds();
};

void tst_e2e_accessibility::initTestCase()
{
    const QStringList missing = XSession::missingTools({busProgram, busCallProgram, pythonProgram});
    if (!missing.isEmpty())
        QSKIP(qPrintable(u"the accessibility test needs %1 installed"_s.arg(missing.join(u", "))));
}

void tst_e2e_accessibility::aScreenReaderReadsTheDocumentAndHearsItsEdits()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString executable = copyEditorInto(folder.path());
    QVERIFY(!executable.isEmpty());

    XSession session;
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    QVERIFY2(startAccessibleSessionBus(session, folder.path()), "the session bus did not answer");
    session.run(executable, {}, folder.path());
    const QString mainWindow = session.waitForWindow(mainWindowName);
    QVERIFY2(!mainWindow.isEmpty(), "the main window did not appear");

    // The document of a fresh start holds the keyboard. Offsets count a line break as the
    // two characters CR LF, as the view's positions do.
    QVERIFY(session.type(u"one"_s, mainWindow));
    QVERIFY(session.key({u"Return"_s}));
    QVERIFY(session.type(u"two words"_s));
    const QString typed = u"one\r\ntwo words"_s;

    ScreenReader reader(session, u"kelvora"_s);
    const std::optional<QJsonObject> document =
        reader.readUntil([&](const QJsonObject& told) { return told[u"text"_s] == typed; });
    QVERIFY2(document && document->value(u"found"_s).toBool() &&
                 document->value(u"text"_s) == typed,
             shown(document).constData());
    QCOMPARE(document->value(u"role"_s).toString(), u"text"_s);
    QVERIFY(document->value(u"editable"_s).toBool());
    QVERIFY(document->value(u"multiLine"_s).toBool());
    QCOMPARE(document->value(u"characterCount"_s).toInt(), typed.size());
    QCOMPARE(document->value(u"caret"_s).toInt(), typed.size());
    QCOMPARE(document->value(u"lineAtCaret"_s).toArray(), QJsonArray({u"two words"_s, 5, 14}));

    // A typed key is heard as its insertion, with the new text there to read, and then as
    // the caret's move behind it.
    QVERIFY(reader.listen());
    QVERIFY(session.type(u"!"_s));
    const std::optional<qsizetype> insertion = reader.waitForEvent(textInserted, 14);
    QVERIFY2(insertion, "no insertion was heard");
    const QJsonObject inserted = reader.heard().at(*insertion);
    QCOMPARE(inserted.value(u"detail2"_s).toInt(), 1);
    QCOMPARE(inserted.value(u"data"_s).toString(), u"!"_s);
    QCOMPARE(inserted.value(u"text"_s).toString(), typed + u"!"_s);
    const std::optional<qsizetype> move = reader.waitForEvent(caretMoved, 15);
    QVERIFY2(move, "the caret's move behind the typed key was not heard");
    QVERIFY(*insertion < *move);
    QCOMPARE(reader.heard().at(*move).value(u"caret"_s).toInt(), 15);

    // A move without an edit is heard too, and the line read is the caret's new one.
    QVERIFY(session.key({u"ctrl+Home"_s}));
    const std::optional<qsizetype> home = reader.waitForEvent(caretMoved, 0);
    QVERIFY2(home, "the caret's move to the start was not heard");
    QCOMPARE(reader.heard().at(*home).value(u"lineAtCaret"_s).toArray(),
             QJsonArray({u"one"_s, 0, 3}));
}

// A file of a Linux desktop, UTF-8 with LF, opened from the command line: the reader reads
// its Japanese text, and a Japanese character typed and saved leaves it UTF-8 with LF.
void tst_e2e_accessibility::aUtf8FileComesBackAsUtf8WithItsLineFeeds()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString executable = copyEditorInto(folder.path());
    QVERIFY(!executable.isEmpty());
    const QString path = QDir(folder.path()).filePath(u"日本語.txt"_s);
    const QString original = u"日本語のテキスト\n二行目\n"_s;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(original.toUtf8());
    file.close();

    XSession session;
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    QVERIFY2(startAccessibleSessionBus(session, folder.path()), "the session bus did not answer");
    session.run(executable, {path}, folder.path());
    QVERIFY2(!session.waitForWindow(mainWindowName).isEmpty(), "the main window did not appear");

    ScreenReader reader(session, u"kelvora"_s);
    const QString shownText = u"日本語のテキスト\r\n二行目\r\n"_s;
    const std::optional<QJsonObject> document =
        reader.readUntil([&](const QJsonObject& told) { return told[u"text"_s] == shownText; });
    QVERIFY2(document && document->value(u"text"_s) == shownText, shown(document).constData());

    QVERIFY(session.key({u"ctrl+Home"_s}));
    QVERIFY(session.type(u"あ"_s));
    QVERIFY(reader.readUntil([](const QJsonObject& told) {
        return told[u"text"_s].toString().startsWith(u"あ日本語"_s);
    }));
    QVERIFY(session.key({u"ctrl+s"_s}));
    QVERIFY2(XSession::waitForFileContent(path, (u"あ"_s + original).toUtf8()),
             "the saved file is not the UTF-8 text with its line feeds");
}

QTEST_GUILESS_MAIN(tst_e2e_accessibility)
#include "tst_e2e_accessibility.moc"
