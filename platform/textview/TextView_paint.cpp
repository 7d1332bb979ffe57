// Painting the lines on the screen, the selection and the blinking caret.
#include "platform/textview/TextView.h"

#include <QFocusEvent>
#include <QPaintEvent>
#include <QPainter>

// Paints by walking the lines from topLine() downwards and adding up their heights, starting at
// -m_topOffset because the top line may begin above the viewport. paintEvent hands each line that
// meets the dirty area to paintLine, which draws the text with the ranges from selectionFormats,
// then the selected break, then the caret. The focus handlers only start or stop the blinking and
// ask for a repaint.
void TextView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    qreal y = -m_topOffset;
    for (qsizetype line = topLine(); line < m_buffer.lineCount() && y <= area.bottom(); ++line) {
        const QTextLayout& layout = layoutOf(line);
        const qreal height = LineLayouts::height(layout);
        // A line wholly above the dirty area is still laid out, since its height places the lines
        // below it.
        if (y + height > area.top())
            paintLine(&painter, line, layout, QPointF(contentX(), y));
        y += height;
    }
    forgetHiddenLayouts();
}

void TextView::paintLine(QPainter* painter, qsizetype line, const QTextLayout& layout,
                         QPointF origin) const
{
    layout.draw(painter, origin, selectionFormats(line));

    // A selected line break shows as a selected space after the line's last character.
    const qsizetype end = m_buffer.lineEnd(line);
    // The selection has to go past the line's end: with "abc" at 0 to 3, selecting 1 to 4 adds the
    // space, selecting 1 to 3 does not.
    if (selectionStart() <= end && selectionEnd() > end) {
        const QTextLine last = layout.lineAt(layout.lineCount() - 1);
        const QRectF lineBreak(origin.x() + last.naturalTextWidth(), origin.y() + last.y(),
                               QFontMetricsF(font()).horizontalAdvance(u' '), last.height());
        painter->fillRect(lineBreak, palette().brush(QPalette::Highlight));
    }

    const bool caretHere = m_buffer.lineOf(m_caret) == line;
    if (caretHere && m_caretShown && m_preeditCursorShown && hasFocus())
        layout.drawCursor(painter, origin, int(caretLayoutOffset()));
}

QList<QTextLayout::FormatRange> TextView::selectionFormats(qsizetype line) const
{
    const qsizetype start = m_buffer.lineStart(line);
    const qsizetype from = std::max(selectionStart(), start) - start;
    const qsizetype to = std::min(selectionEnd(), m_buffer.lineEnd(line)) - start;
    // A line outside the selection ends here: selection 10 to 20 on a line from 0 to 5 gives from
    // 10 and to 5.
    if (from >= to)
        return {};
    QTextLayout::FormatRange selection;
    selection.start = int(m_layouts.layoutOffset(line, from));
    selection.length = int(m_layouts.layoutOffset(line, to) - selection.start);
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
    // The caret goes because paintLine asks hasFocus(), not because the timer stops, so the
    // repaint below is needed.
    m_blinking.stop();
    viewport()->update();
}
