#pragma once

#include <QString>

// INI file access with the semantics the settings file relies on: section and key names
// match without regard to letter case, the first of two sections or keys of the same
// name wins, blanks around names, "=" and values do not count, every line the call does
// not own is kept byte for byte, and writes replace the file atomically. The file is in
// code page 932.

// The value of key in section, read as the integer that an optional "-" and the decimal
// digits at its start form (clamped to the 32-bit range); defaultValue when the file, the
// section or the key is missing.
int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue,
                         const QString& path);

// Writes key=value into section, creating the file, the section (at the end of the file)
// and the key (at the end of its section) as needed. Returns false when nothing could be
// written: a name or value holding CR or LF, a character the code page cannot hold, or a
// file that cannot be written.
bool WritePrivateProfileString(const QString& section, const QString& key,
                               const QString& value, const QString& path);
