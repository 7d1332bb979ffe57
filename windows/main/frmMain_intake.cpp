// What the frame takes in: text and files dropped on its client area, each into a new
// document window.
#include "platform/DataObject.h"
#include "platform/RichTextBox.h"
#include "windows/FileIntake.h"
#include "windows/document/frmDocument.h"
#include "windows/main/frmMain.h"

#include <QDropEvent>
#include <QMimeData>

void frmMain::dragEnterEvent(QDragEnterEvent* event)
{
    DataObject::acceptAsCopy(event);
}

void frmMain::dragMoveEvent(QDragMoveEvent* event)
{
    DataObject::acceptAsCopy(event);
}

void frmMain::dropEvent(QDropEvent* event)
{
    DataObject::acceptAsCopy(event);
    Form_OLEDragDrop(DataObject(event->mimeData()));
}

void frmMain::Form_OLEDragDrop(const DataObject& dropped)
{
    if (dropped.GetFormat(DataObject::vbCFText)) {
        const QString text = dropped.GetData(DataObject::vbCFText);
        newDocWindow();
        ActiveForm()->rtfText->setText(text);
        return;
    }
    if (!dropped.GetFormat(DataObject::vbCFFiles))
        return;
    for (const QString& path : dropped.Files())
        ProcessFile(path);
}

void frmMain::ProcessFile(const QString& FileName)
{
    newDocWindow();
    frmDocument* document = ActiveForm();
    if (FileIntake::isPicture(FileName)) {
        if (document->showPicture(FileName))
            document->setWindowTitle(FileName);
        return;
    }
    const std::optional<QString> content = FileIntake::readTextFile(this, FileName);
    if (!content)
        return;
    document->rtfText->setText(*content);
    document->setWindowTitle(FileName);
}
