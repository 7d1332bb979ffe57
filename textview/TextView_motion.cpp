// Where the caret keys take the caret: by characters, words, rows and pages, to the ends of
// a row and of the text.
#include "textview/TextView.h"
#include "textview/WordBoundaries.h"

#include <QFontMetrics>

void TextView::moveCaret(Motion motion, bool select)
{
    const bool byPage = motion == Motion::PreviousPage || motion == Motion::NextPage;
    const bool vertical = byPage || motion == Motion::PreviousRow || motion == Motion::NextRow;
    if (!vertical) {
        m_stickyX.reset();
    } else if (!m_stickyX) {
        const Spot caret = spotOf(m_caret);
        m_stickyX = textLineOf(rowOf(caret)).cursorToX(caret.offset);
    }

    qsizetype to = target(motion);
    // Without Shift, Left and Right first end a selection at its start or its end.
    if (!select && m_anchor != m_caret && motion == Motion::PreviousCharacter)
        to = selectionStart();
    else if (!select && m_anchor != m_caret && motion == Motion::NextCharacter)
        to = selectionEnd();

    m_buffer.endEditGroup();
    // The page keys scroll the text with the caret, which keeps its place on the screen;
    // whether it is wholly shown there is settled before the page is painted.
    if (byPage) {
        scrollByRows(motion == Motion::NextPage ? pageRows() : -pageRows());
        revealCaretBeforePaint();
    }
    placeCaret(select ? m_anchor : to, to);
    if (byPage)
        forgetHiddenLayouts();
    else
        ensureCaretVisible();
}

qsizetype TextView::target(Motion motion) const
{
    switch (motion) {
    case Motion::PreviousCharacter:
        return previousCharacter(m_caret);
    case Motion::NextCharacter:
        return nextCharacter(m_caret);
    case Motion::PreviousWord:
        return previousWord(m_caret);
    case Motion::NextWord:
        return nextWord(m_caret);
    case Motion::PreviousRow:
        return rowsAway(m_caret, -1, m_stickyX.value_or(0));
    case Motion::NextRow:
        return rowsAway(m_caret, 1, m_stickyX.value_or(0));
    case Motion::PreviousPage:
        return rowsAway(m_caret, -pageRows(), m_stickyX.value_or(0));
    case Motion::NextPage:
        return rowsAway(m_caret, pageRows(), m_stickyX.value_or(0));
    case Motion::RowStart:
        return rowStartAt(m_caret);
    case Motion::RowEnd:
        return rowEnd(m_caret);
    case Motion::TextStart:
        return 0;
    case Motion::TextEnd:
        return m_buffer.size();
    }
    return m_caret;
}

// The position at x in the row that is rows rows (negative: above) away from position's
// row, or in the first or the last row of the text when there are fewer.
qsizetype TextView::rowsAway(qsizetype from, int rows, qreal x) const
{
    Row row = rowOf(spotOf(from));
    for (; rows < 0; ++rows) {
        const std::optional<Row> previous = previousRow(row);
        if (!previous)
            break;
        row = *previous;
    }
    for (; rows > 0; --rows) {
        const std::optional<Row> next = nextRow(row);
        if (!next)
            break;
        row = *next;
    }
    return positionIn(row.line, row.piece, textLineOf(row).xToCursor(x));
}

qsizetype TextView::rowEnd(qsizetype position) const
{
    const Spot spot = spotOf(position);
    const QTextLayout& layout = layoutOf(spot.line, spot.piece);
    const QTextLine row = layout.lineForTextPosition(spot.offset);
    int end = row.textStart() + row.textLength();
    // A row that wraps at a space ends before it, so that the caret stays on the row.
    const bool wraps = row.lineNumber() + 1 < layout.lineCount() || !spot.piece.last;
    if (wraps && end > row.textStart() && layout.text().at(end - 1).isSpace())
        --end;
    return positionIn(spot.line, spot.piece, end);
}

qsizetype TextView::nextCharacter(qsizetype position) const
{
    return step(position, true, QTextLayout::SkipCharacters);
}

qsizetype TextView::previousCharacter(qsizetype position) const
{
    return step(position, false, QTextLayout::SkipCharacters);
}

qsizetype TextView::nextWord(qsizetype position) const
{
    return step(position, true, QTextLayout::SkipWords);
}

qsizetype TextView::previousWord(qsizetype position) const
{
    return step(position, false, QTextLayout::SkipWords);
}

// The next or previous caret position, past a line break as one character. Within a line
// the layout knows them: it keeps a character and its combining marks together. Back from
// the start of a piece, the piece before it knows.
qsizetype TextView::step(qsizetype position, bool forward, QTextLayout::CursorMode mode) const
{
    const qsizetype line = m_buffer.lineOf(position);
    const qsizetype start = m_buffer.lineStart(line);
    if (forward && position >= m_buffer.lineEnd(line))
        return line + 1 < m_buffer.lineCount() ? m_buffer.lineStart(line + 1) : position;
    if (!forward && position <= start)
        return line > 0 ? m_buffer.lineEnd(line - 1) : position;
    const qsizetype offset = position - start;
    const LinePiece piece = LinePiece::at(m_buffer, line, forward ? offset : offset - 1);
    const QTextLayout& layout = layoutOf(line, piece);
    const int from = int(m_layouts.layoutOffset(line, piece, offset));
    const int to =
        forward ? layout.nextCursorPosition(from, mode) : layout.previousCursorPosition(from, mode);
    return positionIn(line, piece, to);
}

// Backspace takes back one code point, not a whole character with its marks, so that a
// wrong mark can be replaced alone.
qsizetype TextView::previousCodePoint(qsizetype position) const
{
    if (position == 0)
        return 0;
    const bool pair = position >= 2 &&
                      ((m_buffer.at(position - 2) == u'\r' && m_buffer.at(position - 1) == u'\n') ||
                       (m_buffer.at(position - 2).isHighSurrogate() &&
                        m_buffer.at(position - 1).isLowSurrogate()));
    return pair ? position - 2 : position - 1;
}

// The word around position, read from a window of its line: a line may be many megabytes
// long, and a word longer than the window ends at the window's edge.
std::pair<qsizetype, qsizetype> TextView::wordAt(qsizetype position) const
{
    constexpr qsizetype reach = 512;
    const qsizetype line = m_buffer.lineOf(position);
    const qsizetype from = std::max(m_buffer.lineStart(line), position - reach);
    const qsizetype to = std::min(m_buffer.lineEnd(line), position + reach);
    const QString window = m_buffer.mid(from, to - from);
    if (window.isEmpty())
        return {position, position};
    const auto [wordFrom, wordTo] = WordBoundaries::wordAround(window, position - from);
    return {from + wordFrom, from + wordTo};
}

int TextView::pageRows() const
{
    return std::max(1, viewport()->height() / QFontMetrics(font()).lineSpacing());
}
