// The pieces of text a reader asks for around an offset: characters, words and sentences,
// found in a bounded stretch of the offset's line, and lines, cut into pieces of a bounded
// length, so that each answer costs the same in a text of any size.
#include "textview/LineBreaks.h"
#include "textview/LinePieces.h"
#include "textview/TextView.h"
#include "textview/TextViewAccessible.h"
#include "textview/WordBoundaries.h"

#include <QTextBoundaryFinder>

namespace {

// How far on each side of an offset its character, word or sentence is looked for: a
// longer sentence is told in pieces.
constexpr qsizetype searchReach = 500;

bool byLines(QAccessible::TextBoundaryType type)
{
    return type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary;
}

QTextBoundaryFinder::BoundaryType finderType(QAccessible::TextBoundaryType type)
{
    switch (type) {
    case QAccessible::SentenceBoundary:
        return QTextBoundaryFinder::Sentence;
    default:
        return QTextBoundaryFinder::Grapheme;
    }
}

} // namespace

// Offsets -2 and -1 stand for the caret and the end of the text, as in IAccessible2.
QString TextViewAccessible::spanText(int offset, QAccessible::TextBoundaryType type, Side side,
                                     int* startOffset, int* endOffset) const
{
    const qsizetype size = view()->buffer().size();
    const qsizetype position = offset == -2 ? view()->caret() : offset == -1 ? size : offset;
    if (position < 0 || position > size) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    const Span span = side == Side::Before  ? spanBefore(position, type)
                      : side == Side::After ? spanAfter(position, type)
                                            : spanAt(position, type);
    *startOffset = int(span.start);
    *endOffset = int(span.end);
    return view()->buffer().mid(span.start, span.end - span.start);
}

QString TextViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const
{
    return spanText(offset, boundaryType, Side::Before, startOffset, endOffset);
}

QString TextViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const
{
    return spanText(offset, boundaryType, Side::After, startOffset, endOffset);
}

QString TextViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const
{
    return spanText(offset, boundaryType, Side::At, startOffset, endOffset);
}

// The piece of text that holds position. Characters, words and sentences stop at a line
// break, itself one character; the end of the text holds none of them, but lies in the last
// line.
TextViewAccessible::Span TextViewAccessible::spanAt(qsizetype position,
                                                    QAccessible::TextBoundaryType type) const
{
    const TextBuffer& buffer = view()->buffer();
    if (type == QAccessible::NoBoundary)
        return {0, buffer.size()};
    if (byLines(type))
        return linePieceAt(position);
    if (position >= buffer.size())
        return {position, position};
    const qsizetype lineEnd = buffer.lineEnd(buffer.lineOf(position));
    if (position >= lineEnd)
        return {lineEnd, lineEnd + LineBreaks::crLf.size()};
    return segmentAt(position, type);
}

TextViewAccessible::Span TextViewAccessible::spanBefore(qsizetype position,
                                                        QAccessible::TextBoundaryType type) const
{
    const qsizetype start = spanAt(position, type).start;
    return start > 0 ? spanAt(start - 1, type) : Span();
}

// Lines are told without their break: the next one starts after it.
TextViewAccessible::Span TextViewAccessible::spanAfter(qsizetype position,
                                                       QAccessible::TextBoundaryType type) const
{
    const TextBuffer& buffer = view()->buffer();
    const qsizetype end = spanAt(position, type).end;
    if (end >= buffer.size())
        return {buffer.size(), buffer.size()};
    const bool atBreak = byLines(type) && buffer.at(end) == u'\r';
    return spanAt(atBreak ? end + LineBreaks::crLf.size() : end, type);
}

// The line of position without its break, or, in a long line, the piece of it that holds
// position: the pieces the view lays out on their own, which follow one another whichever
// offset asks and split no surrogate pair.
TextViewAccessible::Span TextViewAccessible::linePieceAt(qsizetype position) const
{
    const TextBuffer& buffer = view()->buffer();
    const qsizetype line = buffer.lineOf(position);
    const qsizetype start = buffer.lineStart(line);
    const qsizetype offset = std::min(position, buffer.lineEnd(line)) - start;
    const LinePiece piece = LinePiece::at(buffer, line, offset);
    return {start + piece.start, start + piece.end};
}

// The grapheme, word or sentence that holds position, which stands before the end of its
// line, as the boundary finder sees them in the stretch of the line around position.
TextViewAccessible::Span TextViewAccessible::segmentAt(qsizetype position,
                                                       QAccessible::TextBoundaryType type) const
{
    const TextBuffer& buffer = view()->buffer();
    const qsizetype line = buffer.lineOf(position);
    const qsizetype lineStart = buffer.lineStart(line);
    const qsizetype lineEnd = buffer.lineEnd(line);
    qsizetype from = std::max(lineStart, position - searchReach);
    if (from > lineStart && buffer.at(from).isLowSurrogate())
        --from;
    qsizetype to = std::min(lineEnd, position + searchReach);
    if (to < lineEnd && buffer.at(to).isLowSurrogate())
        ++to;

    const QString stretch = buffer.mid(from, to - from);
    const qsizetype offset = position - from;
    // A word is what a double click selects: in Japanese, a run of one kind of character.
    if (type == QAccessible::WordBoundary) {
        const auto [start, end] = WordBoundaries::wordAround(stretch, offset);
        return {from + start, from + end};
    }
    QTextBoundaryFinder finder(finderType(type), stretch);
    finder.setPosition(offset);
    const qsizetype start = finder.isAtBoundary() ? offset : finder.toPreviousBoundary();
    finder.setPosition(offset);
    const qsizetype end = finder.toNextBoundary();
    return {from + std::max<qsizetype>(start, 0), from + (end < 0 ? stretch.size() : end)};
}
