#include "textview/LinePieces.h"

#include "textview/TextBuffer.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// How far back from its nominal place a cut looks for a better one, and forward for the
// context that decides it. Less than pieceLength, so that cuts keep their order.
constexpr qsizetype reach = 256;

// Where the cut near nominal (0 < nominal, nominal + reach < the line's length) falls: at the
// last place before it where a row may break, else between two grapheme clusters, else at
// nominal unless that splits a surrogate pair.
qsizetype cutNear(const TextBuffer& buffer, qsizetype lineStart, qsizetype nominal)
{
    const qsizetype from = nominal - reach;
    const QString window = buffer.mid(lineStart + from, 2 * reach);
    const qsizetype offset = nominal - from;
    for (const auto type : {QTextBoundaryFinder::Line, QTextBoundaryFinder::Grapheme}) {
        QTextBoundaryFinder finder(type, window);
        finder.setPosition(offset);
        const qsizetype boundary = finder.isAtBoundary() ? offset : finder.toPreviousBoundary();
        // The window's own start is no boundary of the line.
        if (boundary > 0)
            return from + boundary;
    }
    const bool splitsPair =
        window.at(offset - 1).isHighSurrogate() && window.at(offset).isLowSurrogate();
    return splitsPair ? nominal - 1 : nominal;
}

} // namespace

LinePiece LinePiece::at(const TextBuffer& buffer, qsizetype line, qsizetype offset)
{
    const qsizetype lineStart = buffer.lineStart(line);
    const qsizetype length = buffer.lineEnd(line) - lineStart;
    const qsizetype count = std::max<qsizetype>(1, length / pieceLength);
    const auto cut = [&](qsizetype nth) {
        if (nth == 0)
            return qsizetype(0);
        return nth == count ? length : cutNear(buffer, lineStart, nth * pieceLength);
    };
    // A cut lies at or before its nominal place, so the piece is the nominal one or the next.
    LinePiece piece;
    piece.index = std::min(offset / pieceLength, count - 1);
    piece.start = cut(piece.index);
    piece.end = cut(piece.index + 1);
    if (offset >= piece.end && piece.index + 1 < count) {
        ++piece.index;
        piece.start = piece.end;
        piece.end = cut(piece.index + 1);
    }
    piece.last = piece.index + 1 == count;
    return piece;
}
