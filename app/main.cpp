#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/Kelvora.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (const std::optional<int> status = answerHelpAndVersion(argc, argv))
        return *status;
    const std::unique_ptr<QApplication> application = Kelvora::createApplication(argc, argv);
    const CommandLine commandLine = parseCommandLine(QCoreApplication::arguments());
    if (commandLine.exitStatus) {
        printCommandLineText(commandLine);
        return *commandLine.exitStatus;
    }
    Kelvora::Main();
    Kelvora::openFiles(commandLine.files);
    return application->exec();
}
