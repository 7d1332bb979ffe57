// Painting the pieces on the screen, the selection and the blinking caret.
#include "textview/TextView.h"

#include <QFocusEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <utility>

// Paints the pieces on the screen with their selection and caret, and schedules repaints of as
// little of the viewport as a caret move or an edit allows. Painting clears m_wholeViewUpdated and
// updateWholeView sets it, so that narrower requests are dropped while a full repaint is pending.
// paintPiece records where it drew the caret, and updateCaretMove uses that to erase it. For an
// edit, editedRows must run once the buffer has changed but while the old layout is still held;
// updateEditedRows then compares heights with the new layout.
void TextView::paintEvent(QPaintEvent* event)
{
    // Cleared before any other work, so that a request made from here on is not taken as covered
    // by this paint.
    m_wholeViewUpdated = false;
    revealPendingCaret();
    QPainter painter(viewport());
    const QRect area = event->rect();
    const Spot caret = caretSpot();
    forEachShownPiece([&](const ShownPiece& shown) {
        if (shown.top > area.bottom())
            return false;
        if (shown.top + LineLayouts::height(*shown.layout) > area.top()) {
            const bool caretHere =
                caret.line == shown.line && caret.piece.index == shown.piece.index;
            paintPiece(&painter, shown, area,
                       caretHere ? std::optional(caret.offset) : std::nullopt);
        }
        return true;
    });
    forgetHiddenLayouts();
    // The exchange makes one request give one call, and the queued connection runs it from the
    // event loop, after this paint event has returned.
    if (std::exchange(m_settleScrollRangeAfterPaint, false))
        QMetaObject::invokeMethod(this, &TextView::settleScrollRange, Qt::QueuedConnection);
}

// Only the rows within area are drawn: a caret blink in a piece of many rows draws one.
void TextView::paintPiece(QPainter* painter, const ShownPiece& shown, const QRect& area,
                          std::optional<int> caretOffset) const
{
    const QTextLayout& layout = *shown.layout;
    const QPointF origin(contentX(), shown.top);
    // The selection is passed as extra formats for this drawing alone, so changing it needs no new
    // layout.
    layout.draw(painter, origin, selectionFormats(shown.line, shown.piece), area);

    // A selected line break shows as a selected space after the line's last character.
    const qsizetype end = m_buffer.lineEnd(shown.line);
    // With a line from 10 to 13, a selection of 11 to 14 takes in the break, but 11 to 13 does
    // not.
    if (shown.piece.last && selectionStart() <= end && selectionEnd() > end) {
        const QTextLine last = layout.lineAt(layout.lineCount() - 1);
        const QRectF lineBreak(origin.x() + last.naturalTextWidth(), origin.y() + last.y(),
                               QFontMetricsF(font()).horizontalAdvance(u' '), last.height());
        painter->fillRect(lineBreak, palette().brush(QPalette::Highlight));
    }

    if (caretOffset && m_caretShown && m_preeditCursorShown && hasFocus()) {
        layout.drawCursor(painter, origin, *caretOffset);
        m_paintedCaret = caretRect(layout, shown.top, *caretOffset);
    }
}

// Clips the selection to the piece in offsets from the line's start, then converts both ends to
// layout offsets. With a line at 100, a piece from 0 to 50 and a selection of 120 to 180, the
// clipped range is 20 to 50.
QList<QTextLayout::FormatRange> TextView::selectionFormats(qsizetype line,
                                                           const LinePiece& piece) const
{
    const qsizetype lineStart = m_buffer.lineStart(line);
    const qsizetype from = std::max(selectionStart() - lineStart, piece.start);
    const qsizetype to = std::min(selectionEnd() - lineStart, piece.end);
    // True for an empty selection and for one wholly outside the piece.
    if (from >= to)
        return {};
    QTextLayout::FormatRange selection;
    selection.start = int(m_layouts.layoutOffset(line, piece, from));
    selection.length = int(m_layouts.layoutOffset(line, piece, to) - selection.start);
    selection.format.setBackground(palette().brush(QPalette::Highlight));
    selection.format.setForeground(palette().brush(QPalette::HighlightedText));
    return {selection};
}

void TextView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    restartBlinking();
    updateWholeView();
}

void TextView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_blinking.stop();
    // Erases the caret, which paintPiece draws only with focus.
    updateWholeView();
}

void TextView::updateWholeView()
{
    m_wholeViewUpdated = true;
    viewport()->update();
}

void TextView::updateCaretMove(bool wholeView)
{
    if (wholeView) {
        updateWholeView();
    } else if (!m_wholeViewUpdated) {
        // The old place and the new one are both repainted, each two pixels wider on either side.
        viewport()->update(m_paintedCaret.adjusted(-2, 0, 2, 0));
        viewport()->update(cursorRect(m_caret).adjusted(-2, 0, 2, 0));
    }
}

std::optional<TextView::EditedRows> TextView::editedRows(const TextChange& change) const
{
    const Spot spot = spotOf(change.position);
    // In a line of several pieces the cut before the edit may move as well (LinePiece).
    const LinePiece first = spot.piece.index == 0
                                ? spot.piece
                                : LinePiece::at(m_buffer, spot.line, spot.piece.start - 1);
    if (m_buffer.lineStart(spot.line) + first.start < m_top)
        return EditedRows{};
    const std::optional<qreal> top = pieceTop(spot.line, first);
    if (!top)
        return std::nullopt;
    EditedRows rows{*top, std::nullopt};
    const bool inOneShortLine = spot.piece.index == 0 && spot.piece.last &&
                                change.linesBefore == change.linesAfter &&
                                m_buffer.lineOf(change.position + change.added) == spot.line;
    // The old layout shows the whole line when it holds all of the line's old characters.
    const QTextLayout* old = m_layouts.laidOut(spot.line, spot.piece);
    // The piece's end already counts the edit: after typing one character into ten, 11 - 1 + 0
    // gives 10.
    const qsizetype oldLength = spot.piece.end - change.added + change.removed;
    if (inOneShortLine && old && old->text().size() == oldLength && !m_layouts.preedit().isActive())
        rows.lineHeight = LineLayouts::height(*old);
    return rows;
}

void TextView::updateEditedRows(const std::optional<EditedRows>& rows, const TextChange& change)
{
    if (!rows || m_wholeViewUpdated)
        return;
    const int top = int(std::floor(rows->top));
    int bottom = viewport()->height();
    if (rows->lineHeight) {
        const Spot spot = spotOf(change.position);
        const qreal height = LineLayouts::height(layoutOf(spot.line, spot.piece));
        // With an unchanged height the rows below have not moved. A top of 40.5 and a height of 20
        // repaint from 40 to 61, rounded outwards.
        if (height == *rows->lineHeight)
            bottom = int(std::ceil(rows->top + height));
    }
    viewport()->update(QRect(0, top, viewport()->width(), bottom - top));
}
