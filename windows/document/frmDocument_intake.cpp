// What a document window takes in: text and files dropped on its box.
#include "platform/DataObject.h"
#include "platform/RichTextBox.h"
#include "textview/LineBreaks.h"
#include "windows/FileIntake.h"
#include "windows/document/frmDocument.h"

#include <QMimeData>

using LineBreaks::crLf;

void frmDocument::rtfText_OLEDragDrop(const QMimeData* mimeData)
{
    // A text too large for the memory left is refused with the box's message; a file's
    // failure is told with its name (FileIntake).
    rtfText->attempt([&] {
        const DataObject dropped(mimeData);
        if (dropped.GetFormat(DataObject::vbCFText)) {
            rtfText->appendText(crLf + dropped.GetData(DataObject::vbCFText));
            return;
        }
        if (!dropped.GetFormat(DataObject::vbCFFiles))
            return;
        FileIntake::takeInEach(dropped.Files(), [this](const QString& path) { ProcessFile(path); });
        if (dropped.Files().size() > 1)
            setWindowTitle(FileIntake::multiFilesCaption());
    });
}

bool frmDocument::showPicture(const QString& path)
{
    rtfText->setVisible(false);
    if (const std::optional<Picture> loaded = Picture::load(path)) {
        setPicture(*loaded);
        return true;
    }
    // The message replaces the whole text, as one edit that undo takes back.
    rtfText->setVisible(true);
    rtfText->setText(FileIntake::invalidPictureText());
    return false;
}

void frmDocument::ProcessFile(const QString& FileName)
{
    if (FileIntake::isPicture(FileName)) {
        showPicture(FileName);
        return;
    }
    if (FileIntake::takeInText(this, FileName, [&] { return rtfText->appendFile(FileName); }))
        setWindowTitle(FileName);
}
