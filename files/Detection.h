#pragma once

#include "files/ByteSource.h"
#include "files/FileFormat.h"

// The format of a file, told from its bytes.
namespace Detection {

FileFormat detect(const ByteSource& source);
// The format when the bytes are not to be read as UTF-8 (UTF-8 left too many bytes
// undecoded).
FileFormat detectBesidesUtf8(const ByteSource& source);

} // namespace Detection
