#pragma once

#include <QString>

// INI file access with the semantics the settings file relies on: section and key names
// match without regard to letter case, the first of two sections or keys of the same
// name wins, blanks (space and tab) around names, "=" and values do not count, every line
// the call does not own is kept byte for byte, and writes replace the file atomically. The
// file is in code page 932; lines end in LF or CR LF, and lines this code writes end in
// CR LF.

// The value of key in section, read as the integer that an optional "-" and the decimal
// digits at its start form (clamped to the 32-bit range); defaultValue when the file, the
// section or the key is missing. Only a regular file is read: a folder or device in its
// place, or a file that cannot be read, yields defaultValue as well.
int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue,
                         const QString& path);

// Writes key=value into section, creating the file, the section (at the end of the file)
// and the key (at the end of its section) as needed. An existing key keeps the spelling it
// has in the file; writing its current value again leaves the file untouched. Returns false
// when nothing could be written: an empty name, a name or value holding CR or LF, a name
// that would not read back as itself (a section holding "]", a key holding "=" or starting
// with "[" or ";"), a character the code page cannot hold, or a file that cannot be read or
// written.
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& path);
