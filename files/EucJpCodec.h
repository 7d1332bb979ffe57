#pragma once

#include "files/Codec.h"
#include "files/LineSink.h"

// EUC-JP as glibc's iconv "EUC-JP" converts it (EucJpTables). A character that several
// codes decode to is written as the one iconv writes, unless a mark keeps the code it was
// read from.
namespace EucJpCodec {

qsizetype decodeLines(QByteArrayView bytes, bool moreFollow, LineSink& sink);
qsizetype mostBytes(qsizetype characters);
Codec::RunEncoded encodeRun(std::span<const QStringView> chunks, std::span<const TextMark> marks,
                            LineBreak lineBreak, bool endsText, char* out);

} // namespace EucJpCodec
