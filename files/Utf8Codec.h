#pragma once

#include "files/Codec.h"
#include "files/LineSink.h"

// UTF-8 as the standard defines it: overlong forms, surrogates and code points above
// U+10FFFF are invalid, and each byte of an invalid sequence (its maximal subpart) becomes
// a marker of its own.
namespace Utf8Codec {

qsizetype decodeLines(QByteArrayView bytes, bool moreFollow, LineSink& sink);
qsizetype mostBytes(qsizetype characters);
Codec::RunEncoded encodeRun(std::span<const QStringView> chunks, std::span<const TextMark> marks,
                            LineBreak lineBreak, bool endsText, char* out);

} // namespace Utf8Codec
