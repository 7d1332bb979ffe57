/*
 * Names file formats for display and packs a format into one word and back.
 */
#include "files/FileFormat.h"

using namespace Qt::Literals::StringLiterals;

namespace FileFormats {

QString nameOf(Encoding encoding)
{
    switch (encoding) {
    case Encoding::ShiftJis:
        return u"Shift_JIS"_s;
    case Encoding::Utf8:
        return u"UTF-8"_s;
    case Encoding::Utf16LE:
        return u"UTF-16LE"_s;
    case Encoding::Utf16BE:
        return u"UTF-16BE"_s;
    case Encoding::EucJp:
        return u"EUC-JP"_s;
    case Encoding::Iso2022Jp:
        return u"ISO-2022-JP"_s;
    }
    Q_UNREACHABLE();
    return {};
}

QString nameOf(LineBreak lineBreak)
{
    switch (lineBreak) {
    case LineBreak::CrLf:
        return u"CRLF"_s;
    case LineBreak::Lf:
        return u"LF"_s;
    case LineBreak::Cr:
        return u"CR"_s;
    }
    Q_UNREACHABLE();
    return {};
}

QString describe(const FileFormat& format, bool mixedBreaks)
{
    QString text = nameOf(format.encoding);
    if (format.byteOrderMark)
        text += u" BOM 付き"_s;
    text += u' ';
    // Mixed breaks hide the format's own kind: UTF-8 with LF and no mark gives "UTF-8 改行混在".
    text += mixedBreaks ? u"改行混在"_s : nameOf(format.lineBreak);
    return text;
}

// Bits 0-3 the encoding, bits 4-5 the line break, bit 6 the byte order mark.
quint32 toWord(const FileFormat& format)
{
    // UTF-8 (1) with LF (1) and a byte order mark gives 1 + 16 + 64 = 0x51. The enumerators' order
    // fixes these values.
    return quint32(format.encoding) | quint32(format.lineBreak) << 4 |
           quint32(format.byteOrderMark) << 6;
}

// Expects a word made by toWord: nothing is range-checked, and nameOf has no answer for a value
// outside the enumerators.
FileFormat fromWord(quint32 word)
{
    return {Encoding(word & 0xF), (word >> 6 & 1) != 0, LineBreak(word >> 4 & 0x3)};
}

} // namespace FileFormats
