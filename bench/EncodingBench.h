#pragma once

#include "bench/Measurement.h"
#include "files/FileFormat.h"

// The same 50 MB of Japanese and English text with LF breaks in each encoding the editor
// reads: its open into a text box (detection included), beside the same text in Shift_JIS
// and beside iconv for that encoding; and, in UTF-16 and ISO-2022-JP, its save beside the
// same text's Shift_JIS save (the save rows of SaveBench.h measure UTF-8 and EUC-JP).
Measurement openEncodedAgainstShiftJis(Encoding encoding);
Measurement openEncodedAgainstIconv(Encoding encoding);
Measurement saveEncodedAgainstShiftJis(Encoding encoding);
template <Encoding encoding> Measurement openEncodedAgainstShiftJis()
{
    return openEncodedAgainstShiftJis(encoding);
}
template <Encoding encoding> Measurement openEncodedAgainstIconv()
{
    return openEncodedAgainstIconv(encoding);
}
template <Encoding encoding> Measurement saveEncodedAgainstShiftJis()
{
    return saveEncodedAgainstShiftJis(encoding);
}

// The read of the 50 MB Shift_JIS file with its format detected beside the same read told
// Shift_JIS.
Measurement readDetectedAgainstTold();
