#pragma once

#include <QString>

// The settings file: beside the executable, named after it with ".ini". The path is
// worked out afresh on every call.
QString iniFilePath();
int iniGetInt(const QString& section, const QString& key, int defaultValue);
bool iniPutStr(const QString& section, const QString& key, const QString& value);
