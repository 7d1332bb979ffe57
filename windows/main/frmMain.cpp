#include "windows/main/frmMain.h"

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
    Twips::move(this, 165, 450, 6960, 5085);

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
    PicLog->setHeight(1815);
    rtfLog = new RichTextBox(PicLog);
    rtfLog->setObjectName(u"rtfLog"_s);
    rtfLog->Move(120, 240, 6015, 1455);
    imgSplitter = new Image(PicLog);
    imgSplitter->setObjectName(u"imgSplitter"_s);
    imgSplitter->setCursor(Qt::SizeVerCursor);
    Twips::move(imgSplitter, 0, 0, 3030, 105);

    connect(imgSplitter, &Image::MouseDown, this, &frmMain::imgSplitter_MouseDown);
    connect(imgSplitter, &Image::MouseUp, this, &frmMain::imgSplitter_MouseUp);
    connect(rtfLog, &RichTextBox::MouseDown, this, &frmMain::rtfLog_MouseDown);
}

void frmMain::createStatusBar()
{
    sbar = new StatusBar(this);
    sbar->setObjectName(u"sbar"_s);
    sbar->setFixedHeight(Twips::toPixels(270));
    sbar->addPanel(u"numWins"_s, u"ウィンドウ数"_s, 1440);
    sbar->addPanel(u"msg"_s, u"KelvoraRuns..."_s, 1440);
    setStatusBar(sbar);
    connect(sbar, &StatusBar::PanelClick, this, &frmMain::sbar_PanelClick);
}

// ---- Load sequence and layout --------------------------------------------------------

void frmMain::Form_Load()
{
    setCaption(Caption() + u" ver.%1.%2.%3"_s.arg(Program::versionMajor())
                               .arg(Program::versionMinor())
                               .arg(Program::versionRevision()));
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
    const double W = innerWidth();
    const double H = innerHeight();
    Twips::setLeft(imgSplitter, PicLog->Left());
    Twips::setWidth(imgSplitter, W);
    Twips::setHeight(imgSplitter, 100);
    rtfLog->Move(50, 100, W - 100, H - 100);
    rtfLog->setRightMargin(rtfLog->Width() - 200);
    rtfLog->setHeight(PicLog->ScaleHeight() - 200);
}

double frmMain::innerWidth() const
{
    // A minimised frame has no inner area.
    return isMinimized() ? 0 : Twips::fromPixels(width());
}

double frmMain::innerHeight() const
{
    return isMinimized() ? 0 : Twips::fromPixels(height() - menuBar()->height());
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

void frmMain::imgSplitter_MouseDown(int, int, double, double y)
{
    splitterStartY = float(y);
}

void frmMain::imgSplitter_MouseUp(int, int, double, double y)
{
    const float v = float(PicLog->Height()) + splitterStartY - float(y);
    if (v < 500)
        return;
    PicLog->setHeight(v);
    PicLog->hide();
    PicLog->show();
    Form_Resize();
}

void frmMain::rtfLog_MouseDown(int button, int, double x, double y)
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

double frmMain::Left() const
{
    return Twips::fromPixels(frameGeometry().x());
}

double frmMain::Top() const
{
    return Twips::fromPixels(frameGeometry().y());
}

double frmMain::Width() const
{
    return Twips::fromPixels(frameGeometry().width());
}

double frmMain::Height() const
{
    return Twips::fromPixels(frameGeometry().height());
}

void frmMain::setLeft(double left)
{
    move(Twips::toPixels(left), pos().y());
}

void frmMain::setTop(double top)
{
    move(pos().x(), Twips::toPixels(top));
}

void frmMain::setWidth(double width)
{
    const QSize frame = frameGeometry().size() - size();
    const int outer = std::min(Twips::toPixels(width), virtualDesktopSize().width());
    resize(std::max(0, outer - frame.width()), height());
    if (frame.isNull())
        m_pendingOuterSize = QSize(outer, frameGeometry().height());
}

void frmMain::setHeight(double height)
{
    const QSize frame = frameGeometry().size() - size();
    const int outer = std::min(Twips::toPixels(height), virtualDesktopSize().height());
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
    emit endRequested();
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
