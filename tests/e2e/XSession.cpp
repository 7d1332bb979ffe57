#include "tests/e2e/XSession.h"

#include "tests/support/FileBytes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Milliseconds that a character outside the keyboard map stays bound to a key.
constexpr int unmappedKeyDelay = 1000;

constexpr std::chrono::milliseconds pollInterval{25};
constexpr std::chrono::milliseconds stopGrace{3'000};

const QString serverProgram = u"Xvfb"_s;
const QString xdotoolProgram = u"xdotool"_s;
const QString compositorProgram = u"weston"_s;
// The name of the compositor's socket in the runtime folder.
const QString waylandSocket = u"wayland-kelvora"_s;

int milliseconds(std::chrono::milliseconds duration)
{
    return static_cast<int>(duration.count());
}

// Asks the process to end, then kills it if it does not; both address it by its id.
void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(milliseconds(stopGrace))) {
        process.kill();
        process.waitForFinished(milliseconds(stopGrace));
    }
}

} // namespace

XSession::~XSession()
{
    for (const auto& program : m_programs)
        stop(*program);
    if (m_server)
        stop(*m_server);
}

QStringList XSession::missingTools(const QStringList& alsoNeeded)
{
    QStringList missing;
    for (const QString& tool : QStringList{serverProgram, xdotoolProgram} + alsoNeeded) {
        const bool installed = QDir::isAbsolutePath(tool)
                                   ? QFileInfo::exists(tool)
                                   : !QStandardPaths::findExecutable(tool).isEmpty();
        if (!installed)
            missing << tool;
    }
    return missing;
}

QStringList XSession::waylandTools()
{
    return {compositorProgram,
            QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/platforms/libqwayland-generic.so"_s};
}

bool XSession::requireTools(const QStringList& alsoNeeded, std::source_location where)
{
    const QStringList missing = missingTools(alsoNeeded);
    if (missing.isEmpty())
        return true;
    const QString message = u"the real-window tests need %1 installed"_s.arg(missing.join(u", "_s));
    if (qEnvironmentVariable("CI") == u"true"_s)
        QTest::qFail(qPrintable(message + u" (under CI=true a missing tool fails the test)"_s),
                     where.file_name(), int(where.line()));
    else
        QTest::qSkip(qPrintable(message), where.file_name(), int(where.line()));
    return false;
}

bool XSession::start()
{
    if (!m_folder.isValid()) {
        m_lastError = u"no folder for the session: %1"_s.arg(m_folder.errorString());
        return false;
    }
    m_server = std::make_unique<QProcess>();
    // -displayfd 1: Xvfb takes the first free display number and writes it to its
    // standard output once it accepts clients. -noreset keeps it up between clients.
    m_server->start(serverProgram, {u"-displayfd"_s, u"1"_s, u"-noreset"_s, u"-nolisten"_s,
                                    u"tcp"_s, u"-screen"_s, u"0"_s, u"1280x1024x24"_s});
    if (!m_server->waitForStarted()) {
        m_lastError = u"cannot start %1: %2"_s.arg(serverProgram, m_server->errorString());
        return false;
    }
    return readDisplayNumber();
}

bool XSession::startWindowManager()
{
    // openbox runs its start-up command once it manages the display.
    const QString ready = filePath(u"openbox-ready"_s);
    run(u"openbox"_s, {u"--startup"_s, u"touch "_s + ready});
    const bool managing = waitFor([&ready] { return QFile::exists(ready); });
    if (!managing)
        m_lastError = u"openbox did not start"_s;
    return managing;
}

bool XSession::startWayland()
{
    if (!m_folder.isValid()) {
        m_lastError = u"no folder for the session: %1"_s.arg(m_folder.errorString());
        return false;
    }
    m_waylandDisplay = waylandSocket;
    QProcessEnvironment environment = displayEnvironment();
    environment.remove(u"WAYLAND_DISPLAY"_s); // the compositor offers it
    m_server = std::make_unique<QProcess>();
    m_server->setProcessEnvironment(environment);
    m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server->setStandardOutputFile(QProcess::nullDevice());
    m_server->start(compositorProgram, {u"--backend=headless-backend.so"_s,
                                        u"--socket="_s + waylandSocket, u"--idle-time=0"_s});
    if (!m_server->waitForStarted()) {
        m_lastError = u"cannot start %1: %2"_s.arg(compositorProgram, m_server->errorString());
        return false;
    }
    const QString socket = filePath(waylandSocket);
    const bool offered = waitFor([&socket] { return QFile::exists(socket); });
    if (!offered)
        m_lastError = u"%1 offered no display"_s.arg(compositorProgram);
    return offered;
}

bool XSession::readDisplayNumber()
{
    QProcess& server = *m_server;
    waitFor([&server] { return server.canReadLine() || server.state() == QProcess::NotRunning; });
    bool isNumber = false;
    const int number = server.readLine().trimmed().toInt(&isNumber);
    if (!isNumber) {
        m_lastError = u"%1 gave no display number: %2"_s.arg(
            serverProgram, QString::fromLocal8Bit(server.readAllStandardError()));
        return false;
    }
    m_display = u":%1"_s.arg(number);
    return true;
}

QProcessEnvironment XSession::displayEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // ctest runs the widget tests with the offscreen platform, and a developer's desktop
    // may offer Wayland: either would keep the program off this display.
    environment.remove(u"QT_QPA_PLATFORM"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    if (m_waylandDisplay.isEmpty()) {
        environment.insert(u"DISPLAY"_s, m_display);
        return environment;
    }
    // A desktop of Wayland alone: no X display, nor a session type that would name one.
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"XDG_SESSION_TYPE"_s);
    environment.insert(u"XDG_RUNTIME_DIR"_s, folder());
    environment.insert(u"WAYLAND_DISPLAY"_s, m_waylandDisplay);
    return environment;
}

QProcess* XSession::run(const QString& program, const QStringList& arguments,
                        const QString& workingDirectory)
{
    auto& process = m_programs.emplace_back(std::make_unique<QProcess>());
    process->setProcessEnvironment(displayEnvironment());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setWorkingDirectory(workingDirectory);
    process->start(program, arguments);
    return process.get();
}

std::optional<QString> XSession::xdotool(const QStringList& arguments)
{
    QProcess command;
    command.setProcessEnvironment(displayEnvironment());
    command.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    command.start(xdotoolProgram, arguments);
    if (!command.waitForFinished(milliseconds(defaultTimeout))) {
        stop(command);
        return std::nullopt;
    }
    if (command.exitStatus() != QProcess::NormalExit || command.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(command.readAllStandardOutput());
}

QString XSession::waitForWindow(const QString& namePattern, std::chrono::milliseconds timeout)
{
    QString windowId;
    waitFor(
        [&] {
            const auto found = xdotool({u"search"_s, u"--onlyvisible"_s, u"--name"_s, namePattern});
            if (found)
                windowId = found->section(u'\n', 0, 0).trimmed();
            return !windowId.isEmpty();
        },
        timeout);
    return windowId;
}

bool XSession::waitForWindowGone(const QString& namePattern, std::chrono::milliseconds timeout)
{
    // xdotool finds no window: it fails, or it names none.
    return waitFor(
        [&] {
            const auto found = xdotool({u"search"_s, u"--onlyvisible"_s, u"--name"_s, namePattern});
            return !found || found->trimmed().isEmpty();
        },
        timeout);
}

std::optional<QSize> XSession::windowSize(const QString& windowId)
{
    const std::optional<QString> geometry =
        xdotool({u"getwindowgeometry"_s, u"--shell"_s, windowId});
    if (!geometry)
        return std::nullopt;
    const auto dimension = [&geometry](const QString& name) {
        const QRegularExpression pattern(u"^%1=(\\d+)$"_s.arg(name),
                                         QRegularExpression::MultilineOption);
        return pattern.match(*geometry).captured(1).toInt();
    };
    const QSize size(dimension(u"WIDTH"_s), dimension(u"HEIGHT"_s));
    return size.isEmpty() ? std::nullopt : std::optional<QSize>(size);
}

// The xdotool words that give the window the keyboard and wait until it has it, ahead of
// the keys sent to it; none when the keys go to whatever holds the keyboard, such as an
// open menu.
QStringList XSession::focusing(const QString& windowId) const
{
    if (windowId.isEmpty())
        return {};
    return {u"windowfocus"_s, u"--sync"_s, windowId};
}

bool XSession::key(const QStringList& sequences, const QString& windowId)
{
    return xdotool(focusing(windowId) + QStringList{u"key"_s} + sequences).has_value();
}

bool XSession::type(const QString& text, const QString& windowId)
{
    // xdotool types a character that the keyboard map lacks by binding it to a spare key
    // for the delay between keys: a long delay keeps the binding until a busy program has
    // read the key, which would otherwise come to it as no character at all.
    const bool allInKeyMap = std::all_of(
        text.begin(), text.end(), [](QChar character) { return character.unicode() < 0x80; });
    QStringList arguments = focusing(windowId);
    arguments.append(u"type"_s);
    if (!allInKeyMap)
        arguments.append({u"--delay"_s, QString::number(unmappedKeyDelay)});
    arguments.append(text);
    return xdotool(arguments).has_value();
}

bool XSession::waitFor(const std::function<bool()>& predicate, std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    while (!predicate()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(milliseconds(pollInterval));
    }
    return true;
}

bool XSession::waitForFileContent(const QString& path, const QByteArray& expected,
                                  std::chrono::milliseconds timeout)
{
    return waitFor([&] { return FileBytes::read(path) == expected; }, timeout);
}

bool XSession::waitForExit(const QProcess& process, std::chrono::milliseconds timeout)
{
    return waitFor([&process] { return process.state() == QProcess::NotRunning; }, timeout);
}
