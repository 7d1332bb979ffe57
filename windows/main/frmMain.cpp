#include "windows/main/frmMain.h"

#include "platform/Desktop.h"
#include "platform/Image.h"
#include "platform/InputState.h"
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

// The frame's design place; start-up replaces it with the stored geometry.
constexpr Twips designLeft = 165_tw;
constexpr Twips designTop = 450_tw;
constexpr Twips designWidth = 6960_tw;
constexpr Twips designHeight = 5085_tw;
constexpr Twips statusBarHeight = 270_tw;
constexpr Twips statusPanelWidth = 1440_tw;
// Wide enough for the longest format, "UTF-16LE BOM 付き CRLF".
constexpr Twips formatPanelWidth = 2880_tw;

// A window larger than all screens together cannot be shown, and its backing store alone
// could exhaust the memory: the frame's outer size is kept within the virtual desktop.
QSize virtualDesktopSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualSize() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// The windowing system maps no window without an inner area: a stored size of 0 or less
// would leave the program running with no window to see, and Quit would store that size
// again. The frame keeps at least the smallest inner size that is mapped.
constexpr QSize smallestMappedSize(1, 1);

} // namespace

frmMain::frmMain()
{
    setAcceptDrops(true);
    setWindowIcon(QIcon(u":/icons/kelvora.png"_s));
    TwipsGeometry::move(this, designLeft, designTop, designWidth, designHeight);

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
    connectPaneKeys();
    // Only the frame layout sizes the controls: the pane and the document area never make
    // the frame grow or stop it from shrinking.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);

    openWindows().open(this);
    Form_Load();
}

frmMain::~frmMain()
{
    // The document area goes after the frame's own part, with the widgets, and activates its
    // windows once more as they close: the frame hears of it no longer.
    m_documents->disconnect(this);
}

void frmMain::createBufferPane()
{
    PicLog = new BufferPane(centralWidget());
    imgSplitter = PicLog->imgSplitter;
    rtfLog = PicLog->rtfLog;

    connect(imgSplitter, &Image::MouseDown, this, &frmMain::imgSplitter_MouseDown);
    connect(imgSplitter, &Image::MouseUp, this, &frmMain::imgSplitter_MouseUp);
    connect(rtfLog, &RichTextBox::MouseDown, this, &frmMain::rtfLog_MouseDown);
}

void frmMain::createStatusBar()
{
    sbar = new StatusBar(this);
    sbar->setObjectName(u"sbar"_s);
    sbar->setFixedHeight(statusBarHeight.toPixels());
    sbar->addPanel(u"numWins"_s, u"ウィンドウ数"_s, statusPanelWidth);
    sbar->addPanel(u"msg"_s, u"KelvoraRuns..."_s, statusPanelWidth);
    sbar->addPanel(u"format"_s, QString(), formatPanelWidth);
    setStatusBar(sbar);
    connect(sbar, &StatusBar::PanelClick, this, &frmMain::sbar_PanelClick);
    connect(m_documents, &QMdiArea::subWindowActivated, this, &frmMain::showFormat);
}

// ---- Load sequence and layout --------------------------------------------------------

void frmMain::Form_Load()
{
    setCaption(Caption() + u" "_s + Program::versionText());
    setCaption(Caption() + u"(ﾟДﾟ;)"_s);
    keepStartDocument(newDocWindow());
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
    PicLog->layOut(innerWidth(), innerHeight());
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
    PicLog->splitterPressed(y);
}

void frmMain::imgSplitter_MouseUp(int, int, Twips, Twips y)
{
    if (PicLog->splitterReleased(y))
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
    resize(std::max(smallestMappedSize.width(), outer - frame.width()), height());
    if (frame.isNull())
        m_pendingOuterSize = QSize(outer, frameGeometry().height());
}

void frmMain::setHeight(Twips height)
{
    const QSize frame = frameGeometry().size() - size();
    const int outer = std::min(height.toPixels(), virtualDesktopSize().height());
    resize(width(), std::max(smallestMappedSize.height(), outer - frame.height()));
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
        resize(inner.expandedTo(smallestMappedSize));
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
