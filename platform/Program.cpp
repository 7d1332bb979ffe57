/*
 * Combines compile-time version macros with an executable path that folder() and exeName() look up
 * afresh on each call, so an override takes effect at once.
 */
#include "platform/Program.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace Program {

namespace {

QString& overriddenPath()
{
    static QString path;
    return path;
}

QFileInfo executable()
{
    const QString& path = overriddenPath();
    return QFileInfo(path.isEmpty() ? QCoreApplication::applicationFilePath() : path);
}

} // namespace

int versionMajor()
{
    return KELVORA_VERSION_MAJOR;
}

int versionMinor()
{
    return KELVORA_VERSION_MINOR;
}

int versionRevision()
{
    return KELVORA_VERSION_PATCH;
}

QString versionText()
{
    return QStringLiteral("ver.%1.%2.%3")
        .arg(versionMajor())
        .arg(versionMinor())
        .arg(versionRevision());
}

QString folder()
{
    QString path = executable().absolutePath();
    // For an executable in the root folder the path is already "/", and appending unconditionally
    // would give "//".
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

QString exeName()
{
    // Drops only the last suffix: "app.v2.exe" gives "app.v2".
    return executable().completeBaseName();
}

void overrideExecutablePath(const QString& path)
{
    overriddenPath() = path;
}

} // namespace Program
