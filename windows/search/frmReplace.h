#pragma once

#include <QDialog>
#include <QPointer>

class RichTextBox;
class frmMain;

// The modeless search and replace dialog, working on the box of the document that was
// activated last.
class frmReplace : public QDialog {
    Q_OBJECT
public:
    static frmReplace* instance();

    // The target; a guarded reference, null once its box has gone.
    QPointer<RichTextBox> TextBox;
    frmMain* parentForm = nullptr;

private:
    frmReplace();
};
