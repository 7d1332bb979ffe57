// The keyboard's way between the frame's two panes: F6, and Shift+F6 back, move the focus
// from the active document's box to the buffer and from the buffer to that box, as other
// programs with panes do. Tab stays a typed tab and Ctrl+Tab the next document.
#include "platform/RichTextBox.h"
#include "windows/document/frmDocument.h"
#include "windows/main/frmMain.h"

#include <QShortcut>

void frmMain::connectPaneKeys()
{
    auto* nextPane = new QShortcut(this);
    nextPane->setKeys({QKeySequence(Qt::Key_F6), QKeySequence(Qt::ShiftModifier | Qt::Key_F6)});
    connect(nextPane, &QShortcut::activated, this, &frmMain::movePaneFocus);
}

void frmMain::movePaneFocus()
{
    // With two panes, forward and back lead to the same one. Without a document the focus
    // goes to the buffer and stays there. A document that shows a picture takes the focus
    // itself, its box hidden.
    frmDocument* document = ActiveForm();
    if (document && PicLog->isAncestorOf(focusWidget()))
        document->SetFocus();
    else
        rtfLog->setFocus(Qt::ShortcutFocusReason);
}
