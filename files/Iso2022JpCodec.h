#pragma once

#include "files/Codec.h"
#include "files/LineSink.h"

// ISO-2022-JP with the character sets of EUC-JP (EucJpTables): ASCII (ESC ( B), JIS X 0201
// Roman (ESC ( J) and katakana (ESC ( I), JIS X 0208 (ESC $ @, ESC $ B), JIS X 0212
// (ESC $ ( D). Each escape sequence read is kept as a mark (its index in the table) at the
// position of what follows it: a character, a line break or the end of the text; the
// encoder writes the marked escapes where they were and, elsewhere, the shortest escapes the
// text needs. Controls and line breaks read as themselves in every set, and the set stays
// across a break. A broken escape sequence reads as markers and what its bytes are, two
// escape sequences in a row as the markers of the first and the mark of the second, so that
// the bytes come back. The set in force between chunks is LineText::state.
namespace Iso2022JpCodec {

qsizetype decodeLines(QByteArrayView bytes, bool moreFollow, LineSink& sink);
qsizetype mostBytes(qsizetype characters);
// The run starts in the set *state holds and leaves there the set it ends in; the text's last
// run returns to ASCII at its end, as the marks say.
Codec::RunEncoded encodeRun(std::span<const QStringView> chunks, std::span<const TextMark> marks,
                            LineBreak lineBreak, bool endsText, Codec::RunState* state, char* out);

} // namespace Iso2022JpCodec
