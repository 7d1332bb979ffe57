#include "windows/search/frmReplace.h"

#include "platform/Twips.h"
#include "platform/WindowList.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

frmReplace* frmReplace::instance()
{
    static QPointer<frmReplace> dialog;
    if (!dialog)
        dialog = new frmReplace();
    return dialog;
}

// A fixed-size tool window: a thin title bar with only a close box, no sizing border.
frmReplace::frmReplace()
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(u"痴漢"_s);
    setFixedSize((6615_tw).toPixels(), (1950_tw).toPixels());

    // Created in tab order.
    lblRep.append(addLabel(u"lblRep(0)"_s, u"検索"_s));
    lblRep.append(addLabel(u"lblRep(1)"_s, u"置換"_s));
    cmbRep.append(addComboBox(u"cmbRep(0)"_s));
    cmbRep.append(addComboBox(u"cmbRep(1)"_s));
    cmdCancel = addButton(u"cmdCancel"_s, u"キャンセル"_s);
    cmdRepAll = addButton(u"cmdRepAll"_s, u"一括痴漢(&A)"_s);
    // Too narrow for its own caption, which stays out of sight; the label beside it
    // carries the text and, being a control of its own, does not toggle it.
    chckOp.append(new QCheckBox(u"Check1"_s, this));
    chckOp[0]->setObjectName(u"chckOp(0)"_s);
    lblRep.append(addLabel(u"lblRep(2)"_s, u"包含関係があるときにも機械的に痴漢"_s));
    cmdSearch = addButton(u"cmdSearch"_s, u"検索(&F)"_s);
    cmdRep = addButton(u"cmdRep"_s, u"置換(&R)"_s);
    layOutInTabOrder();

    connect(cmdSearch, &QPushButton::clicked, this, &frmReplace::cmdSearch_Click);
    connect(cmdRep, &QPushButton::clicked, this, &frmReplace::cmdRep_Click);
    connect(cmdRepAll, &QPushButton::clicked, this, &frmReplace::cmdRepAll_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmReplace::cmdCancel_Click);

    openWindows().open(this);
}

QLabel* frmReplace::addLabel(const QString& name, const QString& caption)
{
    auto* label = new QLabel(caption, this);
    label->setObjectName(name);
    return label;
}

QComboBox* frmReplace::addComboBox(const QString& name)
{
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->setEditable(true);
    // The history changes only through cmbAddItem: Enter adds nothing.
    box->setInsertPolicy(QComboBox::NoInsert);
    // Qt's completer matches regardless of letter case and, when the box loses the focus,
    // would turn a typed "ABC" into a listed "abc"; the typed text is what is searched.
    box->setCompleter(nullptr);
    box->installEventFilter(this);
    return box;
}

QPushButton* frmReplace::addButton(const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    // No button is a default button: Enter in a box presses nothing.
    button->setAutoDefault(false);
    return button;
}

void frmReplace::layOutInTabOrder()
{
    const TwipsGeometry::Place places[] = {
        {lblRep[0], 120_tw, 120_tw, 615_tw, 255_tw},
        {lblRep[1], 120_tw, 600_tw, 615_tw, 255_tw},
        {cmbRep[0], 600_tw, 120_tw, 4575_tw, 300_tw},
        {cmbRep[1], 600_tw, 600_tw, 4575_tw, 300_tw},
        {cmdCancel, 5280_tw, 1560_tw, 1215_tw, 375_tw},
        {cmdRepAll, 5280_tw, 120_tw, 1215_tw, 375_tw},
        {chckOp[0], 600_tw, 1080_tw, 255_tw, 180_tw},
        {lblRep[2], 960_tw, 1080_tw, 3015_tw, 255_tw},
        {cmdSearch, 5280_tw, 600_tw, 1215_tw, 375_tw},
        {cmdRep, 5280_tw, 1080_tw, 1215_tw, 375_tw},
    };
    // Labels take no focus, and Qt links only controls that do into the tab chain.
    QWidget* previous = nullptr;
    for (const TwipsGeometry::Place& place : places) {
        TwipsGeometry::move(place);
        showCaptionWhole(place.control);
        if (place.control->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            setTabOrder(previous, place.control);
        previous = place.control;
    }
}

void frmReplace::showCaptionWhole(QWidget* control) const
{
    // The places were measured for other fonts: a label or button whose caption needs more
    // room takes it to the right and down, where no other control lies, within the dialog.
    // The check box's own caption stays out of sight; its label carries the text.
    if (!qobject_cast<QLabel*>(control) && !qobject_cast<QPushButton*>(control))
        return;
    const QRect needed(control->pos(), control->size().expandedTo(control->sizeHint()));
    control->setGeometry(needed.intersected(rect()));
}

void frmReplace::showModeless(QWidget* owner)
{
    // Start-up creates the dialog before the frame exists, so it takes its owner when first
    // shown: owned, the tool window stays in front of the frame.
    if (parentWidget() != owner) {
        setParent(owner, windowFlags());
        centreOn(owner);
        cmbRep[0]->setFocus();
    }
    show();
    raise();
    activateWindow();
}

void frmReplace::centreOn(const QWidget* owner)
{
    // The dialog's own frame is not known before it has been shown: the owner's frame
    // stands in for it. Placed by hand, the dialog is not placed again by Qt on a later
    // show: it comes back where the user left it.
    const QRect ownerOuter = owner->frameGeometry();
    QRect outer(QPoint(), size() + ownerOuter.size() - owner->size());
    outer.moveCenter(ownerOuter.center());
    move(outer.topLeft());
}

QPushButton* frmReplace::accessKeyButton(const QKeyEvent* key) const
{
    for (QPushButton* button : {cmdRepAll, cmdSearch, cmdRep}) {
        if (QKeySequence::mnemonic(button->text()) == QKeySequence(key->keyCombination()))
            return button;
    }
    return nullptr;
}

// Qt keeps the owner's menu bar live in an owned tool window, so Alt+F would be shared with
// the frame's File menu and only move the focus to cmdSearch. The dialog claims its access
// keys before any shortcut is tried, and presses the button on the key press that follows.
bool frmReplace::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride &&
        accessKeyButton(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

bool frmReplace::eventFilter(QObject* watched, QEvent* event)
{
    // A combo box takes every key press itself: the dialog sees the access keys first.
    if (event->type() == QEvent::KeyPress) {
        if (QPushButton* button = accessKeyButton(static_cast<QKeyEvent*>(event))) {
            button->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmReplace::keyPressEvent(QKeyEvent* event)
{
    // Esc anywhere in the dialog presses the cancel button; an access key pressed where no
    // combo box has the focus arrives here.
    QPushButton* button = event->matches(QKeySequence::Cancel) ? cmdCancel : accessKeyButton(event);
    if (button) {
        button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmReplace::closeEvent(QCloseEvent* event)
{
    // The close box hides the dialog like cmdCancel: the window stays open, so the
    // program's list of windows and the document count do not shift, and the texts,
    // histories and check box are kept.
    event->ignore();
    hide();
}
