#pragma once

#include "files/Codec.h"
#include "files/LineSink.h"

// UTF-8 as the standard defines it: overlong forms, surrogates and code points above
// U+10FFFF are invalid, and each byte of an invalid sequence (its maximal subpart) becomes
// a marker of its own.
namespace Utf8Codec {

qsizetype decodeLines(QByteArrayView bytes, bool moreFollow, LineSink& sink);
Codec::Encoded encode(QStringView text, std::span<const TextMark> marks, LineBreak lineBreak);

} // namespace Utf8Codec
