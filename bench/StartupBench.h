#pragma once

#include "bench/Measurement.h"

// From starting the process to the first painted main window, against the smallest Qt
// program with a main window.
Measurement startUpToFirstPaint();

// The child roles it starts: each prints the moment of its first paint and ends there.
int startEditor(int argc, char* argv[]);
int startBareWindow(int argc, char* argv[]);
