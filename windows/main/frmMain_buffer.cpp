// The buffer commands: sending the selection or the current line of the active document
// to the buffer, closing up and clearing the buffer, and cut, copy and paste.
#include "platform/Keystroke.h"
#include "platform/RichTextBox.h"
#include "text/Parts.h"
#include "textview/LineBreaks.h"
#include "windows/document/frmDocument.h"
#include "windows/main/frmMain.h"

using LineBreaks::crLf;

namespace {
// The characters a line break is made of, as a set for UpTo and Span.
const QString lineBreakCharacters = crLf.toString();
} // namespace

void frmMain::connectBufferCommands()
{
    for (int index = 0; index < mnuEditXCV.size(); ++index)
        connect(mnuEditXCV.at(index), &QAction::triggered, this,
                [this, index] { mnuEditXCV_Click(index); });
    connect(mnuEditCopyBuff, &QAction::triggered, this, &frmMain::mnuEditCopyBuff_Click);
    connect(mnuEditSendLine, &QAction::triggered, this, &frmMain::mnuEditSendLine_Click);
    connect(mnuBuffDelCrLf, &QAction::triggered, this, &frmMain::mnuBuffDelCrLf_Click);
    connect(mnuBuffClear, &QAction::triggered, this, &frmMain::mnuBuffClear_Click);
}

void frmMain::mnuEditCopyBuff_Click()
{
    frmDocument* document = ActiveForm();
    if (!document)
        return;
    // The selection is read and joined before the buffer changes: a selection too large for
    // the memory left is refused with the buffer's message, both texts as they were.
    rtfLog->attempt([&] { rtfLog->appendText(crLf + document->rtfText->SelText()); });
}

void frmMain::mnuEditSendLine_Click()
{
    frmDocument* document = ActiveForm();
    if (!document)
        return;
    selLine();
    mnuEditCopyBuff_Click();
    document->rtfText->setSelLength(0);
}

void frmMain::selLine()
{
    frmDocument* document = ActiveForm();
    if (!document)
        return;
    document->rtfText->UpTo(lineBreakCharacters, false, false);
    document->rtfText->Span(lineBreakCharacters, true, true);
}

void frmMain::p_mnuEditSendLine()
{
    mnuEditSendLine_Click();
}

void frmMain::p_mnuEditSendBuff()
{
    mnuEditCopyBuff_Click();
}

void frmMain::mnuBuffDelCrLf_Click()
{
    rtfLog->attempt([&] {
        // The old text is let go before the box takes the new one, so that the two are never
        // held beside a third copy.
        QString closedUp = strRepAll(rtfLog->Text(), crLf + crLf, crLf.toString(), false);
        rtfLog->setText(std::move(closedUp));
    });
}

void frmMain::mnuBuffClear_Click()
{
    // Undo keeps the cleared text, which an edited buffer puts together first.
    rtfLog->attempt([&] { rtfLog->setText(QString()); });
}

void frmMain::mnuEditXCV_Click(int index)
{
    // The keystroke reaches whichever control has the focus once the menu has closed.
    static constexpr Qt::Key keys[] = {Qt::Key_X, Qt::Key_C, Qt::Key_V};
    if (index >= 0 && index < int(std::size(keys)))
        Keystroke::sendLater(keys[index], Qt::ControlModifier);
}
