#pragma once

#include "files/Codec.h"
#include "files/LineSink.h"

// UTF-16 in either byte order. A lone surrogate unit is invalid and becomes the markers of
// its two bytes, as does an odd final byte.
namespace Utf16Codec {

enum class ByteOrder : bool { LittleEndian, BigEndian };

qsizetype decodeLines(ByteOrder order, QByteArrayView bytes, bool moreFollow, LineSink& sink);
qsizetype mostBytes(qsizetype characters);
Codec::RunEncoded encodeRun(ByteOrder order, std::span<const QStringView> chunks,
                            std::span<const TextMark> marks, LineBreak lineBreak, bool endsText,
                            char* out);

} // namespace Utf16Codec
