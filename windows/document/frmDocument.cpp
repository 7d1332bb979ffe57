/*
 * Turns the events of a document window into layout, menu commands and calls to the frame. The
 * text box lies on a picture surface; the event filter passes the surface's resizes and the box's
 * keys to the handlers here, and signals bring the rest. The caption doubles as the record of the
 * file's path, which textFile reads back. parentFrm is null until opening ends, so the handlers
 * that use it test it first.
 */
#include "windows/document/frmDocument.h"

#include "platform/Desktop.h"
#include "platform/InputState.h"
#include "platform/PictureBox.h"
#include "platform/RichTextBox.h"
#include "platform/Twips.h"
#include "platform/WindowList.h"
#include "windows/main/frmMain.h"
#include "windows/search/frmReplace.h"

#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMimeData>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int ctrlAlt = InputState::ctrlKey | InputState::altKey;
constexpr Twips designInnerWidth = 4680_tw;
constexpr Twips designInnerHeight = 3195_tw;
} // namespace

frmDocument::frmDocument()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"frmDocument"_s);
    // One icon for all documents: each window loading its own would hold its own pixmap.
    static const QIcon icon(u":/icons/document.png"_s);
    setWindowIcon(icon);
    m_surface = new PictureBox(this);
    m_surface->resize(designInnerWidth.toPixels(), designInnerHeight.toPixels());
    m_surface->installEventFilter(this);
    setWidget(m_surface);
    rtfText = new RichTextBox(m_surface);
    rtfText->Move(0_tw, 0_tw, 4215_tw, 2775_tw);
    // Key preview: the window sees every key before its box does.
    rtfText->installEventFilter(this);

    connect(this, &QMdiSubWindow::aboutToActivate, this, &frmDocument::Form_Activate);
    connect(m_surface, &PictureBox::DblClick, this, &frmDocument::Form_DblClick);
    connect(rtfText, &RichTextBox::MouseDown, this, &frmDocument::rtfText_MouseDown);
    connect(rtfText, &RichTextBox::OLEDragDrop, this, &frmDocument::rtfText_OLEDragDrop);
}

QSize frmDocument::designSize() const
{
    const QSize inner(designInnerWidth.toPixels(), designInnerHeight.toPixels());
    return inner.grownBy(contentsMargins());
}

void frmDocument::SetFocus()
{
    // Activation comes first because it can move the focus itself; the box then takes it.
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    if (rtfText->isVisible())
        rtfText->setFocus();
    else
        setFocus();
}

QString frmDocument::textFile() const
{
    const QString caption = windowTitle();
    // The caption of several dropped files, "Document - MultiFiles", also begins this way, so such
    // a window has no file of its own.
    if (caption.startsWith(u"Document"_s) || (m_picture && m_picture->path == caption))
        return {};
    return caption;
}

void frmDocument::setPicture(const Picture& picture)
{
    m_picture = picture;
    m_surface->setPicture(picture.pixmap);
}

void frmDocument::Form_Activate()
{
    frmReplace::instance()->TextBox = rtfText;
}

void frmDocument::Form_DblClick()
{
    rtfText->setVisible(!rtfText->Visible());
}

void frmDocument::Form_KeyDown(int keyCode, int shift)
{
    // The whole value must match, so a further modifier bit beside Ctrl and Alt leaves the key
    // without a command.
    if (shift != ctrlAlt || !parentFrm)
        return;
    if (keyCode == Qt::Key_C)
        parentFrm->p_mnuEditSendLine();
    else if (keyCode == Qt::Key_V)
        parentFrm->p_mnuEditSendBuff();
}

void frmDocument::Form_Resize()
{
    const Twips width = TwipsGeometry::width(m_surface);
    const Twips height = TwipsGeometry::height(m_surface);
    // A surface 4680 twips wide gives a box of about 4580, with its right margin at about 4380.
    // The 50 twips left on each side keep a rim of surface that can still be double-clicked to
    // hide the box.
    rtfText->Move(50_tw, 50_tw, width - 100_tw, height - 100_tw);
    rtfText->setRightMargin(rtfText->Width() - 200_tw);
}

void frmDocument::Form_Unload()
{
    if (parentFrm)
        parentFrm->closedDocWindow();
}

void frmDocument::rtfText_MouseDown(int button, int, Twips x, Twips y)
{
    if (button == InputState::rightButton && parentFrm)
        Desktop::current().popupMenu(parentFrm->mnuEdit, rtfText->ScreenPoint(x, y));
}

void frmDocument::closeEvent(QCloseEvent* event)
{
    // The frame is told while this window is still in the open window list; it is removed only at
    // the end.
    Form_Unload();
    QMdiSubWindow::closeEvent(event);
    // Closed, the window leaves the list at once, though it is destroyed only later.
    openWindows().close(this);
}

bool frmDocument::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_surface && event->type() == QEvent::Resize) {
        // The surface already has its new size when this event arrives, so Form_Resize can measure
        // it.
        Form_Resize();
    } else if (watched == rtfText && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        Form_KeyDown(key->key(), InputState::shiftValue(key->modifiers()));
    }
    // Nothing is swallowed: the box receives the key as usual.
    return QMdiSubWindow::eventFilter(watched, event);
}
