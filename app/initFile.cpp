#include "app/initFile.h"

#include "platform/FolderAccess.h"
#include "platform/Profile.h"
#include "platform/Program.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace {

// An installation (cmake --install or the package) puts the program's desktop entry
// beside the prefix's bin folder; a portable copy has none.
bool isInstalledIn(const QString& folder)
{
    return QFileInfo::exists(
        QDir(folder).filePath(u"../share/applications/%1.desktop"_s.arg(Program::exeName())));
}

} // namespace

QString iniFilePath()
{
    const QString folder = Program::folder();
    const QString name = Program::exeName() + u".ini"_s;
    const QString beside = folder + name;
    if (QFileInfo::exists(beside) || (canWriteIn(folder) && !isInstalledIn(folder)))
        return beside;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(name);
}

int iniGetInt(const QString& section, const QString& key, int defaultValue)
{
    return GetPrivateProfileInt(section, key, defaultValue, iniFilePath());
}

bool iniPutStr(const QString& section, const QString& key, const QString& value)
{
    return WritePrivateProfileString(section, key, value, iniFilePath());
}
