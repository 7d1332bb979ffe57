#pragma once

#include "bench/Measurement.h"

// The save at the floor of a durable write: the 50 MB and the 500 MB Shift_JIS text, a
// character typed, then saved (from the save's start to the rename, the folder synced), on
// 1 core, on 4 and on all of them (the program's threads, KELVORA_THREADS), each beside dd writing
// the same bytes into the same folder with conv=fsync, run by run; the memory the save adds to the
// process, against the file's size; and the same text saved in UTF-8 and in EUC-JP beside its
// Shift_JIS save, the UTF-8 save also beside dd of its own bytes, and dd of those bytes beside dd
// of the Shift_JIS ones: the floor that the longer UTF-8 file sets.
Measurement saveAgainstDd(int megabytes, int cores);
template <int megabytes, int cores> Measurement saveAgainstDd()
{
    return saveAgainstDd(megabytes, cores);
}
Measurement saveAddedMemory50MB();
Measurement saveInUtf8AgainstShiftJis50MB();
Measurement saveInEucJpAgainstShiftJis50MB();
Measurement utf8SaveAgainstDd50MB();
Measurement utf8DdAgainstShiftJisDd50MB();

// The child role that opens the file named by its argument, types a character, saves it
// beside and prints how much the save added to the peak resident memory.
int measureSaveAddedMemory(int argc, char* argv[]);
