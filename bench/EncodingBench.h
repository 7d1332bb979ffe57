#pragma once

#include "bench/Measurement.h"
#include "files/FileFormat.h"

// The same 50 MB of Japanese and English text with LF breaks in each encoding the editor
// reads: its open into a text box (detection included) and its save, each beside the same
// text in Shift_JIS and beside iconv for that encoding.
Measurement openEncodedAgainstShiftJis(Encoding encoding);
Measurement openEncodedAgainstIconv(Encoding encoding);
Measurement saveEncodedAgainstShiftJis(Encoding encoding);
Measurement saveEncodedAgainstIconv(Encoding encoding);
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
template <Encoding encoding> Measurement saveEncodedAgainstIconv()
{
    return saveEncodedAgainstIconv(encoding);
}

// The read of the 50 MB Shift_JIS file with its format detected beside the same read told
// Shift_JIS.
Measurement readDetectedAgainstTold();
