#include "platform/Desktop.h"

#include "platform/FileDialogSetup.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

class RealDesktop final : public Desktop {
public:
    int messageBox(QWidget* owner, const QString& text, const QString& title, int icon,
                   int buttons) override
    {
        QMessageBox box(static_cast<QMessageBox::Icon>(icon), title, text,
                        static_cast<QMessageBox::StandardButtons>(buttons), owner);
        return box.exec();
    }

    QString fileDialog(QWidget* owner, FileDialogKind kind, const QString& title,
                       const QString& filter) override
    {
        QFileDialog& dialog = fileDialogOfTheRun(owner);
        dialog.setWindowTitle(title);
        dialog.setNameFilters(filter.split(u";;"_s));
        const bool open = kind == FileDialogKind::Open;
        dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dialog.selectFile(QString());
        const bool accepted = dialog.exec() == QDialog::Accepted;
        // The dialog is only hidden: a completion list of its name box, still open, would
        // keep the keyboard from the window the focus returns to.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        return accepted ? dialog.selectedFiles().value(0) : QString();
    }

    void popupMenu(QMenu* menu, const QPoint& globalPosition) override
    {
        menu->exec(globalPosition);
    }

    void showModal(QDialog* dialog) override { dialog->exec(); }

    bool openUrl(const QString& address) override
    {
        return QDesktopServices::openUrl(QUrl(address));
    }

    void endProcess() override
    {
        // Tearing the application down hands what the program put on the clipboard to the
        // desktop's clipboard manager; it runs no handler and closes no window. Then the
        // process ends at once.
        delete QApplication::instance();
        std::_Exit(EXIT_SUCCESS);
    }

private:
    // One file dialog for the whole run, never destroyed: Qt writes a dialog's state to a
    // file of its own when the dialog is destroyed, and the program keeps nothing outside
    // its settings file. The dialog keeps its folder and history in memory between uses.
    static QFileDialog& fileDialogOfTheRun(QWidget* owner)
    {
        static QFileDialog* dialog = createFileDialog(owner);
        return *dialog;
    }
};

RealDesktop realDesktop;
Desktop* installed = nullptr;

} // namespace

Desktop& Desktop::current()
{
    return installed ? *installed : realDesktop;
}

void Desktop::install(Desktop* replacement)
{
    installed = replacement;
}
