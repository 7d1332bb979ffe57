#pragma once

#include <QString>

// The settings file, named after the executable with ".ini". It lies beside the executable
// when that folder already holds it, or when the user may write the folder and the program
// is not installed there (the portable case); otherwise in the user's configuration folder
// (QStandardPaths::AppConfigLocation), so that an installed editor keeps its settings per
// user. The path is worked out afresh on every call.
QString iniFilePath();
int iniGetInt(const QString& section, const QString& key, int defaultValue);
bool iniPutStr(const QString& section, const QString& key, const QString& value);
