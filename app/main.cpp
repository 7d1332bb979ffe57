#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/Kelvora.h"
#include "files/Parallel.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    Parallel::shareOneMemoryArena();
    const CommandLine commandLine = readCommandLine(argc, argv);
    if (commandLine.exitStatus) {
        printCommandLineText(commandLine);
        return *commandLine.exitStatus;
    }
    std::unique_ptr<QApplication> application = Kelvora::createApplication(argc, argv);
    Kelvora::Main();
    Kelvora::openFiles(commandLine.files);
    // From here the program ends inside a handler, by destroying the application
    // (Desktop::endProcess), and never returns from the event loop.
    return application.release()->exec();
}
