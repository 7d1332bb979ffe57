#pragma once

#include "files/Codec.h"

#include <QString>
#include <array>

// What the tests of the file layer share: every encoding, and the marker of an undecoded
// byte.
namespace Encodings {

constexpr std::array<Encoding, 6> all{Encoding::ShiftJis, Encoding::Utf8,  Encoding::Utf16LE,
                                      Encoding::Utf16BE,  Encoding::EucJp, Encoding::Iso2022Jp};

// The marker of a byte that does not decode.
inline QString marker(int byte)
{
    return QString(QChar(char16_t(Codec::markerBase + byte)));
}

} // namespace Encodings
