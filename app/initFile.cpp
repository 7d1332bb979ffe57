#include "app/initFile.h"

#include "platform/Profile.h"
#include "platform/Program.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <unistd.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Whether the folder's permission bits let this user write it. Root's power to write
// everywhere does not count: a folder closed to writing is not a place for settings.
bool grantsWriting(const QFileInfo& folder)
{
    const QFile::Permissions permissions = folder.permissions();
    if (folder.ownerId() == ::geteuid())
        return permissions.testFlag(QFile::WriteOwner);
    const gid_t group = folder.groupId();
    bool member = group == ::getegid();
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(std::max(count, 0));
    if (count > 0 && ::getgroups(count, groups.data()) == count)
        member = member || std::find(groups.begin(), groups.end(), group) != groups.end();
    return permissions.testFlag(member ? QFile::WriteGroup : QFile::WriteOther);
}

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
    if (QFileInfo::exists(beside) || (grantsWriting(QFileInfo(folder)) && !isInstalledIn(folder)))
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
