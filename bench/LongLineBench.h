#pragma once

#include "bench/Measurement.h"

// Files of one long line of ASCII words (Shift_JIS and ASCII agree there), 20 MB and 50 MB,
// opened in the whole editor as a user starts it, up to the painted text, against
// iconv -f CP932 on the same file; and the peak memory of the 20 MB open.
Measurement openLongLine20MB();
Measurement openLongLine50MB();
Measurement openLongLinePeakMemory20MB();
