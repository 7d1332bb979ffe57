// The File menu's commands.
#include "windows/main/frmMain.h"

void frmMain::connectFileCommands()
{
    connect(mnuFileNew, &QAction::triggered, this, &frmMain::mnuFileNew_Click);
    connect(mnuFileQuit, &QAction::triggered, this, &frmMain::mnuFileQuit_Click);
}

void frmMain::mnuFileNew_Click()
{
    newDocWindow();
}

void frmMain::mnuFileQuit_Click()
{
    EndMe();
}
