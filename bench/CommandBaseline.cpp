#include "bench/CommandBaseline.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <limits>

std::optional<double> commandSeconds(const QString& program, const QStringList& arguments,
                                     int repetitions)
{
    const QString executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty())
        return std::nullopt;
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < repetitions; ++run) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        process.start(executable, arguments);
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            return std::nullopt;
        best = std::min(best, clock.nsecsElapsed() / 1e9);
    }
    return best;
}
