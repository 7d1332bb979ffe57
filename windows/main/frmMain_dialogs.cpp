// The frame's commands that show the search dialog, the About box and the home page.
#include "windows/main/frmMain.h"

void frmMain::connectDialogCommands()
{
}

void frmMain::mnuEditSrchRep_Click()
{
}

void frmMain::mnuHelpTarnwick_Click()
{
}

void frmMain::mnuHelpAbout_Click()
{
}
