// What the frame takes in: text and files dropped on its client area, each into a new
// document window.
#include "platform/DataObject.h"
#include "platform/MemoryGuard.h"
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
    MemoryGuard::attemptOrTell(this, [&] { Form_OLEDragDrop(DataObject(event->mimeData())); });
}

void frmMain::Form_OLEDragDrop(const DataObject& dropped)
{
    if (dropped.GetFormat(DataObject::vbCFText)) {
        const QString text = dropped.GetData(DataObject::vbCFText);
        newDocWindow();
        frmDocument* document = ActiveForm();
        MemoryGuard::attemptOrTell(this, [&] { document->rtfText->setText(text); });
        return;
    }
    if (!dropped.GetFormat(DataObject::vbCFFiles))
        return;
    // A window that opens while a maximized one is active takes over the maximized state,
    // and Qt's hand-over visits every open window: the files open as normal windows, and
    // the last one alone is maximized.
    const bool maximized = ActiveForm() && ActiveForm()->isMaximized();
    if (maximized)
        ActiveForm()->showNormal();
    const bool keepsState = m_documents->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    m_documents->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    FileIntake::takeInEach(dropped.Files(), [this](const QString& path) { ProcessFile(path); });
    m_documents->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, keepsState);
    if (maximized && ActiveForm())
        ActiveForm()->showMaximized();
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
    if (FileIntake::takeInText(this, FileName, [document](const QString& content) {
            document->rtfText->setText(content);
        }))
        document->setWindowTitle(FileName);
}
