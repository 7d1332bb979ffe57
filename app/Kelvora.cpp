#include "app/Kelvora.h"

#include "app/initFile.h"
#include "files/SaveCopies.h"
#include "platform/Desktop.h"
#include "platform/Program.h"
#include "windows/main/frmMain.h"
#include "windows/search/frmReplace.h"
#include "windows/splash/frmSplash.h"

#include <QFileInfo>

namespace Kelvora {

frmMain* mainForm = nullptr;
QString appDir;

void Main()
{
    frmSplash::instance()->showPainted();
    frmReplace::instance();
    setAppDir();
    mainForm = new frmMain();
    QObject::connect(mainForm, &frmMain::endRequested, &endProgram);
    frmReplace::instance()->parentForm = mainForm;
    loadSettings();
    SaveCopies::setSpareFolder(QFileInfo(iniFilePath()).absolutePath());
    frmSplash::instance()->hide();
    mainForm->show();
}

namespace {

void openFilesFrom(const QStringList& paths, qsizetype next)
{
    if (next >= paths.size())
        return;
    // The frame as the context: once it is gone, nothing more opens.
    QMetaObject::invokeMethod(
        mainForm,
        [paths, next] {
            mainForm->openOrCreateFile(paths.at(next));
            // The user sees only the files asked for, not the empty start-up document.
            if (next == 0)
                mainForm->closeUntouchedStartDocument();
            openFilesFrom(paths, next + 1);
        },
        Qt::QueuedConnection);
}

} // namespace

void openFiles(const QStringList& paths)
{
    openFilesFrom(paths, 0);
}

void setAppDir()
{
    appDir = Program::folder();
}

void endProgram()
{
    saveSettings();
    Desktop::current().endProcess();
}

} // namespace Kelvora
