#pragma once

#include "files/ParallelCodec.h"

#include <QString>
#include <vector>

// Whole-file reading and writing of code page 932 text. Only regular files are read, so
// a FIFO or a device can never make the program hang. Writes replace the file's content
// and keep the file what it was (owner, group, mode, hard links: see WholeFile::replace);
// a failed write leaves the old file whole. Each failure sets *error to a message for the
// user that names the path and the reason in Japanese, a text or file too large for the
// memory included.
namespace TextFile {

bool read(const QString& path, QString* text, QString* error);
// The same for a text view, decoded on all the cores in pieces whose line breaks are CR LF
// (ParallelCodec::decodeLinesInPieces), from one read that found the file unchanged
// throughout.
bool read(const QString& path, std::vector<ParallelCodec::LinePiece>* pieces, QString* error);
// The messages for a file that could not be read or written: the path and the reason.
QString readFailure(const QString& path, const QString& reason);
QString writeFailure(const QString& path, const QString& reason);
bool write(const QString& path, const QString& text, QString* error);

} // namespace TextFile
