#pragma once

#include "bench/Measurement.h"

// Ctrl+A, then Ctrl+C or Ctrl+X, of the whole text of the 50 MB and the 500 MB Shift_JIS
// files, in a text box, each size in a child process of its own; against a memcpy of the
// same characters into new memory, in the same child.
Measurement copyAllOf50MB();
Measurement cutAllOf50MB();
Measurement copyAllOf500MB();
Measurement cutAllOf500MB();

// The child role that loads the file, takes the steps and prints the runs of both.
int takeCopySteps(int argc, char* argv[]);
