#pragma once

#include "bench/Measurement.h"

// Shift_JIS files of 10 MB and 50 MB: decoding, opening into a text box up to the first
// paint, saving back after a typed character, searching for the last line, and the peak
// memory of the open, each against iconv (dd for the saves, Python for the search) on the
// same file in the same run.
Measurement decode50MB();
Measurement open10MB();
Measurement open50MB();
Measurement save10MB();
Measurement save50MB();
Measurement findLastLine50MB();
Measurement openPeakMemory50MB();

// The runs of opening the file into a text box of the benchmarks' size up to its first
// paint (one such open in seconds, and a few), and of saving it, as read, to target.
double boxOpenSeconds(const QString& path);
Runs boxOpenRuns(const QString& path);
Runs boxSaveRuns(const QString& path, const QString& target);

// The Shift_JIS test file of that many megabytes, written on the first call; the size of
// its text in UTF-16; and the runs of iconv -f CP932 decoding it, measured once for every
// row beside them.
QString shiftJisFile(qsizetype megabytes);
qint64 shiftJisFileUtf16Size(qsizetype megabytes);
const Runs& iconvDecodeRuns(qsizetype megabytes);

// The child role that opens the file named by its argument into a text box, paints it and
// prints the peak memory of the process.
int openFileInBox(int argc, char* argv[]);
