#pragma once

#include "bench/Measurement.h"

// Telling the format of the 50 MB Shift_JIS file (Detection::detect on the open file) against
// reading and decoding the same file in pieces on all the cores, as an open does.
Measurement detectFormat50MB();
