#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class XSession;

// What the tests that listen as a screen reader does need: a session bus of their own with
// the editor's accessibility turned on, and the screen reader of screen_reader.py on it.
namespace ScreenReading {

// The programs it needs besides the session's own, for XSession::requireTools.
QStringList neededTools();

// Starts a private session bus in the session's folder, on which the accessibility bus and
// its registry start once a program asks for them, and makes it the bus of every program
// started from then on (the session's and the reader), with the editor's accessibility
// turned on; the folder is their runtime folder (XDG_RUNTIME_DIR) as well. The session
// stops the bus with its other programs. Whether the bus answers.
bool startAccessibleSessionBus(XSession& session);

} // namespace ScreenReading

// The screen reader of screen_reader.py on the session's accessibility bus: it takes
// commands on its input and tells what it reads and hears as one JSON object a line.
class ScreenReader {
public:
    // On the X display given, or with none (a Wayland session).
    ScreenReader(const QString& display, const QString& applicationName);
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
    // Presses the application's menu item whose name begins with the text, as a screen
    // reader's user does, once the application shows it; whether the reader found it in
    // time and pressed it.
    bool pressMenuItem(const QString& name);

    // A reading as one line of JSON, or "nothing".
    static QByteArray shown(const std::optional<QJsonObject>& told);

private:
    std::optional<QJsonObject> answer(const QString& command, const QString& kind);
    void takeOutput();

    QProcess m_process;
    std::optional<QJsonObject> m_answer;
    QList<QJsonObject> m_heard;
};
