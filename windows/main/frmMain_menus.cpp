// The menu bar of the frame: captions, access keys, separators and shortcuts.
#include "windows/main/frmMain.h"

#include <QMenuBar>

using namespace Qt::Literals::StringLiterals;

namespace {

// Without a shortcut argument the key sequence is empty and the item answers only to the menu.
QAction* addItem(QMenu* menu, const QString& name, const QString& caption,
                 const QKeySequence& shortcut = {})
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    return item;
}

void addSeparator(QMenu* menu, const QString& name)
{
    menu->addSeparator()->setObjectName(name);
}

// A QMenu and the action that stands for it in the bar are two objects, so both are given the
// name.
QMenu* addMenu(QMenuBar* bar, const QString& name, const QString& caption)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

} // namespace

// Has to run before the connect functions for the menu commands, since they pass the pointers set
// here to connect.
void frmMain::createMenus()
{
    QMenuBar* bar = menuBar();

    // The access letters within one menu must differ, or Qt only moves between the items that
    // share one. Here N, O, C, S, A, L and Q are taken, and createFormatMenu adds E.
    mnuFile = addMenu(bar, u"mnuFile"_s, u"ファイル(&F)"_s);
    mnuFileNew = addItem(mnuFile, u"mnuFileNew"_s, u"新規作成(&N)"_s, QKeySequence(u"Ctrl+N"_s));
    mnuFileOpen = addItem(mnuFile, u"mnuFileOpen"_s, u"開く(&O)..."_s, QKeySequence(u"Ctrl+O"_s));
    mnuFileClose = addItem(mnuFile, u"mnuFileClose"_s, u"閉じる(&C)"_s);
    addSeparator(mnuFile, u"mnuFileSep1"_s);
    mnuFileSave = addItem(mnuFile, u"mnuFileSave"_s, u"保存(&S)"_s, QKeySequence(u"Ctrl+S"_s));
    mnuFileSaveAs = addItem(mnuFile, u"mnuFileSaveAs"_s, u"名前を付けて保存(&A)..."_s);
    mnuFileSaveAll = addItem(mnuFile, u"mnuFileSaveAll"_s, u"全て保存(&L)"_s);
    mnuFileSaveAll->setEnabled(false);
    addSeparator(mnuFile, u"mnuFileSep2"_s);
    mnuFileQuit = addItem(mnuFile, u"mnuFileQuit"_s, u"終了(&Q)"_s);
    addSeparator(mnuFile, u"mnuFileSep3"_s);
    // Adds its submenu to mnuFile, so mnuFile must be set by now; called last, it puts the submenu
    // below the third separator.
    createFormatMenu();

    mnuEdit = addMenu(bar, u"mnuEdit"_s, u"編集(&E)"_s);
    // The position in this list is the index mnuEditXCV_Click receives: 1 is Copy and sends
    // Ctrl+C. The order must therefore stay X, C, V. The items carry no shortcut of their own, as
    // one could catch the very keystroke that the click sends to the focused control.
    mnuEditXCV = {addItem(mnuEdit, u"mnuEditXCV(0)"_s, u"切り取り(&T)"_s),
                  addItem(mnuEdit, u"mnuEditXCV(1)"_s, u"コピー(&C)"_s),
                  addItem(mnuEdit, u"mnuEditXCV(2)"_s, u"貼り付け(&P)"_s)};
    mnuEditSrchRep =
        addItem(mnuEdit, u"mnuEditSrchRep"_s, u"検索/置換"_s, QKeySequence(u"Ctrl+F"_s));
    addSeparator(mnuEdit, u"mnuEditSep_1"_s);
    // "Ctrl+Alt+V" and "Ctrl+Alt+C" are part of the captions only: the document windows
    // handle those keys themselves.
    mnuEditCopyBuff =
        addItem(mnuEdit, u"mnuEditCopyBuff"_s, u"選択範囲をバッファへ送る(&S) Ctrl+Alt+V"_s);
    mnuEditSendLine =
        addItem(mnuEdit, u"mnuEditSendLine"_s, u"現在の行をバッファへ送る(&L) Ctrl+Alt+C"_s);

    mnuBuff = addMenu(bar, u"mnuBuff"_s, u"バッファ（&B）"_s);
    mnuBuffDelCrLf = addItem(mnuBuff, u"mnuBuffDelCrLf"_s, u"改行を詰める(&E)"_s);
    mnuBuffClear = addItem(mnuBuff, u"mnuBuffClear"_s, u"クリア(&C)"_s);

    mnuHelp = addMenu(bar, u"mnuHelp"_s, u"ヘルプ(&H)"_s);
    mnuHelpTarnwick =
        addItem(mnuHelp, u"mnuHelpTarnwick"_s, u"Tarnwick"_s, QKeySequence(Qt::Key_F1));
    mnuHelpAbout = addItem(mnuHelp, u"mnuHelpAbout"_s, u"About..."_s);
}
