#include "tests/e2e/ScreenReader.h"

#include "tests/e2e/XSession.h"

#include <QFile>
#include <QJsonDocument>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString busProgram = u"dbus-daemon"_s;
const QString busCallProgram = u"dbus-send"_s;
// What the session bus starts for the first program that asks for the accessibility bus.
const QString accessibilityBusProgram = u"/usr/libexec/at-spi-bus-launcher"_s;
// Debian's own interpreter, the one python3-pyatspi is installed for: a python3 that comes
// first on the PATH, as of a virtual environment, may lack it.
const QString pythonProgram = u"/usr/bin/python3"_s;
const QString readerScript = QStringLiteral(KELVORA_SCREEN_READER_SCRIPT);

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

} // namespace

QStringList ScreenReading::neededTools()
{
    return {busProgram, busCallProgram, accessibilityBusProgram, pythonProgram};
}

bool ScreenReading::startAccessibleSessionBus(XSession& session)
{
    const QString address = u"unix:path="_s + session.filePath(u"bus"_s);
    // The session hands its programs the test's own environment. The accessibility bus
    // keeps its socket under the runtime folder, here the test's own; an address of
    // another accessibility bus would win over the session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(session.folder()));
    qunsetenv("AT_SPI_BUS_ADDRESS");
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    qputenv("QT_ACCESSIBILITY", "1");
    session.run(busProgram, {u"--session"_s, u"--nofork"_s, u"--address="_s + address});
    return XSession::waitFor([&address] { return busAnswers(address); });
}

ScreenReader::ScreenReader(const QString& display, const QString& applicationName)
{
    // On X11 the reader finds the accessibility bus through the display, as the editor
    // does; the test's own display may be another. Without one it asks the session bus.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"DISPLAY"_s);
    if (!display.isEmpty())
        environment.insert(u"DISPLAY"_s, display);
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

bool ScreenReader::pressMenuItem(const QString& name)
{
    // The application may not have come onto the bus yet.
    return XSession::waitFor([&] {
        const std::optional<QJsonObject> pressed = answer(u"press "_s + name, u"pressed"_s);
        return pressed && pressed->value(u"found"_s).toBool();
    });
}

QByteArray ScreenReader::shown(const std::optional<QJsonObject>& told)
{
    return told ? QJsonDocument(*told).toJson(QJsonDocument::Compact) : "nothing"_ba;
}
