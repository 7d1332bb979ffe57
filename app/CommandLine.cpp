#include "app/CommandLine.h"

#include "app/HelpText.h"
#include "app/QtOptions.h"
#include "app/QtTranslation.h"
#include "platform/Program.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int usageError = 2;

QString versionText()
{
    return u"Kelvora %1.%2.%3\n"_s.arg(Program::versionMajor())
        .arg(Program::versionMinor())
        .arg(Program::versionRevision());
}

// A file:// address becomes its local path; anything else is a path, made absolute so that
// it can serve as a document's caption.
QString localPath(const QString& argument)
{
    if (argument.startsWith(u"file:"_s, Qt::CaseInsensitive)) {
        const QUrl url(argument);
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return QFileInfo(argument).absoluteFilePath();
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    // The texts of the options are helpText's: the parser's own does not count the columns
    // of Japanese characters.
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{u"h"_s, u"help"_s});
    const QCommandLineOption version(QStringList{u"v"_s, u"version"_s});
    parser.addOption(help);
    parser.addOption(version);

    // Help and version win over a fault elsewhere on the line.
    const bool understood = parser.parse(withoutQtOptions(arguments));
    CommandLine result;
    if (parser.isSet(help)) {
        result.exitStatus = 0;
        result.text = helpText(Program::exeName());
        return result;
    }
    if (parser.isSet(version)) {
        result.exitStatus = 0;
        result.text = versionText();
        return result;
    }
    if (!understood) {
        result.exitStatus = usageError;
        result.text = u"%1: %2\n"_s.arg(Program::exeName(), parser.errorText());
        return result;
    }
    for (const QString& argument : parser.positionalArguments())
        result.files.append(localPath(argument));
    return result;
}

void printCommandLineText(const CommandLine& commandLine)
{
    std::FILE* stream = commandLine.exitStatus == 0 ? stdout : stderr;
    std::fputs(commandLine.text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

CommandLine readCommandLine(int argc, char** argv)
{
    // An application object without a display, for the arguments and the translation of
    // the parser's messages.
    const QCoreApplication application(argc, argv);
    Kelvora::installQtTranslation();
    return parseCommandLine(QCoreApplication::arguments());
}
