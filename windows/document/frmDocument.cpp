#include "windows/document/frmDocument.h"

#include "platform/PictureBox.h"
#include "platform/RichTextBox.h"
#include "platform/Twips.h"
#include "windows/document/DocumentHost.h"

#include <QCloseEvent>

using namespace Qt::Literals::StringLiterals;

frmDocument::frmDocument()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"frmDocument"_s);
    m_surface = new PictureBox(this);
    m_surface->resize(Twips::toPixels(4680), Twips::toPixels(3195));
    m_surface->installEventFilter(this);
    setWidget(m_surface);
    rtfText = new RichTextBox(m_surface);
    rtfText->Move(0, 0, 4215, 2775);
}

void frmDocument::Form_Resize()
{
    const double width = Twips::width(m_surface);
    const double height = Twips::height(m_surface);
    rtfText->Move(50, 50, width - 100, height - 100);
    rtfText->setRightMargin(rtfText->Width() - 200);
}

void frmDocument::closeEvent(QCloseEvent* event)
{
    if (parentFrm)
        parentFrm->closedDocWindow();
    QMdiSubWindow::closeEvent(event);
}

bool frmDocument::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_surface && event->type() == QEvent::Resize)
        Form_Resize();
    return QMdiSubWindow::eventFilter(watched, event);
}
