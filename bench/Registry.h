#pragma once

#include "bench/Measurement.h"

#include <QList>

// The measurements of the program, each run once, in table order. A non-empty topic runs
// only the measurements filed under it ("replace", "send", ...).
QList<Measurement> runMeasurements(const QString& topic);
