#include "app/initFile.h"

#include "platform/Profile.h"
#include "platform/Program.h"

using namespace Qt::Literals::StringLiterals;

QString iniFilePath()
{
    QString folder = Program::folder();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + Program::exeName() + u".ini"_s;
}

int iniGetInt(const QString& section, const QString& key, int defaultValue)
{
    return GetPrivateProfileInt(section, key, defaultValue, iniFilePath());
}

bool iniPutStr(const QString& section, const QString& key, const QString& value)
{
    return WritePrivateProfileString(section, key, value, iniFilePath());
}
