// What the frame takes in: text and files dropped on its client area, each into a new
// document window.
#include "platform/DataObject.h"
#include "platform/RichTextBox.h"
#include "platform/TextFile.h"
#include "windows/FileIntake.h"
#include "windows/document/frmDocument.h"
#include "windows/main/frmMain.h"

#include <QDropEvent>
#include <QMimeData>

namespace {

// The program takes a copy of what is dropped: accepting a move would make the drag source
// delete what it dragged.
void acceptDroppable(QDropEvent* event)
{
    const DataObject offered(event->mimeData());
    if (!offered.GetFormat(DataObject::vbCFText) && !offered.GetFormat(DataObject::vbCFFiles))
        return event->ignore();
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace

void frmMain::dragEnterEvent(QDragEnterEvent* event)
{
    acceptDroppable(event);
}

void frmMain::dragMoveEvent(QDragMoveEvent* event)
{
    acceptDroppable(event);
}

void frmMain::dropEvent(QDropEvent* event)
{
    acceptDroppable(event);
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
    QString content;
    QString error;
    if (!TextFile::read(FileName, &content, &error)) {
        FileIntake::reportUnreadableFile(this, FileName);
        return;
    }
    document->rtfText->setText(content);
    document->setWindowTitle(FileName);
}
