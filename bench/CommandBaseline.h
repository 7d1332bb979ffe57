#pragma once

#include "bench/Runs.h"

#include <QStringList>

// The wall-clock times of several runs of a command, its output thrown away; no figures
// when the command is not installed or fails.
Runs commandRuns(const QString& program, const QStringList& arguments, int repetitions);
