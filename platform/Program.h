#pragma once

#include <QString>

// Run-time facts about the program: its version numbers and where its executable is.
namespace Program {

int versionMajor();
int versionMinor();
int versionRevision();
// The version as the windows show it: "ver." and the three numbers joined by ".".
QString versionText();

// The folder of the executable, ending in exactly one separator.
QString folder();
// The executable's file name without its extension.
QString exeName();

// Makes folder() and exeName() describe another executable path (tests use a file in a
// temporary folder); an empty path restores the real one.
void overrideExecutablePath(const QString& path);

} // namespace Program
