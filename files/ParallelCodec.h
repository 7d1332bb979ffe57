#pragma once

#include "files/ByteSource.h"
#include "files/Codec.h"
#include "files/FileFormat.h"
#include "files/Parallel.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The decoding (Codec) on all the cores: a file is cut just after line feeds into pieces, one
// per thread, each decoded on its own. In every encoding but ISO-2022-JP a line feed is never
// part of a longer code, on either side (in UTF-16 a line-feed unit, at an even offset), so a
// cut after one parts no character: the pieces come out exactly as the whole would, and put
// together they are what Codec gives for the whole file. ISO-2022-JP, whose escapes hold
// from one line to the next, is one piece. (The encoding on all the cores is
// EncodingPipeline's.)
namespace ParallelCodec {

// How a file is cut: into at most `pieces` pieces of at least minimumPiece bytes each, since a
// thread pays only for enough work.
struct Plan {
    qint64 pieces = Parallel::threadCount();
    qint64 minimumPiece = 1 << 20;
};

// A range [start, end) of bytes or characters.
struct Range {
    qint64 start = 0;
    qint64 end = 0;
};

// The pieces of the source in the encoding, in order, each but the last ending in a line
// feed; an empty source is one empty piece.
std::vector<Range> pieceRanges(const ByteSource& source, Encoding encoding, const Plan& plan);

// A decoded piece of a text view's text: its line breaks CR LF, where they end, and its
// marks (OriginalForm), at positions relative to the piece.
struct LinePiece {
    QString text;
    std::vector<qsizetype> breakEnds;
    TextMarks marks;
    std::array<qsizetype, 3> breakCounts{};
    qsizetype markerCount = 0;
};

struct DecodedLines {
    std::vector<LinePiece> pieces;
    // The format read in, with the line break most of the text's breaks are.
    FileFormat format;
};

// The source in the format decoded for a text view, piece by piece, on a thread each, after
// its byte order mark when the format has one; each piece ends in a line break but the
// last, so that put together they are the text decoded whole. The breaks of another kind
// than the predominant one are marked. Throws what reading the source throws, or
// std::bad_alloc.
DecodedLines decodeLinesInPieces(const ByteSource& source, FileFormat format,
                                 const Plan& plan = {});

} // namespace ParallelCodec
