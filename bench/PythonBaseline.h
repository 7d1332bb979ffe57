#pragma once

#include "bench/Runs.h"

#include <QStringList>

// Runs a Python snippet that times its own runs of some work and prints their seconds on
// one line, separated by spaces. No figures when python3 is not installed or the snippet
// fails.
Runs pythonRuns(const QString& snippet, const QStringList& arguments);
