#pragma once

#include "bench/Measurement.h"

#include <QString>

// Replace All from the search dialog on a 50 MB Shift_JIS document, end to end: from the
// button's click to the repainted box, in a process of its own, so that its peak memory is
// that of the open and the command alone.
Measurement replaceAllFromDialog50MB();
Measurement replaceAllFromDialogPeakMemory50MB();

// The child process's part: opens the file its argument names into a box, clicks Replace All in the
// dialog, and prints the seconds the command took and the peak memory of the process.
int replaceAllFromDialogInChild(int argc, char* argv[]);
