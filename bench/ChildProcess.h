#pragma once

#include <QStringList>
#include <optional>

// Some figures need a process of their own (start-up from nothing, the peak memory of one
// task): the benchmark program then starts itself with "--child" and a role.

// Runs the role when the arguments ask for one and returns its exit code; nothing when
// this is the benchmark program itself.
std::optional<int> runChildRole(int argc, char* argv[]);

// The most memory the process has held resident so far (VmHWM), in bytes; -1 when unknown.
qint64 peakResidentBytes();

// Starts the benchmark program in a role and returns what it printed; nothing when it
// failed.
std::optional<QString> childOutput(const QStringList& roleAndArguments);
