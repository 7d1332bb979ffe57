// The frame's commands that show the search dialog, the About box and the home page.
#include "platform/Desktop.h"
#include "platform/Twips.h"
#include "windows/main/SendURL.h"
#include "windows/main/frmMain.h"
#include "windows/search/frmReplace.h"
#include "windows/splash/frmSplash.h"

#include <QPushButton>
#include <QWindow>

namespace {

// Makes owner the window that window stays in front of, without making it window's parent:
// the splash is no child of the frame and lives on its own.
void setOwner(QWidget* window, QWidget* owner)
{
    window->winId();
    owner->winId();
    window->windowHandle()->setTransientParent(owner->windowHandle());
}

} // namespace

void frmMain::connectDialogCommands()
{
    connect(mnuEditSrchRep, &QAction::triggered, this, &frmMain::mnuEditSrchRep_Click);
    connect(mnuHelpTarnwick, &QAction::triggered, this, &frmMain::mnuHelpTarnwick_Click);
    connect(mnuHelpAbout, &QAction::triggered, this, &frmMain::mnuHelpAbout_Click);
}

void frmMain::mnuEditSrchRep_Click()
{
    if (!ActiveForm())
        return;
    frmReplace::instance()->showModeless(this);
}

void frmMain::mnuHelpTarnwick_Click()
{
    SendURL::openAddress(SendURL::homePageAddress);
}

void frmMain::mnuHelpAbout_Click()
{
    frmSplash* splash = frmSplash::instance();
    splash->cmdClose->setVisible(true);
    // Centred on the frame's outer rectangle, in twips and single precision, even where
    // that puts the box partly off the screen.
    const float top =
        (float(Height().value()) - float(TwipsGeometry::outerHeight(splash).value())) / 2 +
        float(Top().value());
    const float left =
        (float(Width().value()) - float(TwipsGeometry::outerWidth(splash).value())) / 2 +
        float(Left().value());
    splash->move(Twips(left).toPixels(), Twips(top).toPixels());
    setOwner(splash, this);
    Desktop::current().showModal(splash);
}
