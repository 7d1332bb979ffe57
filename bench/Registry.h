#pragma once

#include "bench/Measurement.h"

#include <QList>

// Every measurement of the program, each run once, in table order.
QList<Measurement> runAllMeasurements();
