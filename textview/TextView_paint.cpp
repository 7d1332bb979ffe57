// Painting the pieces on the screen, the selection and the blinking caret.
#include "textview/TextView.h"

#include <QFocusEvent>
#include <QPaintEvent>
#include <QPainter>

void TextView::paintEvent(QPaintEvent* event)
{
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
}

// Only the rows within area are drawn: a caret blink in a piece of many rows draws one.
void TextView::paintPiece(QPainter* painter, const ShownPiece& shown, const QRect& area,
                          std::optional<int> caretOffset) const
{
    const QTextLayout& layout = *shown.layout;
    const QPointF origin(contentX(), shown.top);
    layout.draw(painter, origin, selectionFormats(shown.line, shown.piece), area);

    // A selected line break shows as a selected space after the line's last character.
    const qsizetype end = m_buffer.lineEnd(shown.line);
    if (shown.piece.last && selectionStart() <= end && selectionEnd() > end) {
        const QTextLine last = layout.lineAt(layout.lineCount() - 1);
        const QRectF lineBreak(origin.x() + last.naturalTextWidth(), origin.y() + last.y(),
                               QFontMetricsF(font()).horizontalAdvance(u' '), last.height());
        painter->fillRect(lineBreak, palette().brush(QPalette::Highlight));
    }

    if (caretOffset && m_caretShown && m_preeditCursorShown && hasFocus())
        layout.drawCursor(painter, origin, *caretOffset);
}

QList<QTextLayout::FormatRange> TextView::selectionFormats(qsizetype line,
                                                           const LinePiece& piece) const
{
    const qsizetype lineStart = m_buffer.lineStart(line);
    const qsizetype from = std::max(selectionStart() - lineStart, piece.start);
    const qsizetype to = std::min(selectionEnd() - lineStart, piece.end);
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
    viewport()->update();
}

void TextView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_blinking.stop();
    viewport()->update();
}
