#include "platform/textview/LinePieces.h"

#include "platform/textview/TextBuffer.h"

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
    const auto cut = [&](qsizetype index) {
        if (index == 0)
            return qsizetype(0);
        return index == count ? length : cutNear(buffer, lineStart, index * pieceLength);
    };
    // A cut lies at or before its nominal place, so the piece is the nominal one or the next.
    qsizetype index = std::min(offset / pieceLength, count - 1);
    qsizetype start = cut(index);
    qsizetype end = cut(index + 1);
    if (offset >= end && index + 1 < count) {
        ++index;
        start = end;
        end = cut(index + 1);
    }
    return {index, start, end, index + 1 == count};
}
