#include "tests/e2e/EditorSession.h"

#include <QFile>
#include <QFileInfo>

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
    const QStringList command = launcher + QStringList{m_executable} + arguments;
    m_editor = run(command.first(), command.mid(1), folder());
    const QString mainWindow = waitForWindow(u"^Kelvora ver"_s);
    if (mainWindow.isEmpty())
        setLastError(u"the editor's main window did not appear"_s);
    return mainWindow;
}
