#pragma once

#include "bench/Runs.h"

#include <QStringList>
#include <optional>

// Some figures need a process of their own (start-up from nothing, the peak memory of one
// task, work that may take minutes on a slow build): the benchmark program then starts
// itself with "--child" and a role. A child that runs past the time limit is killed, so
// that a run of the benchmark never hangs.

// What a child process does. Each role creates its own application object.
struct ChildRole {
    const char* name;
    int (*run)(int argc, char* argv[]);
};

// Runs the role when the arguments ask for one and returns its exit code; nothing when
// this is the benchmark program itself.
std::optional<int> runChildRole(int argc, char* argv[]);
// Inside a role, once its application object exists: the arguments after the role's name.
QStringList roleArguments();

// How a child ended, and what it printed when it finished.
struct ChildOutput {
    enum class State { Finished, OverLimit, Failed };
    State state = State::Failed;
    QString text;
};

// The time limit of one child process: KELVORA_BENCH_LIMIT seconds, 120 by default.
double childTimeLimitSeconds();
// Starts the benchmark program in a role and waits for it, at most the time limit.
ChildOutput childOutput(const QStringList& roleAndArguments);
// Starts a child that prints the figures of its runs, and takes them.
Runs childRuns(const QStringList& roleAndArguments);
// Starts a child several times, each printing columns figures of its own; returns one Runs
// per column. After a child that runs over the limit or fails, every column says so.
QList<Runs> repeatedChildRuns(const QStringList& roleAndArguments, int repetitions, int columns);
// Starts a child several times, each printing the steady-clock moment its work was done and
// then columns - 1 figures of its own (a peak memory). Returns one Runs per column: the
// seconds from each start to that moment, then the printed figures. After a child that
// runs over the limit or fails, every column says so.
QList<Runs> timedChildRuns(const QStringList& roleAndArguments, int repetitions, int columns);

// Steady-clock nanoseconds: the same clock in every process of the machine.
qint64 steadyNanoseconds();
// The peak resident memory of this process, and what of it is resident now; -1 when the
// system does not tell.
qint64 peakResidentBytes();
qint64 residentBytes();
