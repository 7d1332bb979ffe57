#pragma once

#include "files/FileFormat.h"
#include "files/ParallelCodec.h"

#include <QString>
#include <vector>

// Whole-file reading and writing of text in a file's format. Only regular files are read,
// so a FIFO or a device can never make the program hang. Writes replace the file's content
// and keep the file what it was (owner, group, mode, hard links: see WholeFile::replace);
// a failed write leaves the old file whole. Each failure sets *error to a message for the
// user that names the path and the reason in Japanese, a text or file too large for the
// memory included.
namespace TextFile {

// A file read for a text view: decoded on all the cores in pieces whose line breaks are
// CR LF, with its marks (OriginalForm), and the format it was read in.
using ReadText = ParallelCodec::DecodedLines;

// Reads the file in the format its bytes tell (Detection), from one read that found the
// file unchanged throughout. A file told UTF-8 that leaves many bytes undecoded is read
// again in the format told besides UTF-8.
bool read(const QString& path, ReadText* text, QString* error);
// The same in the encoding given, after its byte order mark where the file begins with one.
bool read(const QString& path, Encoding encoding, ReadText* text, QString* error);
// The messages for a file that could not be read or written: the path and the reason.
QString readFailure(const QString& path, const QString& reason);
QString writeFailure(const QString& path, const QString& reason);
// Writes the text, with its marks (at positions of the text), in the format.
bool write(const QString& path, const QString& text, const TextMarks& marks,
           const FileFormat& format, QString* error);

} // namespace TextFile
