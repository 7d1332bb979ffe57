/*
 * Places the program's executable path, starts it and takes it down again. Both constructors fix
 * m_executable first, because start() hands it to Program before Kelvora::Main() runs. The main
 * form and the path override are global, so two instances must not be alive together.
 */
#include "tests/support/StartedProgram.h"

#include "app/Kelvora.h"
#include "platform/Program.h"
#include "tests/support/FileBytes.h"
#include "windows/main/frmMain.h"

using namespace Qt::Literals::StringLiterals;

StartedProgram::StartedProgram(const QByteArray& settings)
    : m_executable(m_folder.filePath(u"kelvora"_s))
{
    // An empty array that is not null still counts as content and is written.
    if (!settings.isNull())
        FileBytes::write(settingsPath(), settings);
    start();
}

StartedProgram::StartedProgram(const QString& executable) : m_executable(executable)
{
    start();
}

void StartedProgram::start()
{
    Program::overrideExecutablePath(m_executable);
    Kelvora::Main();
}

StartedProgram::~StartedProgram()
{
    delete Kelvora::mainForm;
    Kelvora::mainForm = nullptr;
    Program::overrideExecutablePath(QString());
}

frmMain* StartedProgram::main() const
{
    return Kelvora::mainForm;
}

QString StartedProgram::settingsPath() const
{
    return m_executable + u".ini"_s;
}

QByteArray StartedProgram::settingsFile() const
{
    return FileBytes::read(settingsPath());
}
