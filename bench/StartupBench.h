#pragma once

#include "bench/Measurement.h"

// From starting the process to the first painted main window, against the smallest Qt
// program with a main window.
Measurement startUpToFirstPaint();
