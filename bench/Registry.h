#pragma once

#include "bench/Measurement.h"

#include <QList>
#include <span>

struct ChildRole;

// The measurements of the program, each run once, in table order. A non-empty topic runs
// only the measurements filed under it ("replace", "send", ...).
QList<Measurement> runMeasurements(const QString& topic);

// The roles a child process of the benchmark can take.
std::span<const ChildRole> childRoles();
