#pragma once

#include "tests/e2e/XSession.h"

// What a real-window test of the editor starts from: an X session with a folder of its own
// (XSession) and the editor started on its display. The editor is the built one, copied
// into the session's folder, where it keeps its settings beside itself and so starts as
// on its first run; or an installed one.
class EditorSession : public XSession {
public:
    // Without a program, the built editor is copied into the session's folder.
    explicit EditorSession(const QString& installedEditor = {});

    // The editor's executable: the copy, or the installed program.
    QString executable() const { return m_executable; }

    // Starts the editor in the session's folder with the arguments, behind the launcher
    // where one is given (a program and its arguments, such as prlimit's), and waits until
    // its main window shows: the window's id, or an empty string, lastError() saying why.
    QString startEditor(const QStringList& arguments = {}, const QStringList& launcher = {});
    // The process startEditor started last (the launcher's, which becomes the editor).
    const QProcess* editor() const { return m_editor; }
    // Quits the editor by File > Quit from the window given and waits until it has exited;
    // whether it did, lastError() saying which step failed when not.
    bool quitFromMenu(const QString& windowId);

    // The pattern of the frame's title while the document of the caption is maximised: the
    // frame's own title, then the document's caption.
    static QString documentInFrame(const QString& caption);

private:
    QString m_executable;
    const QProcess* m_editor = nullptr;
};
