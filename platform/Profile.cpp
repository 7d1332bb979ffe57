#include "platform/Profile.h"

int GetPrivateProfileInt(const QString&, const QString&, int defaultValue, const QString&)
{
    return defaultValue;
}

bool WritePrivateProfileString(const QString&, const QString&, const QString&,
                               const QString&)
{
    return false;
}
