#pragma once

#include "platform/Desktop.h"

#include <QList>
#include <QPointer>
#include <QStringList>

// Records every modal or process-level effect instead of performing it, and answers
// file dialogs from a queue. Installed for its lifetime.
class FakeDesktop final : public Desktop {
public:
    struct MessageBox {
        QString text;
        QString title;
        int icon;
        int buttons;
    };
    struct FileDialog {
        FileDialogKind kind;
        QString title;
        QString filter;
    };

    FakeDesktop();
    ~FakeDesktop() override;

    int messageBox(QWidget* owner, const QString& text, const QString& title, int icon,
                   int buttons) override;
    QString fileDialog(QWidget* owner, FileDialogKind kind, const QString& title,
                       const QString& filter) override;
    // Tells the menu it is about to show, as a real pop-up does, and records it.
    void popupMenu(QMenu* menu, const QPoint& globalPosition) override;
    void showModal(QDialog* dialog) override;
    bool openUrl(const QString& address) override;
    void endProcess() override;

    QList<MessageBox> messageBoxes;
    QList<FileDialog> fileDialogs;
    // What the next file dialogs answer, first to last; "" (cancel) once it runs out.
    QStringList fileDialogAnswers;
    QList<QPointer<QMenu>> popups;
    QList<QPoint> popupPositions; // on the screen, one for each of popups
    QList<QPointer<QDialog>> modals;
    QStringList openedUrls;
    bool openUrlSucceeds = true;
    int endProcessCalls = 0;
};
