#pragma once

#include "platform/CommonDialog.h"
#include "platform/Twips.h"
#include "windows/main/BufferPane.h"

#include <QMainWindow>
#include <QPointer>

class DataObject;
class Image;
class QMdiArea;
class QMenu;
class RichTextBox;
class StatusBar;
class frmDocument;

// The main window: a frame of document windows with the menu bar, the buffer pane along
// its bottom and the status bar.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // Creates and loads the frame without showing it.
    frmMain();
    ~frmMain() override;

    // The frame's own caption (what the windowing system shows may carry the title of a
    // maximised document after it).
    QString Caption() const;
    void setCaption(const QString& caption);

    // The frame's outer geometry in twips, frame and caption included.
    Twips Left() const;
    Twips Top() const;
    Twips Width() const;
    Twips Height() const;
    void setLeft(Twips left);
    void setTop(Twips top);
    void setWidth(Twips width);
    void setHeight(Twips height);

    // Public operations
    void p_frmResize();
    // Opens a new document window and returns it. It becomes the active one, unless the
    // document area is disabled (while many dropped files open).
    frmDocument* newDocWindow();
    void closedDocWindow();
    void EndMe();
    // Takes in one file into a new document window, which it returns.
    frmDocument* ProcessFile(const QString& FileName);
    // Opens the file in a new document window as File > Open does once a path is chosen.
    void openFile(const QString& path);
    // The same for a path named on the command line, which need not exist yet: nothing at
    // the path gives an empty document captioned with it, so that Save creates the file.
    void openOrCreateFile(const QString& path);
    void selLine();
    void p_mnuEditSendLine();
    void p_mnuEditSendBuff();
    // The frame's active document window, or null when no document window is open.
    frmDocument* ActiveForm() const;
    // Closes the document window that the load sequence opened, if the user has not taken
    // it up: never edited, never given a new caption, showing no picture.
    void closeUntouchedStartDocument();

    // Menus
    QMenu* mnuFile = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileClose = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFileSaveAll = nullptr;
    QAction* mnuFileQuit = nullptr;
    // The encoding and line breaks of the active document's file.
    QMenu* mnuFileFormat = nullptr;
    QList<QAction*> mnuFileEncoding;
    QList<QAction*> mnuFileBreak;
    QList<QAction*> mnuFileReopen;
    QMenu* mnuEdit = nullptr;
    QList<QAction*> mnuEditXCV;
    QAction* mnuEditSrchRep = nullptr;
    QAction* mnuEditCopyBuff = nullptr;
    QAction* mnuEditSendLine = nullptr;
    QMenu* mnuBuff = nullptr;
    QAction* mnuBuffDelCrLf = nullptr;
    QAction* mnuBuffClear = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpTarnwick = nullptr;
    QAction* mnuHelpAbout = nullptr;

    // Controls
    StatusBar* sbar = nullptr;
    // The buffer pane and, under the names the frame's handlers use, its two controls.
    BufferPane* PicLog = nullptr;
    Image* imgSplitter = nullptr;
    RichTextBox* rtfLog = nullptr;

    // Event handlers, public so that they can be driven with exact values.
    void imgSplitter_MouseDown(int button, int shift, Twips x, Twips y);
    void imgSplitter_MouseUp(int button, int shift, Twips x, Twips y);
    void rtfLog_MouseDown(int button, int shift, Twips x, Twips y);
    void sbar_PanelClick(int index);

signals:
    // EndMe asks for the end of the program, which whoever runs the program carries out.
    void endRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createMenus();
    void createBufferPane();
    void createStatusBar();
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void connectFileCommands();
    void connectBufferCommands();
    void connectDialogCommands();
    void connectPaneKeys();
    void movePaneFocus();
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileClose_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFileQuit_Click();
    void showFileDialog(const QString& title, bool save);
    void createFormatMenu();
    void showFormat();
    void checkFormatItems();
    void mnuFileEncoding_Click(int index);
    void mnuFileBreak_Click(int index);
    void mnuFileReopen_Click(int index);
    void sbarFormat_Click();
    void Form_OLEDragDrop(const DataObject& dropped);
    void mnuEditXCV_Click(int index);
    void mnuEditCopyBuff_Click();
    void mnuEditSendLine_Click();
    void mnuBuffDelCrLf_Click();
    void mnuBuffClear_Click();
    void mnuEditSrchRep_Click();
    void mnuHelpTarnwick_Click();
    void mnuHelpAbout_Click();

    Twips innerWidth() const;
    Twips innerHeight() const;
    void applyPendingOuterSize();
    void keepStartDocument(frmDocument* document);

    CommonDialog dlgCommonDialog{this};
    QMdiArea* m_documents = nullptr;
    QString m_caption = QStringLiteral("Kelvora");
    // The list position, less the frame's own, of the window the last click on the count
    // focused.
    qint16 focusCycle = 0;
    // The outer size asked for before the windowing system has told the frame's size.
    QSize m_pendingOuterSize;
    // The load sequence's document window until the user takes it up.
    QPointer<frmDocument> m_startDocument;
};
