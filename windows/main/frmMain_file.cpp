// The File menu's commands.
#include "platform/MissingFile.h"
#include "platform/MsgBox.h"
#include "platform/RichTextBox.h"
#include "windows/FileIntake.h"
#include "windows/document/frmDocument.h"
#include "windows/main/frmMain.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The file type that both save commands hand to SaveFile.
constexpr int plainText = 1;

} // namespace

void frmMain::connectFileCommands()
{
    connect(mnuFileNew, &QAction::triggered, this, &frmMain::mnuFileNew_Click);
    connect(mnuFileOpen, &QAction::triggered, this, &frmMain::mnuFileOpen_Click);
    connect(mnuFileClose, &QAction::triggered, this, &frmMain::mnuFileClose_Click);
    connect(mnuFileSave, &QAction::triggered, this, &frmMain::mnuFileSave_Click);
    connect(mnuFileSaveAs, &QAction::triggered, this, &frmMain::mnuFileSaveAs_Click);
    connect(mnuFileQuit, &QAction::triggered, this, &frmMain::mnuFileQuit_Click);
}

// Returns nothing: the chosen path is left in dlgCommonDialog.FileName, which the callers read
// straight afterwards, taking an empty name to mean that nothing was chosen.
void frmMain::showFileDialog(const QString& title, bool save)
{
    // The dialog object is shared by Open and Save As, so the path of an earlier call is wiped
    // first; otherwise it could pass for this call's choice.
    dlgCommonDialog.FileName = QString();
    dlgCommonDialog.DialogTitle = title;
    dlgCommonDialog.Filter = u"すべてのﾌｧｲﾙ (*.*)|*.*"_s;
    if (save)
        dlgCommonDialog.ShowSave();
    else
        dlgCommonDialog.ShowOpen();
}

void frmMain::mnuFileNew_Click()
{
    newDocWindow();
}

void frmMain::mnuFileOpen_Click()
{
    showFileDialog(u"開く"_s, false);
    const QString path = dlgCommonDialog.FileName;
    if (path.isEmpty())
        return;
    openFile(path);
}

// Works on the window that newDocWindow has just made active, which is why ActiveForm is asked
// only after that call. The path becomes the caption once the text has been read.
void frmMain::openFile(const QString& path)
{
    newDocWindow();
    frmDocument* document = ActiveForm();
    QString error;
    QString notice;
    if (!document->rtfText->LoadFile(path, &error, &notice)) {
        // The window keeps its "Document" caption, so that no later Save writes over a file
        // that was never read.
        MsgBox::show(this, error, MsgBox::vbCritical);
        return;
    }
    document->setWindowTitle(path);
    FileIntake::tellNotice(this, notice);
}

void frmMain::openOrCreateFile(const QString& path)
{
    if (!isMissingFile(path)) {
        openFile(path);
        return;
    }
    // A file that does not exist yet is an empty document under its name, which Save then
    // creates.
    newDocWindow()->setWindowTitle(path);
}

void frmMain::mnuFileClose_Click()
{
    if (frmDocument* document = ActiveForm())
        document->close();
}

// A document without a text file, such as a new "Document 2", goes through Save As, which looks up
// the active document again and asks for a path.
void frmMain::mnuFileSave_Click()
{
    frmDocument* document = ActiveForm();
    if (!document)
        return;
    const QString path = document->textFile();
    if (path.isEmpty()) {
        mnuFileSaveAs_Click();
        return;
    }
    QString error;
    if (!document->rtfText->SaveFile(path, plainText, &error))
        MsgBox::show(this, error, MsgBox::vbCritical);
}

void frmMain::mnuFileSaveAs_Click()
{
    frmDocument* document = ActiveForm();
    if (!document)
        return;
    showFileDialog(u"名前を付けて保存"_s, true);
    const QString path = dlgCommonDialog.FileName;
    if (path.isEmpty())
        return;
    // On the start-up's document the changed caption also clears m_startDocument, so
    // closeUntouchedStartDocument will leave this window open.
    document->setWindowTitle(path);
    QString error;
    if (!document->rtfText->SaveFile(path, plainText, &error))
        MsgBox::show(this, error, MsgBox::vbCritical);
}

void frmMain::mnuFileQuit_Click()
{
    EndMe();
}
