#pragma once

#include "bench/Measurement.h"

#include <QList>

// Prints the measurements as one aligned text table on standard output.
void printTable(const QList<Measurement>& measurements);
