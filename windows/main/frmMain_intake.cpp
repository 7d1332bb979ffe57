// What the frame takes in: text and files dropped on its client area, each into a new
// document window.
#include "platform/DataObject.h"
#include "platform/MemoryMessage.h"
#include "platform/RichTextBox.h"
#include "windows/FileIntake.h"
#include "windows/document/frmDocument.h"
#include "windows/main/frmMain.h"

#include <QDropEvent>
#include <QMdiArea>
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
    // The dropped text is read before any box takes it: too large for the memory left, it is
    // refused with the message.
    MemoryMessage::attemptOrTell(this, [&] { Form_OLEDragDrop(DataObject(event->mimeData())); });
}

void frmMain::Form_OLEDragDrop(const DataObject& dropped)
{
    if (dropped.GetFormat(DataObject::vbCFText)) {
        const QString text = dropped.GetData(DataObject::vbCFText);
        newDocWindow();
        frmDocument* document = ActiveForm();
        document->rtfText->attempt([&] { document->rtfText->setText(text); });
        return;
    }
    if (!dropped.GetFormat(DataObject::vbCFFiles))
        return;
    // Each window Qt's document area activates makes it visit every other open window: while
    // the files open, the area is disabled, so that no window is activated, and at the end the
    // last one opened becomes the active one, maximized when the active one was.
    const bool maximized = ActiveForm() && ActiveForm()->isMaximized();
    if (maximized)
        ActiveForm()->showNormal();
    frmDocument* last = nullptr;
    m_documents->setEnabled(false);
    FileIntake::takeInEach(dropped.Files(), [&](const QString& path) { last = ProcessFile(path); });
    m_documents->setEnabled(true);
    if (last) {
        m_documents->setActiveSubWindow(last);
        last->SetFocus();
    }
    if (maximized && ActiveForm())
        ActiveForm()->showMaximized();
}

frmDocument* frmMain::ProcessFile(const QString& FileName)
{
    frmDocument* document = newDocWindow();
    if (FileIntake::isPicture(FileName)) {
        if (document->showPicture(FileName))
            document->setWindowTitle(FileName);
        return document;
    }
    // The new window reads the file as File > Open does, in the file's own format.
    QString notice;
    if (FileIntake::takeInText(this, FileName, [&] {
            return document->rtfText->LoadFile(FileName, nullptr, &notice);
        })) {
        document->setWindowTitle(FileName);
        FileIntake::tellNotice(this, notice);
    }
    return document;
}
