#pragma once

#include "files/ByteSource.h"
#include "files/FileFormat.h"

// The format of a file told from its bytes: a byte order mark, ISO-2022-JP's escapes,
// UTF-16 by its NUL bytes, UTF-8 that reads as text, EUC-JP against Shift_JIS by which
// reads as Japanese text, and Shift_JIS wherever there is a doubt.
namespace Detection {

// The format of the bytes of a file: its encoding and byte order mark, and as lineBreak the
// kind of the first line break in what was read (CR LF when none was seen and the encoding is
// Shift_JIS, LF when none was seen otherwise). Reads only what it needs: the first bytes, and
// for a long source a few samples spread over it (a few hundred kilobytes at most), so it
// never costs a visible part of an open. Throws what reading the source throws.
FileFormat detect(const ByteSource& source);

// The same, judging on the whole source and never answering UTF-8: for a source that
// detect() took for UTF-8 and that then did not decode as UTF-8.
FileFormat detectBesidesUtf8(const ByteSource& source);

} // namespace Detection
