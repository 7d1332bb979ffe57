/*
 * Lets the benchmark program run parts of its work in child processes, which are the same
 * executable started with "--child", a role and the role's arguments. On the child's side the role
 * is looked up by name and run. On the parent's side one function starts a child, waits and
 * classifies how it ended, and the others turn the printed text into figures. The clock and memory
 * readings at the end look at the calling process only.
 */
#include "bench/ChildProcess.h"

#include "bench/Registry.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <chrono>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double defaultLimitSeconds = 120;

} // namespace

std::optional<int> runChildRole(int argc, char* argv[])
{
    if (argc < 3 || qstrcmp(argv[1], "--child") != 0)
        return std::nullopt;
    for (const ChildRole& role : childRoles()) {
        if (qstrcmp(argv[2], role.name) == 0)
            return role.run(argc, argv);
    }
    // An unknown role must fail here: returning nothing would make the child run as the benchmark
    // itself.
    return EXIT_FAILURE;
}

QStringList roleArguments()
{
    // Skips the program's name, "--child" and the role's name.
    return QCoreApplication::arguments().mid(3);
}

double childTimeLimitSeconds()
{
    bool ok = false;
    const double seconds = qEnvironmentVariable("KELVORA_BENCH_LIMIT").toDouble(&ok);
    // A limit that is unset, not a number, zero or negative falls back to the default.
    return ok && seconds > 0 ? seconds : defaultLimitSeconds;
}

ChildOutput childOutput(const QStringList& roleAndArguments)
{
    QProcess child;
    // The child's error output goes straight to the parent's, so it never mixes with the figures
    // read from standard output.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                QStringList{u"--child"_s} + roleAndArguments);
    if (!child.waitForFinished(int(std::lround(childTimeLimitSeconds() * 1000)))) {
        // The wait also fails when the child could not be started, and only a child still running
        // has exceeded the limit. The state has to be read before the kill changes it.
        const bool running = child.state() == QProcess::Running;
        child.kill();
        child.waitForFinished(-1);
        return {running ? ChildOutput::State::OverLimit : ChildOutput::State::Failed, {}};
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return {};
    return {ChildOutput::State::Finished,
            QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed()};
}

Runs childRuns(const QStringList& roleAndArguments)
{
    const ChildOutput output = childOutput(roleAndArguments);
    if (output.state == ChildOutput::State::OverLimit)
        return Runs::overLimit(childTimeLimitSeconds());
    return output.state == ChildOutput::State::Finished ? Runs::fromText(output.text) : Runs();
}

namespace {

// Runs the child repetitions times, each printing columns figures. With firstIsMoment, the
// first figure is the steady-clock moment the child's work was done, taken as the seconds
// since the child was started.
QList<Runs> columnRuns(const QStringList& roleAndArguments, int repetitions, int columns,
                       bool firstIsMoment)
{
    QList<QList<double>> figures(columns);
    for (int run = 0; run < repetitions; ++run) {
        const qint64 started = steadyNanoseconds();
        const ChildOutput output = childOutput(roleAndArguments);
        // Any run of spaces or line breaks separates two figures, so a child may print them on one
        // line or several.
        const QStringList printed = output.text.simplified().split(u' ');
        // One bad run ends the series and discards the figures of the earlier ones.
        if (output.state == ChildOutput::State::OverLimit)
            return QList<Runs>(columns, Runs::overLimit(childTimeLimitSeconds()));
        if (output.state == ChildOutput::State::Failed || printed.size() != columns)
            return QList<Runs>(columns);
        for (int column = 0; column < columns; ++column) {
            const bool moment = firstIsMoment && column == 0;
            // The difference is taken in whole nanoseconds before the division: started at
            // 5000000000 and done at 7500000000 gives 2.5 seconds.
            figures[column].append(moment ? double(printed[0].toLongLong() - started) / 1e9
                                          : printed[column].toDouble());
        }
    }
    QList<Runs> runs;
    for (const QList<double>& column : figures)
        runs.append(Runs(column));
    return runs;
}

} // namespace

QList<Runs> repeatedChildRuns(const QStringList& roleAndArguments, int repetitions, int columns)
{
    return columnRuns(roleAndArguments, repetitions, columns, false);
}

QList<Runs> timedChildRuns(const QStringList& roleAndArguments, int repetitions, int columns)
{
    return columnRuns(roleAndArguments, repetitions, columns, true);
}

qint64 steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

namespace {

// The figure of the key in /proc/self/status, given there in kB, as bytes.
qint64 statusBytes(const QByteArray& key)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray label = key + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        // A line such as "VmRSS:   2048 kB" leaves "2048" after the label, which gives 2097152
        // bytes.
        if (line.startsWith(label))
            return line.mid(label.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

} // namespace

qint64 peakResidentBytes()
{
    return statusBytes("VmHWM");
}

qint64 residentBytes()
{
    return statusBytes("VmRSS");
}
