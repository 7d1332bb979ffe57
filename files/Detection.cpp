#include "files/Detection.h"

// Until the detector lands: every file is Shift_JIS with CR LF breaks, as before.
namespace Detection {

FileFormat detect(const ByteSource&)
{
    return {Encoding::ShiftJis, false, LineBreak::CrLf};
}

FileFormat detectBesidesUtf8(const ByteSource&)
{
    return {Encoding::ShiftJis, false, LineBreak::CrLf};
}

} // namespace Detection
