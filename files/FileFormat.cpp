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

} // namespace FileFormats
