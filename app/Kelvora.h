#pragma once

#include <QString>
#include <QStringList>

class frmMain;

// Start-up and shutdown of the program, and its settings.
namespace Kelvora {

// The one main window.
extern frmMain* mainForm;
// The folder of the program's executable, ending in exactly one separator.
extern QString appDir;

// Shows the splash, creates the windows that live for the whole run, applies the stored
// geometry and shows the main window. The event loop runs the program from then on.
void Main();
void setAppDir();
// Opens the files given on the command line, once the event loop runs: each in a new
// document window as File > Open opens it (a file that does not exist yet as an empty
// document under its name), in the order given, one per turn of the loop, so that the
// frame paints between them and a message about one file is answered before the next one
// opens. Once the first has opened, the start-up's document closes if it is untouched.
void openFiles(const QStringList& paths);
// Writes the settings and ends the process at once.
void endProgram();

void loadSettings();
void saveSettings();

} // namespace Kelvora
