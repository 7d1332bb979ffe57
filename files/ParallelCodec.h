#pragma once

#include "files/ByteSource.h"
#include "files/Codec.h"
#include "files/Parallel.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Code page 932 (Codec) on all the cores: a text is cut just after line feeds into pieces,
// one per thread, each decoded or encoded on its own. A line feed is never part of a
// double-byte code, on either side, so a cut after one parts no character, and the lone
// lead byte rule of the encoder never looks across it: the pieces come out exactly as the
// whole would, and put together they are what Codec gives for the whole text.
namespace ParallelCodec {

// How a text is cut: into at most `pieces` pieces of at least minimumPiece bytes (or
// characters) each, since a thread pays only for enough work.
struct Plan {
    qint64 pieces = Parallel::threadCount();
    qint64 minimumPiece = 1 << 20;
};

// A range [start, end) of bytes or characters.
struct Range {
    qint64 start = 0;
    qint64 end = 0;
};

// The pieces of the source, in order, each but the last ending in a line feed; an empty
// source is one empty piece.
std::vector<Range> pieceRanges(const ByteSource& source, const Plan& plan);
// A decoded piece of a text view's text: its line breaks CR LF, and where they end.
struct LinePiece {
    QString text;
    std::vector<qsizetype> breakEnds;
};

// Reads the range chunk by chunk and decodes it for a text view (Codec::decodeLines).
LinePiece decodeLinesOf(const ByteSource& source, Range range);

// The source decoded for a text view, piece by piece, on a thread each; each piece ends in
// a line break but the last, so that put together they are the text decoded whole. Throws
// what reading the source throws, or std::bad_alloc.
std::vector<LinePiece> decodeLinesInPieces(const ByteSource& source, const Plan& plan = {});

struct Encoded {
    // The bytes of the text in order.
    std::vector<QByteArray> pieces;
    // Index into the text of the first character that cannot be encoded, or -1.
    qsizetype failedAt = -1;
    bool ok() const { return failedAt < 0; }
};

// The text encoded as Codec::encode does, piece by piece, on a thread each.
Encoded encode(QStringView text, const Plan& plan = {});

} // namespace ParallelCodec
