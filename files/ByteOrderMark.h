#pragma once

#include "files/FileFormat.h"

#include <QByteArrayView>

namespace FileFormats {

// The byte order mark of an encoding, empty for the encodings that have none.
constexpr QByteArrayView byteOrderMarkOf(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return "\xEF\xBB\xBF";
    case Encoding::Utf16LE:
        return "\xFF\xFE";
    case Encoding::Utf16BE:
        return "\xFE\xFF";
    case Encoding::ShiftJis:
    case Encoding::EucJp:
    case Encoding::Iso2022Jp:
        break;
    }
    return {};
}

} // namespace FileFormats
