#pragma once

#include "bench/Measurement.h"

// Page moves and typing in the middle of the 50 MB Shift_JIS text of the file rows, against
// the same in a short text: 1,000 Page Down then 1,000 Page Up, the keys queued as a fast
// key repeat delivers them and painted when the event loop gets to it, a move on average;
// 1,000 keys typed, each with the repaint that follows it; and the heap the view holds after
// the page moves beyond what it held on its first screen.
Measurement pageMovesIn50MB();
Measurement keysIn50MB();
Measurement pageMovesHeapIn50MB();

// The child role that takes the steps.
int takePagesAndKeys(int argc, char* argv[]);
