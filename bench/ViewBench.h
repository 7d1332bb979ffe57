#pragma once

#include "bench/Measurement.h"

// Keys, selections and scrolling in huge texts, each step with the repaint of the view,
// against the same steps in a short text: a key at the end of a 20 MB line and in the
// middle of a 500 MB text, Ctrl+A with Ctrl+C in a line of a million characters, and Page
// Down and Ctrl+End in the 50 MB Shift_JIS text of the file rows.
Measurement keyAtEndOfLongLine();
Measurement keyInMiddleOfHugeText();
Measurement selectAllAndCopyLongLine();
Measurement pageDownsIn50MB();
Measurement jumpToEndIn50MB();
