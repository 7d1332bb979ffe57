#pragma once

#include "files/Codec.h"
#include "files/LineSink.h"

// Code page 932 (Shift_JIS as Windows converts it), by tables read from glibc's iconv
// "CP932", which converts every double-byte code as Windows does, plus the single bytes
// Windows maps and iconv rejects. A character that several codes decode to (the duplicated
// NEC and IBM codes) is written as the one code Windows writes for it, unless a mark keeps
// the code it was read from.
namespace ShiftJisCodec {

qsizetype decodeLines(QByteArrayView bytes, bool moreFollow, LineSink& sink);
qsizetype mostBytes(qsizetype characters);
Codec::RunEncoded encodeRun(std::span<const QStringView> chunks, std::span<const TextMark> marks,
                            LineBreak lineBreak, bool endsText, char* out);

} // namespace ShiftJisCodec
