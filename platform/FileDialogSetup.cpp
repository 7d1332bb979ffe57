#include "platform/FileDialogSetup.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

QFileDialog* createFileDialog(QWidget* owner)
{
    auto* dialog = new QFileDialog(owner);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    // A dialog of the desktop's own (a platform theme's) has no detail view of Qt's.
    auto* details = dialog->findChild<QTreeView*>();
    if (!details)
        return dialog;
    QHeaderView* header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    return dialog;
}
