#pragma once

#include "bench/Measurement.h"

// 10,000 send-line commands into the buffer from a 100,000-line document, against the
// same commands from a 1,000-line document: the cost of one send must not grow with the
// size of the document.
Measurement sendLineFromLargeDocument();
