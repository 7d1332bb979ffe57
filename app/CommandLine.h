#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The program's command line: the files to open, given as paths or file:// addresses (as a
// file manager's "Open with" hands them over), and the options --help and --version.
struct CommandLine {
    // The files as absolute local paths, in the order given.
    QStringList files;
    // Set when the program is to print `text` and end with this status without showing a
    // window: 0 for --help and --version (printed on standard output), 2 for a command line
    // it does not understand (printed on standard error).
    std::optional<int> exitStatus;
    QString text;
};

// Reads the arguments as QCoreApplication::arguments() gives them: the program's name
// first. Qt's own options (-platform, -style...) are passed over, left to the application
// object. Relative paths are taken from the current folder.
CommandLine parseCommandLine(const QStringList& arguments);

// Reads the process's command line before the program connects to a display, so that
// --help, --version and a command line it does not understand answer on a console
// without one.
CommandLine readCommandLine(int argc, char** argv);

// Prints the text of a command line that ends the program, on the stream its status
// calls for.
void printCommandLineText(const CommandLine& commandLine);
