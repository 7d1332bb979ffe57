#pragma once

#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <vector>

// A private X server (Xvfb) for the real-window tests, with the programs run under it and
// xdotool to drive them, and a folder of the session's own for the test's files. Every
// wait polls with a time limit, so a slow machine only makes a test slower, never wrong.
// The destructor stops every process the session started, by its id, whether the test
// passed or not, and then removes the folder. For a desktop without X, the session can
// run a headless Wayland compositor in place of the X server; xdotool has nothing to drive
// there.
class XSession {
public:
    static constexpr std::chrono::milliseconds defaultTimeout{20'000};

    XSession() = default;
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // The tools the session needs, and those a test needs as well (programs on the PATH, or
    // files by their absolute paths), that are not installed; empty when all are there.
    static QStringList missingTools(const QStringList& alsoNeeded = {});
    // What startWayland needs besides: the compositor, and Qt's Wayland plugin for the
    // programs on it.
    static QStringList waylandTools();
    // Whether those tools are all installed. Where some are not, the current test skips,
    // naming them, or under CI=true fails, naming them, so that a green CI run means the
    // real-window tests ran. A caller with more to do returns when it answers false.
    static bool requireTools(const QStringList& alsoNeeded = {},
                             std::source_location where = std::source_location::current());

    // Starts Xvfb on a display number it picks itself and waits until it accepts
    // clients. On failure, lastError() says why.
    bool start();
    QString display() const { return m_display; }
    // Starts openbox on the display and waits until it manages windows, for the faults
    // that only show under a window manager. On failure, lastError() says why.
    bool startWindowManager();
    // Starts a headless Wayland compositor (weston) instead of the X server and waits until
    // it offers its display: the programs run from then on see that display and no X one,
    // with the session's folder, where its socket lies, as their runtime folder
    // (XDG_RUNTIME_DIR). display() stays empty. On failure, lastError() says why.
    bool startWayland();
    QString lastError() const { return m_lastError; }
    // The session's folder, where the test keeps its files; empty when none could be made.
    QString folder() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

    // Starts a program on this display, its output forwarded to the test's. The session
    // owns the process.
    QProcess* run(const QString& program, const QStringList& arguments = {},
                  const QString& workingDirectory = {});

    // Runs one xdotool command to its end; its standard output when it succeeded.
    std::optional<QString> xdotool(const QStringList& arguments);

    // The id of the first visible window whose name matches the pattern (xdotool's
    // regular expression), or an empty string when none appeared in time.
    QString waitForWindow(const QString& namePattern,
                          std::chrono::milliseconds timeout = defaultTimeout);
    // Waits until no visible window's name matches the pattern; whether none did in time.
    bool waitForWindowGone(const QString& namePattern,
                           std::chrono::milliseconds timeout = defaultTimeout);

    // The inner size of the window in pixels, as the X server reports it; none when it
    // cannot say.
    std::optional<QSize> windowSize(const QString& windowId);

    // Presses the key sequences (xdotool names such as "alt+f", "q", "Return") one after
    // the other, to the window given or, without one, to whatever holds the keyboard.
    bool key(const QStringList& sequences, const QString& windowId = {});
    // Types the text as keystrokes, to the window given or to whatever holds the keyboard.
    bool type(const QString& text, const QString& windowId = {});

    // Polls the predicate, letting events run between polls, until it holds or the time
    // is up; whether it held.
    static bool waitFor(const std::function<bool()>& predicate,
                        std::chrono::milliseconds timeout = defaultTimeout);
    static bool waitForFileContent(const QString& path, const QByteArray& expected,
                                   std::chrono::milliseconds timeout = defaultTimeout);
    static bool waitForExit(const QProcess& process,
                            std::chrono::milliseconds timeout = defaultTimeout);

protected:
    void setLastError(const QString& error) { m_lastError = error; }

private:
    QProcessEnvironment displayEnvironment() const;
    QStringList focusing(const QString& windowId) const;
    bool readDisplayNumber();

    QTemporaryDir m_folder;
    std::unique_ptr<QProcess> m_server;
    std::vector<std::unique_ptr<QProcess>> m_programs;
    QString m_display;
    QString m_waylandDisplay;
    QString m_lastError;
};
