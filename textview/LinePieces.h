#pragma once

#include <QtGlobal>

class TextBuffer;

// A stretch of a line that is laid out on its own: [start, end) in offsets from the line's
// start. A line shorter than twice pieceLength is one piece; a longer one is cut near every
// multiple of pieceLength, at a place where a row may break (else between two characters as
// the user sees them, else anywhere but inside a surrogate pair). A cut depends only on the
// characters around it, so the piece that holds any offset is found without reading the rest
// of the line, and a line of any length costs only the pieces that are shown.
struct LinePiece {
    static constexpr qsizetype pieceLength = 2048;

    qsizetype index = 0;
    qsizetype start = 0;
    qsizetype end = 0;
    bool last = true; // the line's last piece, which holds its end as well

    bool holds(qsizetype offset) const
    {
        return start <= offset && (offset < end || (last && offset == end));
    }

    // The piece of line that holds offset, 0 <= offset <= the line's length.
    static LinePiece at(const TextBuffer& buffer, qsizetype line, qsizetype offset);
};
