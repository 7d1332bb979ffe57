/*
 * Decides from the environment and the arguments which platform plugins Qt should try, then builds
 * the application object. The choice reaches Qt through an environment variable, set before the
 * constructor runs and removed right after it. The translation goes in last, because its
 * translators take the application object as their parent.
 */
#include "app/Application.h"

#include "app/QtTranslation.h"

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

namespace Kelvora {

namespace {

const char* const platformVariable = "QT_QPA_PLATFORM";

bool platformChosen(const QProcessEnvironment& environment, const QStringList& arguments)
{
    // Qt takes its own options with one dash or two.
    return !environment.value(QString::fromLatin1(platformVariable)).isEmpty() ||
           arguments.contains(u"-platform"_s) || arguments.contains(u"--platform"_s);
}

bool waylandSession(const QProcessEnvironment& environment)
{
    return !environment.value(u"WAYLAND_DISPLAY"_s).isEmpty() ||
           environment.value(u"XDG_SESSION_TYPE"_s) == u"wayland"_s;
}

QStringList argumentList(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace

QByteArray preferredPlatform(const QProcessEnvironment& environment, const QStringList& arguments)
{
    if (platformChosen(environment, arguments) || !waylandSession(environment) ||
        environment.value(u"DISPLAY"_s).isEmpty())
        return {};
    return "xcb;wayland"_ba;
}

std::unique_ptr<QApplication> createApplication(int& argc, char** argv)
{
    // The arguments are copied first because QApplication removes the options it recognises from
    // argc and argv.
    const QByteArray platform =
        preferredPlatform(QProcessEnvironment::systemEnvironment(), argumentList(argc, argv));
    if (!platform.isEmpty())
        qputenv(platformVariable, platform);
    auto application = std::make_unique<QApplication>(argc, argv);
    // A non-empty choice means the variable was unset or empty before, so removing it loses no
    // value of the user's.
    if (!platform.isEmpty())
        qunsetenv(platformVariable);
    installQtTranslation();
    return application;
}

} // namespace Kelvora
