/*
 * Runs a snippet in a python3 process, reads its output through Runs::fromText and turns each
 * failure on the way into empty runs.
 */
#include "bench/PythonBaseline.h"

#include <QProcess>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

Runs pythonRuns(const QString& snippet, const QStringList& arguments)
{
    const QString python = QStandardPaths::findExecutable(u"python3"_s);
    if (python.isEmpty())
        return {};
    QProcess process;
    // Python's error messages stay visible and out of the figures.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(python, QStringList{u"-c"_s, snippet} + arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return Runs::fromText(QString::fromLocal8Bit(process.readAllStandardOutput()));
}
