#include "tests/support/StartedProgram.h"

#include "app/Kelvora.h"
#include "platform/Program.h"
#include "windows/main/frmMain.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

StartedProgram::StartedProgram(const QByteArray& settings)
{
    Program::overrideExecutablePath(m_folder.filePath(u"kelvora"_s));
    if (!settings.isNull()) {
        QFile file(settingsPath());
        if (file.open(QIODevice::WriteOnly))
            file.write(settings);
    }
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
    return m_folder.filePath(u"kelvora.ini"_s);
}

QByteArray StartedProgram::settingsFile() const
{
    QFile file(settingsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
