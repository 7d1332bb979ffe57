#include "app/Kelvora.h"

#include "platform/Desktop.h"
#include "platform/Program.h"
#include "windows/main/frmMain.h"
#include "windows/search/frmReplace.h"
#include "windows/splash/frmSplash.h"

using namespace Qt::Literals::StringLiterals;

namespace Kelvora {

frmMain* mainForm = nullptr;
QString appDir;
qint16 fixedFormCount = 3;

void Main()
{
    frmSplash::instance()->showPainted();
    frmReplace::instance();
    setAppDir();
    mainForm = new frmMain();
    frmReplace::instance()->parentForm = mainForm;
    loadSettings();
    frmSplash::instance()->hide();
    mainForm->show();
}

void setAppDir()
{
    fixedFormCount = 3;
    appDir = Program::folder();
    if (!appDir.endsWith(u'/'))
        appDir += u'/';
}

void endProgram()
{
    saveSettings();
    Desktop::current().endProcess();
}

} // namespace Kelvora
