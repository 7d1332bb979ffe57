#pragma once

#include "bench/Measurement.h"

// What the huge pages that decoding asks for its fresh buffers give: the 50 MB Shift_JIS
// file read and decoded in as many pieces as threads, against the same with transparent
// huge pages switched off for the process.
Measurement decodeWithHugePages50MB(int threads);
template <int threads> Measurement decodeWithHugePages50MB()
{
    return decodeWithHugePages50MB(threads);
}
