// The search dialog's commands: search, replace the selection, replace all, hide, and the
// history lists.
#include "platform/MsgBox.h"
#include "platform/RichTextBox.h"
#include "platform/StatusBar.h"
#include "text/Parts.h"
#include "textview/ForeignText.h"
#include "windows/main/frmMain.h"
#include "windows/search/frmReplace.h"

#include <QCheckBox>
#include <QComboBox>

using namespace Qt::Literals::StringLiterals;

void frmReplace::chrSearch(const QString& findStr)
{
    RichTextBox* target = TextBox;
    if (!target)
        return;
    // Nothing selected: the search starts at the caret. A selection, whether the last
    // match or one made by hand, leaves the start where the last search put it.
    if (target->SelLength() == 0)
        searchPos = target->SelStart();
    // An edited text is put together for the search; too large for the memory left, the
    // search is refused with the box's message.
    int p = -1;
    if (!target->attempt([&] { p = target->Find(findStr, searchPos); }))
        return;
    if (p == -1) {
        showInPanel(u"Not Found"_s);
        MsgBox::show(this, u"NotFound"_s);
        searchPos = 0;
        return;
    }
    // Right after the match, which is the selection: a line break in findStr matched the
    // box's CR LF, which may be longer.
    searchPos = p + target->SelLength();
    showInPanel(target->SelText());
}

void frmReplace::cmbAddItem(qint16 Index, const QString& str)
{
    if (Index < 0 || Index >= cmbRep.size() || str.isEmpty())
        return;
    QComboBox* history = cmbRep[Index];
    if (history->findText(str, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    // The first entry of an empty list would become the box's text; the text stays.
    const QString typed = history->currentText();
    history->addItem(str);
    if (history->currentText() != typed)
        history->setEditText(typed);
}

void frmReplace::showInPanel(const QString& text)
{
    parentForm->sbar->setPanelText(u"msg"_s, text);
}

void frmReplace::cmdSearch_Click()
{
    chrSearch(cmbRep[0]->currentText());
}

void frmReplace::cmdRep_Click()
{
    // The selection is replaced whatever it holds; it need not be a match.
    RichTextBox* target = TextBox;
    if (!target || target->SelLength() == 0)
        return;
    target->attempt([&] { target->setSelText(cmbRep[1]->currentText()); });
}

void frmReplace::cmdRepAll_Click()
{
    RichTextBox* target = TextBox;
    if (!target)
        return;
    const QString findStr = cmbRep[0]->currentText();
    const QString replacement = cmbRep[1]->currentText();
    const bool mechanical = chckOp[0]->checkState() != Qt::Unchecked;
    // Put into the text, the replacement is taken in as Replace takes it (setSelText).
    const QString replacementText = ForeignText::toText(replacement);
    // A text too large for the memory left is refused with the box's message, the document
    // unchanged.
    target->attempt([&] {
        // Where the text carries marks (a line's own break, a character's own code), the
        // places replaced let those of the other characters stay with them.
        Replacements replacements{{}, findStr.size(), replacementText.size()};
        const bool marked = target->buffer().markList().size() > 0;
        // The box's text is read for the call alone: held on to, it would make the box copy
        // its whole text before changing it.
        QString replaced = strRepAll(target->Text(), findStr, replacementText, mechanical,
                                     marked ? &replacements.at : nullptr);
        // One edit of the whole text: a single undo in the document brings the old text back.
        // The view stays where the user was reading, on the undo too.
        target->setTextInPlace(std::move(replaced), replacements);
    });
    cmbAddItem(0, findStr);
    cmbAddItem(1, replacement);
}

void frmReplace::cmdCancel_Click()
{
    hide();
}
