// Where the lines and positions of the view stand on the screen, and its scrolling. Only
// the lines on the screen and the last screenful of the text are ever laid out.
#include "platform/textview/TextView.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <cmath>
#include <utility>

namespace {

// The space between the text and the viewport's left and right edges, so that a caret at
// the start of a line stays visible.
constexpr int margin = 4;

// The row of layout at height y, the first or the last row beyond them.
QTextLine rowAtHeight(const QTextLayout& layout, qreal y)
{
    for (int i = 0; i < layout.lineCount() - 1; ++i) {
        const QTextLine row = layout.lineAt(i);
        if (y < row.y() + row.height())
            return row;
    }
    return layout.lineAt(layout.lineCount() - 1);
}

} // namespace

void TextView::setWrapWidth(int pixels)
{
    m_wrapWidth = std::max(0, pixels);
    m_layouts.setWidth(textWidth());
    updateScrollBars();
    viewport()->update();
}

QRect TextView::cursorRect(qsizetype position) const
{
    const qsizetype line = m_buffer.lineOf(position);
    const std::optional<qreal> top = lineTop(line);
    return top ? caretRect(line, *top, layoutOffset(position)) : QRect();
}

void TextView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_layouts.setFont(font());
        updateScrollBars();
        viewport()->update();
    }
}

void TextView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_layouts.setWidth(textWidth());
    updateScrollBars();
}

void TextView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    if (std::exchange(m_revealCaretOnShow, false))
        ensureCaretVisible();
}

void TextView::scrollContentsBy(int, int dy)
{
    if (dy != 0)
        m_topOffset = 0; // the scroll bar moves by whole lines
    viewport()->update();
}

const QTextLayout& TextView::layoutOf(qsizetype line) const
{
    return m_layouts.layout(m_buffer, line);
}

qreal TextView::lineHeight(qsizetype line) const
{
    return LineLayouts::height(layoutOf(line));
}

qsizetype TextView::topLine() const
{
    return verticalScrollBar()->value();
}

qreal TextView::contentX() const
{
    return margin - horizontalScrollBar()->value();
}

qreal TextView::textWidth() const
{
    const int viewWidth = viewport()->width();
    const int width = m_wrapWidth > 0 ? std::min(m_wrapWidth, viewWidth) : viewWidth;
    return std::max(0, width - 2 * margin);
}

std::optional<qreal> TextView::lineTop(qsizetype line) const
{
    if (line < topLine())
        return std::nullopt;
    qreal y = -m_topOffset;
    for (qsizetype above = topLine(); above < line; ++above) {
        y += lineHeight(above);
        if (y >= viewport()->height())
            return std::nullopt;
    }
    return y;
}

qsizetype TextView::layoutOffset(qsizetype position) const
{
    const qsizetype line = m_buffer.lineOf(position);
    return m_layouts.layoutOffset(line, position - m_buffer.lineStart(line));
}

qsizetype TextView::caretLayoutOffset() const
{
    const qsizetype inPreedit = m_layouts.preedit().isActive() ? m_preeditCursor : 0;
    return layoutOffset(m_caret) + inPreedit;
}

QTextLine TextView::rowOf(qsizetype position) const
{
    return layoutOf(m_buffer.lineOf(position)).lineForTextPosition(int(layoutOffset(position)));
}

qsizetype TextView::positionAt(QPointF point, QTextLine::CursorPosition where) const
{
    const qsizetype lastLine = m_buffer.lineCount() - 1;
    qsizetype line = topLine();
    qreal top = -m_topOffset;
    for (; line < lastLine; ++line) {
        const qreal height = lineHeight(line);
        if (point.y() < top + height)
            break;
        top += height;
    }
    const QTextLine row = rowAtHeight(layoutOf(line), point.y() - top);
    const qsizetype offset = row.xToCursor(point.x() - contentX(), where);
    return m_buffer.lineStart(line) + m_layouts.textOffset(line, offset);
}

QRect TextView::caretRect(qsizetype line, qreal top, qsizetype layoutOffset) const
{
    const QTextLine row = layoutOf(line).lineForTextPosition(int(layoutOffset));
    const qreal x = contentX() + row.cursorToX(int(layoutOffset));
    return QRect(qRound(x), qRound(top + row.y()), 1, qRound(row.height()));
}

void TextView::updateScrollBars()
{
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, int(lastTopLine()));
    vertical->setPageStep(pageRows());
    QScrollBar* horizontal = horizontalScrollBar();
    const int overflow = int(std::ceil(widestVisibleRow())) + 2 * margin - viewport()->width();
    horizontal->setRange(0, std::max(0, overflow));
    horizontal->setPageStep(viewport()->width());
}

// The first line of the last screenful: the view scrolls no further than to show the last
// line at the bottom.
qsizetype TextView::lastTopLine() const
{
    qsizetype line = m_buffer.lineCount() - 1;
    qreal height = lineHeight(line);
    while (line > 0 && height + lineHeight(line - 1) <= viewport()->height())
        height += lineHeight(--line);
    return line;
}

qreal TextView::widestVisibleRow() const
{
    qreal widest = 0;
    qreal y = -m_topOffset;
    for (qsizetype line = topLine(); line < m_buffer.lineCount() && y < viewport()->height();
         ++line) {
        const QTextLayout& layout = layoutOf(line);
        for (int i = 0; i < layout.lineCount(); ++i)
            widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
        y += LineLayouts::height(layout);
    }
    return widest;
}

void TextView::scrollTo(qsizetype line, qreal offset)
{
    verticalScrollBar()->setValue(int(line));
    m_topOffset = offset;
    viewport()->update();
}

void TextView::scrollByRows(int rows)
{
    scrollTo(std::clamp<qsizetype>(topLine() + rows, 0, lastTopLine()), 0);
}

void TextView::ensureCaretVisible()
{
    // A hidden view has no screen to fill yet: it shows the caret once it is shown.
    if (!isVisible()) {
        m_revealCaretOnShow = true;
        return;
    }
    const qsizetype line = m_buffer.lineOf(m_caret);
    const QTextLine row = layoutOf(line).lineForTextPosition(int(caretLayoutOffset()));
    const qreal rowBottom = row.y() + row.height();
    const qreal height = viewport()->height();
    const std::optional<qreal> top = lineTop(line);
    if (line < topLine() || (line == topLine() && row.y() < m_topOffset)) {
        scrollTo(line, row.y());
    } else if (!top || *top + rowBottom > height) {
        // The caret's row goes to the bottom: the lines above it fill the screen.
        qsizetype first = line;
        qreal filled = rowBottom;
        while (first > 0 && filled + lineHeight(first - 1) <= height)
            filled += lineHeight(--first);
        scrollTo(first, first == line ? std::max<qreal>(0, rowBottom - height) : 0);
    }

    QScrollBar* horizontal = horizontalScrollBar();
    const qreal x = row.cursorToX(int(caretLayoutOffset())) + margin;
    if (x - horizontal->value() < margin)
        horizontal->setValue(int(x) - margin);
    else if (x - horizontal->value() > viewport()->width() - margin)
        horizontal->setValue(int(std::ceil(x)) - viewport()->width() + margin);
    forgetHiddenLayouts();
}

// Called after painting and after scrolling to the caret, where no layout is in use: a view
// that is not painted, or that jumps from place to place, would otherwise keep every line it
// ever laid out.
void TextView::forgetHiddenLayouts() const
{
    m_layouts.trim(topLine(), topLine() + pageRows());
}
