#include "windows/splash/frmSplash.h"

#include "platform/Program.h"
#include "platform/Twips.h"
#include "platform/WindowList.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor background(192, 192, 255);
constexpr int frameLinePixels = 5;
constexpr Twips designWidth = 4140_tw;
constexpr Twips designHeight = 2460_tw;
// The frame line shpWaku stands a little inside the window's edge.
constexpr Twips frameLineWidth = 4095_tw;
constexpr Twips frameLineHeight = 2415_tw;

// The splash asks for fonts of the Windows desktop; these are their free look-alikes.
void substituteSplashFonts()
{
    QFont::insertSubstitution(u"Bookman Old Style"_s, u"TeX Gyre Bonum"_s);
    QFont::insertSubstitution(u"Comic Sans MS"_s, u"Comic Neue"_s);
    QFont::insertSubstitution(u"Century Gothic"_s, u"URW Gothic"_s);
}

QPointer<frmSplash>& current()
{
    static QPointer<frmSplash> splash;
    return splash;
}

} // namespace

frmSplash* frmSplash::instance()
{
    if (!current())
        current() = new frmSplash();
    return current();
}

frmSplash::frmSplash() : QDialog(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setFixedSize(designWidth.toPixels(), designHeight.toPixels());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    setPalette(colours);
    setAutoFillBackground(true);

    substituteSplashFonts();
    lblTitle = addLabel(u"kelvora"_s, QFont(u"Bookman Old Style"_s, 36, QFont::Light, true));
    lblVer = addLabel(QString(), QFont(u"Comic Sans MS"_s, 18, QFont::Normal, false));
    lblCopy =
        addLabel(u"Copyright (C) Tarnwick"_s, QFont(u"Century Gothic"_s, 12, QFont::Normal, false));
    cmdClose = new QPushButton(u"X"_s, this);
    placeControls();
    cmdClose->setAutoDefault(false);
    cmdClose->hide();
    connect(cmdClose, &QPushButton::clicked, this, &frmSplash::cmdClose_Click);

    openWindows().open(this);
    Form_Load();
}

QLabel* frmSplash::addLabel(const QString& text, const QFont& font)
{
    auto* label = new QLabel(text, this);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    // A press on a label is the label's own; it must not reach the surface and hide the
    // window.
    label->setAttribute(Qt::WA_NoMousePropagation);
    return label;
}

void frmSplash::placeControls()
{
    const TwipsGeometry::Place places[] = {
        {lblTitle, 240_tw, 120_tw, 3615_tw, 855_tw},
        {lblVer, 960_tw, 960_tw, 2295_tw, 495_tw},
        {lblCopy, 480_tw, 1800_tw, 3135_tw, 375_tw},
        {cmdClose, 3840_tw, 0_tw, 255_tw, 255_tw},
    };
    for (const TwipsGeometry::Place& place : places)
        TwipsGeometry::move(place);
}

void frmSplash::showPainted()
{
    show();
    // Nothing else runs yet: wait, without taking user input, until the window has been
    // drawn on screen, so that it is visible while start-up goes on.
    QElapsedTimer waited;
    waited.start();
    while (!m_painted && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
}

void frmSplash::Form_Load()
{
    lblVer->setText(Program::versionText());
}

void frmSplash::Form_MouseDown()
{
    hide();
}

void frmSplash::Form_Click()
{
    hide();
}

void frmSplash::cmdClose_Click()
{
    hide();
}

void frmSplash::Form_LostFocus()
{
    if (isVisible())
        activateWindow();
}

void frmSplash::paintEvent(QPaintEvent*)
{
    // shpWaku: a 5-pixel line in the default line colour framing the window, no fill.
    QPainter painter(this);
    QPen line(palette().color(QPalette::WindowText));
    line.setWidth(frameLinePixels);
    line.setJoinStyle(Qt::MiterJoin);
    painter.setPen(line);
    const int inset = frameLinePixels / 2;
    const QRect frame(0, 0, frameLineWidth.toPixels(), frameLineHeight.toPixels());
    painter.drawRect(frame.adjusted(inset, inset, -inset - 1, -inset - 1));
    m_painted = true;
}

void frmSplash::mousePressEvent(QMouseEvent*)
{
    Form_MouseDown();
}

void frmSplash::mouseReleaseEvent(QMouseEvent*)
{
    Form_Click();
}

void frmSplash::keyPressEvent(QKeyEvent* event)
{
    // Only cmdClose and the mouse hide the window; Esc does not.
    if (event->key() == Qt::Key_Escape)
        return event->accept();
    QDialog::keyPressEvent(event);
}

void frmSplash::closeEvent(QCloseEvent* event)
{
    // Closed by the windowing system, the window is gone; instance() creates it afresh.
    // Not WA_DeleteOnClose: a modal run (QDialog::exec, the About box) deletes a window with
    // that attribute when the run ends, though the window was only hidden.
    QDialog::closeEvent(event);
    if (event->isAccepted())
        deleteLater();
}

bool frmSplash::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate) {
        // Another window of the program took the focus: take it back once the change is
        // over. Focus that leaves the program is left alone.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (QApplication::activeWindow())
                    Form_LostFocus();
            },
            Qt::QueuedConnection);
    }
    return QDialog::event(event);
}
