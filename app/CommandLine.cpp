#include "app/CommandLine.h"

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
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Shift_JIS のテキストを編集するテキストエディタ。"_s);
    const QCommandLineOption help({u"h"_s, u"help"_s}, u"この説明を表示して終了する。"_s);
    const QCommandLineOption version({u"v"_s, u"version"_s}, u"バージョンを表示して終了する。"_s);
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(u"ファイル"_s,
                                 u"開くファイル: パスか file:// の URL。"
                                 u"一つずつ別のウィンドウで、この順に開く。"_s,
                                 u"[ファイル...]"_s);

    // Help and version win over a fault elsewhere on the line, such as an option of Qt's
    // own that only the application object knows.
    const bool understood = parser.parse(arguments);
    CommandLine result;
    if (parser.isSet(help)) {
        result.exitStatus = 0;
        result.text = parser.helpText();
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

std::optional<int> answerHelpAndVersion(int argc, char** argv)
{
    // An application object without a display, for the arguments and the translation.
    const QCoreApplication application(argc, argv);
    Kelvora::installQtTranslation();
    const CommandLine commandLine = parseCommandLine(QCoreApplication::arguments());
    if (commandLine.exitStatus != 0)
        return std::nullopt;
    printCommandLineText(commandLine);
    return 0;
}
