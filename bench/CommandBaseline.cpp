/*
 * Times an external command from its start to its exit, as a figure to compare with.
 */
#include "bench/CommandBaseline.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

Runs commandRuns(const QString& program, const QStringList& arguments, int repetitions)
{
    // Looked up once beforehand, so the search stays out of the timed span.
    const QString executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty())
        return {};
    QList<double> seconds;
    for (int run = 0; run < repetitions; ++run) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        process.start(executable, arguments);
        // This wait has no time limit, and one failed run discards the earlier times.
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            return {};
        seconds.append(clock.nsecsElapsed() / 1e9);
    }
    return Runs(seconds);
}
