#pragma once

#include "bench/Measurement.h"

#include <QList>

// The benchmark as a gate (bench/run.sh --check): names on standard error each row that
// misses its goal and each that could not be measured, a row whose side failed or whose
// baseline's tool is missing, since neither shows the goal met. Returns the exit status:
// 0 when every row met its goal, 1 otherwise, as when there was no row.
int checkGoals(const QList<Measurement>& measurements);
