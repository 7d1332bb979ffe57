/*
 * Settles on an editor executable once, then starts it on the session's display and quits it by
 * keyboard. The constructor cannot report a failed copy, so it leaves m_executable empty and
 * startEditor turns that into lastError(). quitFromMenu needs the process that startEditor keeps
 * in m_editor, so it comes second.
 */
#include "tests/e2e/EditorSession.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString builtEditor = QStringLiteral(KELVORA_EXECUTABLE);

} // namespace

EditorSession::EditorSession(const QString& installedEditor)
{
    if (!installedEditor.isEmpty()) {
        m_executable = installedEditor;
        return;
    }
    const QString copy = filePath(QFileInfo(builtEditor).fileName());
    if (!folder().isEmpty() && QFile::copy(builtEditor, copy))
        m_executable = copy;
}

QString EditorSession::startEditor(const QStringList& arguments, const QStringList& launcher)
{
    if (m_executable.isEmpty()) {
        setLastError(u"the editor could not be copied into the session's folder"_s);
        return {};
    }
    // Behind a launcher, the editor's path is one of the launcher's arguments; otherwise it is the
    // command itself.
    const QStringList command = launcher + QStringList{m_executable} + arguments;
    m_editor = run(command.first(), command.mid(1), folder());
    const QString mainWindow = waitForWindow(u"^Kelvora ver"_s);
    if (mainWindow.isEmpty())
        setLastError(u"the editor's main window did not appear"_s);
    return mainWindow;
}

bool EditorSession::quitFromMenu(const QString& windowId)
{
    if (!m_editor) {
        setLastError(u"no editor was started"_s);
        return false;
    }
    // The second call names no window, so q goes to the menu that holds the keyboard.
    if (!key({u"alt+f"_s}, windowId) || !key({u"q"_s})) {
        setLastError(u"the keys of File > Quit could not be pressed"_s);
        return false;
    }
    if (!waitForExit(*m_editor)) {
        setLastError(u"the editor did not quit"_s);
        return false;
    }
    return true;
}

QString EditorSession::documentInFrame(const QString& caption)
{
    return u"^Kelvora ver.* - \\[%1\\]$"_s.arg(QRegularExpression::escape(caption));
}
