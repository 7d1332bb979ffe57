#include "platform/Desktop.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

#include <cstdlib>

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
        // The filter's own description already names its patterns.
        const auto options = QFileDialog::HideNameFilterDetails;
        return kind == FileDialogKind::Open
                   ? QFileDialog::getOpenFileName(owner, title, QString(), filter, nullptr,
                                                  options)
                   : QFileDialog::getSaveFileName(owner, title, QString(), filter, nullptr,
                                                  options);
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

    void endProcess() override { std::_Exit(EXIT_SUCCESS); }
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
