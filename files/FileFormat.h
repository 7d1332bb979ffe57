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
// What the status bar shows of a document: "UTF-8 LF", "UTF-8 BOM 付き CRLF", and
// "改行混在" for the line break of a text whose breaks are not all of one kind.
QString describe(const FileFormat& format, bool mixedBreaks);

// The format as one word and back, for a text that keeps it with its undo history; the
// word of a new document's format (Shift_JIS, CR LF) is 0.
quint32 toWord(const FileFormat& format);
FileFormat fromWord(quint32 word);

} // namespace FileFormats
