#pragma once

#include "bench/Measurement.h"

// Opening the 50 MB and a 500 MB Shift_JIS file on 1, 2, 4 and all the cores (threads 0),
// the program's threads chosen through KELVORA_THREADS: a table of time against cores, each
// row beside iconv on the same file. The opens run in the whole editor,
// from its start to the painted text, less the same for a file of one word, so that the
// row shows the open and not the start of the program.
Measurement openOnCores(int megabytes, int threads);
template <int megabytes, int threads> Measurement openOnCores()
{
    return openOnCores(megabytes, threads);
}

// The peak memory of opening the 50 MB file in a text box, less 40 MiB for the program,
// against the UTF-16 size of its text.
Measurement openPeakMemoryAgainstText50MB();
