#pragma once

#include "files/FileFormat.h"
#include "textview/TextMark.h"

#include <optional>

// What a file held at a position of its text that the file's format alone does not tell,
// kept as the value of a TextMark there, so that an untouched stretch is written back as it
// was read:
// - the kind of the line break that starts at the position (the CR of the text's CR LF),
//   where it differs from the format's lineBreak;
// - for ISO-2022-JP, the escape sequence that stood before the character at the position
//   (or at the end of the text), by its index in that codec's table;
// - for a character that several codes decode to (code page 932's NEC and IBM duplicates),
//   the code it was read from, when that is not the one encoding writes.
// A value of 0 holds nothing; a mark is kept only where its value is not 0.
namespace OriginalForm {

constexpr quint32 breakBits = 0x3;
constexpr quint32 escapeShift = 2;
constexpr quint32 escapeBits = 0xF << escapeShift;
constexpr quint32 codeShift = 8;

constexpr quint32 withBreak(quint32 value, LineBreak lineBreak)
{
    return (value & ~breakBits) | (quint32(lineBreak) + 1);
}
constexpr std::optional<LineBreak> breakOf(quint32 value)
{
    if ((value & breakBits) == 0)
        return std::nullopt;
    return LineBreak((value & breakBits) - 1);
}
constexpr quint32 withoutBreak(quint32 value)
{
    return value & ~breakBits;
}

// index 1..15; 0 is none.
constexpr quint32 withEscape(quint32 value, quint32 index)
{
    return (value & ~escapeBits) | (index << escapeShift);
}
constexpr quint32 escapeOf(quint32 value)
{
    return (value & escapeBits) >> escapeShift;
}

// The code as the codec writes it down (at most 24 bits); 0 is none.
constexpr quint32 withCode(quint32 value, quint32 code)
{
    return (value & ((1u << codeShift) - 1)) | (code << codeShift);
}
constexpr quint32 codeOf(quint32 value)
{
    return value >> codeShift;
}

} // namespace OriginalForm
