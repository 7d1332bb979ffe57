#include "windows/main/frmMain.h"

#include "app/Kelvora.h"
#include "platform/Desktop.h"
#include "platform/Image.h"
#include "platform/InputState.h"
#include "platform/PictureBox.h"
#include "platform/Program.h"
#include "platform/RichTextBox.h"
#include "platform/StatusBar.h"
#include "platform/Twips.h"
#include "platform/WindowList.h"
#include "windows/document/frmDocument.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// A window larger than all screens together cannot be shown, and its backing store alone
// could exhaust the memory: the frame's outer size is kept within the virtual desktop.
QSize virtualDesktopSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualSize() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

} // namespace

frmMain::frmMain()
{
    setAcceptDrops(true);
    setWindowIcon(QIcon(u":/icons/kelvora.png"_s));
    TwipsGeometry::move(this, 165_tw, 450_tw, 6960_tw, 5085_tw);

    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_documents = new QMdiArea(client);
    m_documents->setBackground(palette().brush(QPalette::Dark));
    column->addWidget(m_documents, 1);
    setCentralWidget(client);

    createMenus();
    createBufferPane();
    column->addWidget(PicLog);
    createStatusBar();
    connectFileCommands();
    connectBufferCommands();
    connectDialogCommands();
    // Only the frame layout sizes the controls: the pane and the document area never make
    // the frame grow or stop it from shrinking.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);

    openWindows().open(this);
    Form_Load();
}

void frmMain::createBufferPane()
{
    PicLog = new PictureBox(centralWidget());
    PicLog->setObjectName(u"PicLog"_s);
    PicLog->setHeight(1815_tw);
    rtfLog = new RichTextBox(PicLog);
    rtfLog->setObjectName(u"rtfLog"_s);
    rtfLog->Move(120_tw, 240_tw, 6015_tw, 1455_tw);
    imgSplitter = new Image(PicLog);
    imgSplitter->setObjectName(u"imgSplitter"_s);
    imgSplitter->setCursor(Qt::SizeVerCursor);
    TwipsGeometry::move(imgSplitter, 0_tw, 0_tw, 3030_tw, 105_tw);

    connect(imgSplitter, &Image::MouseDown, this, &frmMain::imgSplitter_MouseDown);
    connect(imgSplitter, &Image::MouseUp, this, &frmMain::imgSplitter_MouseUp);
    connect(rtfLog, &RichTextBox::MouseDown, this, &frmMain::rtfLog_MouseDown);
}

void frmMain::createStatusBar()
{
    sbar = new StatusBar(this);
    sbar->setObjectName(u"sbar"_s);
    sbar->setFixedHeight((270_tw).toPixels());
    sbar->addPanel(u"numWins"_s, u"ウィンドウ数"_s, 1440_tw);
    sbar->addPanel(u"msg"_s, u"KelvoraRuns..."_s, 1440_tw);
    setStatusBar(sbar);
    connect(sbar, &StatusBar::PanelClick, this, &frmMain::sbar_PanelClick);
}

// ---- Load sequence and layout --------------------------------------------------------

void frmMain::Form_Load()
{
    setCaption(Caption() + u" "_s + Program::versionText());
    setCaption(Caption() + u"(ﾟДﾟ;)"_s);
    newDocWindow();
    if (frmDocument* document = ActiveForm())
        document->showMaximized();
    Form_Resize();
}

void frmMain::p_frmResize()
{
    Form_Resize();
}

void frmMain::Form_Resize()
{
    // Each step is tried on its own: one that would set a negative size does nothing.
    const Twips W = innerWidth();
    const Twips H = innerHeight();
    TwipsGeometry::setLeft(imgSplitter, PicLog->Left());
    TwipsGeometry::setWidth(imgSplitter, W);
    TwipsGeometry::setHeight(imgSplitter, 100_tw);
    rtfLog->Move(50_tw, 100_tw, W - 100_tw, H - 100_tw);
    rtfLog->setRightMargin(rtfLog->Width() - 200_tw);
    rtfLog->setHeight(PicLog->ScaleHeight() - 200_tw);
}

Twips frmMain::innerWidth() const
{
    // A minimised frame has no inner area.
    return isMinimized() ? 0_tw : Twips::fromPixels(width());
}

Twips frmMain::innerHeight() const
{
    return isMinimized() ? 0_tw : Twips::fromPixels(height() - menuBar()->height());
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    applyPendingOuterSize();
    Form_Resize();
}

void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Minimising and restoring change the inner area without a change of size.
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

// ---- Splitter and the buffer's context menu ------------------------------------------

void frmMain::imgSplitter_MouseDown(int, int, Twips, Twips y)
{
    splitterStartY = float(y.value());
}

void frmMain::imgSplitter_MouseUp(int, int, Twips, Twips y)
{
    const float v = float(PicLog->Height().value()) + splitterStartY - float(y.value());
    if (v < 500)
        return;
    PicLog->setHeight(Twips(v));
    PicLog->hide();
    PicLog->show();
    Form_Resize();
}

void frmMain::rtfLog_MouseDown(int button, int, Twips x, Twips y)
{
    if (button == InputState::rightButton)
        Desktop::current().popupMenu(mnuBuff, rtfLog->ScreenPoint(x, y));
}

// ---- Caption and outer geometry ----------------------------------------------------------

QString frmMain::Caption() const
{
    return m_caption;
}

void frmMain::setCaption(const QString& caption)
{
    m_caption = caption;
    setWindowTitle(caption);
}

Twips frmMain::Left() const
{
    return Twips::fromPixels(frameGeometry().x());
}

Twips frmMain::Top() const
{
    return Twips::fromPixels(frameGeometry().y());
}

Twips frmMain::Width() const
{
    return TwipsGeometry::outerWidth(this);
}

Twips frmMain::Height() const
{
    return TwipsGeometry::outerHeight(this);
}

void frmMain::setLeft(Twips left)
{
    move(left.toPixels(), pos().y());
}

void frmMain::setTop(Twips top)
{
    move(pos().x(), top.toPixels());
}

void frmMain::setWidth(Twips width)
{
    const QSize frame = frameGeometry().size() - size();
    const int outer = std::min(width.toPixels(), virtualDesktopSize().width());
    resize(std::max(0, outer - frame.width()), height());
    if (frame.isNull())
        m_pendingOuterSize = QSize(outer, frameGeometry().height());
}

void frmMain::setHeight(Twips height)
{
    const QSize frame = frameGeometry().size() - size();
    const int outer = std::min(height.toPixels(), virtualDesktopSize().height());
    resize(width(), std::max(0, outer - frame.height()));
    if (frame.isNull())
        m_pendingOuterSize = QSize(frameGeometry().width(), outer);
}

void frmMain::applyPendingOuterSize()
{
    // The outer size was set before the window manager had framed the window: once the
    // frame is known, take it off the inner size so that the outer size is as asked.
    const QSize frame = frameGeometry().size() - size();
    if (m_pendingOuterSize.isEmpty() || frame.isNull() || !isVisible())
        return;
    const QSize inner = m_pendingOuterSize - frame;
    m_pendingOuterSize = QSize();
    if (!isMaximized() && !isFullScreen())
        resize(inner.expandedTo(QSize(0, 0)));
}

void frmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    applyPendingOuterSize();
}

void frmMain::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    applyPendingOuterSize();
}

// ---- Ending ------------------------------------------------------------------------------

void frmMain::EndMe()
{
    Kelvora::endProgram();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // As a frame of documents does: the documents close first, each running its own close
    // step; then the frame unloads, which ends the program.
    m_documents->closeAllSubWindows();
    event->accept();
    Form_Unload();
}

void frmMain::Form_Unload()
{
    EndMe();
}
