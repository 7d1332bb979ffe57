#pragma once

#include "files/FileFormat.h"
#include "files/ParallelCodec.h"
#include "files/WholeFile.h"

#include <QString>
#include <vector>

class TextBuffer;

// Whole-file reading and writing of text in a file's format. Only regular files are read or
// written, so a FIFO or a device can never make the program hang. Writes replace the file's
// content and keep the file what it was (owner, group, mode, attributes, hard links, links:
// see WholeFile::replace); a failed write leaves the old file whole. Each failure sets
// *error to a message for the user that names the path and the reason in Japanese, a text
// or file too large for the memory included.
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
// Writes a text view's text, with its marks, in the format: encoded from its blocks on all
// the cores as it is written (EncodingPipeline), so that a save adds a few runs of the text
// to the memory, never a copy of it. A character the format cannot hold refuses the save,
// naming the character and its line, and nothing is written.
bool write(const QString& path, const TextBuffer& text, const FileFormat& format, QString* error,
           WholeFile::Temporary temporary = WholeFile::Temporary::Unnamed);
// What the user is told on opening the file when saves cut off while writing it in place left
// copies of its old content (SaveCopies): the message naming them; empty when there are none.
QString interruptedSaveNotice(const QString& path);

} // namespace TextFile
