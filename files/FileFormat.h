#pragma once

#include <QString>
#include <QtGlobal>

// The encodings the editor reads and writes.
enum class Encoding : quint8 { ShiftJis, Utf8, Utf16LE, Utf16BE, EucJp, Iso2022Jp };

// The kinds of line break a file may hold. The text views hold every break as CR LF.
enum class LineBreak : quint8 { CrLf, Lf, Cr };

// What a file is beyond its characters: what its bytes are read in, and what a line break
// the user adds is written as. Where a file mixes its breaks, each break that differs from
// lineBreak is kept with the text itself (OriginalForm).
struct FileFormat {
    Encoding encoding = Encoding::ShiftJis;
    bool byteOrderMark = false;
    LineBreak lineBreak = LineBreak::CrLf;

    friend bool operator==(const FileFormat&, const FileFormat&) = default;
};

namespace FileFormats {

// The names shown to the user: "Shift_JIS", "UTF-8", "UTF-16LE"...
QString nameOf(Encoding encoding);
QString nameOf(LineBreak lineBreak);

} // namespace FileFormats
