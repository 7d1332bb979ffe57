#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class RichTextBox;
class frmMain;

// The modeless search and replace dialog, working on the box of the document that was
// activated last. It searches forward, replaces the selection, replaces all occurrences
// and keeps a history of the strings that replace-all used.
class frmReplace : public QDialog {
    Q_OBJECT
public:
    static frmReplace* instance();

    // The target; a guarded reference, null once its box has gone. While it is null the
    // buttons other than cmdCancel do nothing.
    QPointer<RichTextBox> TextBox;
    frmMain* parentForm = nullptr;

    // Controls, the arrays addressed by index: lblRep (0) "検索", (1) "置換", (2) the
    // check box's text; cmbRep (0) the find string, (1) the replacement; chckOp (0) the
    // mechanical mode of replace-all.
    QList<QLabel*> lblRep;
    QList<QComboBox*> cmbRep;
    QList<QCheckBox*> chckOp;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdRepAll = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdRep = nullptr;

    // Shows the dialog without waiting, in front of owner. The first time it also takes
    // owner as its owner window, is centred on it and puts the focus in the find box.
    void showModeless(QWidget* owner);

    // Searches the target forward for findStr, selects the match and reports it in the
    // status panel "msg"; reports "Not Found" when there is none.
    void chrSearch(const QString& findStr);
    // Adds str to history list Index (0 find, 1 replacement) unless it is empty or
    // already there; the box's text stays as it is.
    void cmbAddItem(qint16 Index, const QString& str);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    frmReplace();

    QLabel* addLabel(const QString& name, const QString& caption);
    QComboBox* addComboBox(const QString& name);
    QPushButton* addButton(const QString& name, const QString& caption);
    void layOutInTabOrder();
    void showCaptionWhole(QWidget* control) const;
    // The button whose access key ("&" in its caption) key is, or null.
    QPushButton* accessKeyButton(const QKeyEvent* key) const;
    void centreOn(const QWidget* owner);
    void showInPanel(const QString& text);

    void cmdSearch_Click();
    void cmdRep_Click();
    void cmdRepAll_Click();
    void cmdCancel_Click();

    // Where the next search begins when the target has a selection.
    qint32 searchPos = 0;
};
