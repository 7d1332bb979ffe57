#pragma once

#include <QString>

class QDialog;
class QMenu;
class QPoint;
class QWidget;

// The modal and process-level effects of the program: message boxes, file dialogs,
// pop-up menus, modal windows, handing a web address to the desktop, and ending the
// process. Everything of that kind passes through the one instance returned by
// Desktop::current(), so that tests can install a recording fake and never block on a
// real dialog or end the test runner.
class Desktop {
public:
    enum class FileDialogKind { Open, Save };

    virtual ~Desktop() = default;

    // Shows a modal message box and returns the button pressed (QMessageBox::StandardButton).
    virtual int messageBox(QWidget* owner, const QString& text, const QString& title, int icon,
                           int buttons) = 0;
    // Shows a modal file dialog; returns the chosen path, or "" when cancelled.
    virtual QString fileDialog(QWidget* owner, FileDialogKind kind, const QString& title,
                               const QString& filter) = 0;
    // Shows the menu at a global position and waits until it closes.
    virtual void popupMenu(QMenu* menu, const QPoint& globalPosition) = 0;
    // Shows the dialog modally and waits until it is hidden or closed.
    virtual void showModal(QDialog* dialog) = 0;
    // Hands a web address to the desktop's handler without waiting; false on failure.
    virtual bool openUrl(const QString& address) = 0;
    // Ends the process at once: no further handler runs. The application object is
    // destroyed first, so it must have been created with new. A fake returns.
    virtual void endProcess() = 0;

    static Desktop& current();
    // Installs a replacement (tests); nullptr restores the real desktop.
    static void install(Desktop* replacement);
};
