// Where the pieces, rows and positions of the view stand on the screen, and its scrolling.
// Only the pieces on the screen and the last screenful of the text are ever laid out.
#include "textview/TextView.h"

#include <QApplication>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>
#include <climits>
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

void TextView::scrollToTop(qsizetype position)
{
    setTop(m_buffer.caretPosition(position));
}

void TextView::setWrapWidth(int pixels)
{
    m_wrapWidth = std::max(0, pixels);
    m_layouts.setWidth(textWidth());
    m_lastTop.reset();
    setTop(m_top);
    updateScrollBars();
    updateWholeView();
}

QRect TextView::cursorRect(qsizetype position) const
{
    const Spot spot = spotOf(position);
    const std::optional<qreal> top = pieceTop(spot.line, spot.piece);
    return top ? caretRect(layoutOf(spot.line, spot.piece), *top, spot.offset) : QRect();
}

qsizetype TextView::positionAt(QPointF point, QTextLine::CursorPosition where) const
{
    ShownPiece hit;
    forEachShownPiece([&](const ShownPiece& shown) {
        hit = shown;
        return point.y() >= shown.top + LineLayouts::height(*shown.layout);
    });
    const QTextLine row = rowAtHeight(*hit.layout, point.y() - hit.top);
    return positionIn(hit.line, hit.piece, row.xToCursor(point.x() - contentX(), where));
}

void TextView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_layouts.setFont(font());
        m_lastTop.reset();
        setTop(m_top);
        updateScrollBars();
        updateWholeView();
    }
}

void TextView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_layouts.setWidth(textWidth());
    m_lastTop.reset();
    setTop(m_top);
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
    // The user moved the scroll bar: the row at its place goes to the top.
    if (dy != 0 && !m_settingScrollBar) {
        const qsizetype position = scrollPosition(verticalScrollBar()->value());
        m_top = std::min(rowStartAt(m_buffer.caretPosition(position)), lastTop());
    }
    updateWholeView();
}

void TextView::scrollBarAction(int action)
{
    int rows = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        rows = 1;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        rows = -1;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        rows = pageRows();
        break;
    case QAbstractSlider::SliderPageStepSub:
        rows = -pageRows();
        break;
    default:
        return; // the bar was dragged or sent to an end: its place says where to go
    }
    verticalScrollBar()->setSliderPosition(scrollValue(topRowsAway(rows)));
}

void TextView::wheelEvent(QWheelEvent* event)
{
    // The wheel scrolls by rows, as many for a notch as the desktop asks; finer wheels add
    // up to a notch first.
    constexpr int notch = QWheelEvent::DefaultDeltasPerStep;
    m_wheelRemainder += event->angleDelta().y();
    const int notches = m_wheelRemainder / notch;
    m_wheelRemainder -= notches * notch;
    if (notches != 0)
        scrollByRows(-notches * QApplication::wheelScrollLines());
    if (event->angleDelta().x() != 0)
        QAbstractScrollArea::wheelEvent(event);
    event->accept();
}

TextView::Spot TextView::spotOf(qsizetype position) const
{
    const qsizetype line = m_buffer.lineOf(position);
    const qsizetype offset = position - m_buffer.lineStart(line);
    const LinePiece piece = LinePiece::at(m_buffer, line, offset);
    return {line, piece, int(m_layouts.layoutOffset(line, piece, offset))};
}

TextView::Spot TextView::caretSpot() const
{
    Spot spot = spotOf(m_caret);
    if (m_layouts.preedit().isActive())
        spot.offset += int(m_preeditCursor);
    return spot;
}

qsizetype TextView::positionIn(qsizetype line, const LinePiece& piece, int layoutOffset) const
{
    return m_buffer.lineStart(line) + m_layouts.lineOffset(line, piece, layoutOffset);
}

const QTextLayout& TextView::layoutOf(qsizetype line, const LinePiece& piece) const
{
    return m_layouts.layout(m_buffer, line, piece);
}

int TextView::rowsOf(qsizetype line, const LinePiece& piece) const
{
    return m_layouts.rowCount(m_buffer, line, piece);
}

QTextLine TextView::textLineOf(const Row& row) const
{
    return layoutOf(row.line, row.piece).lineAt(row.number);
}

TextView::Row TextView::rowOf(const Spot& spot) const
{
    // A piece's first row holds its start.
    if (spot.offset == 0 || rowsOf(spot.line, spot.piece) == 1)
        return {spot.line, spot.piece, 0};
    const QTextLine row = layoutOf(spot.line, spot.piece).lineForTextPosition(spot.offset);
    return {spot.line, spot.piece, row.lineNumber()};
}

qsizetype TextView::rowStart(const Row& row) const
{
    // The first row starts where its piece does, laid out or not.
    const int start = row.number == 0 ? 0 : textLineOf(row).textStart();
    return positionIn(row.line, row.piece, start);
}

qsizetype TextView::rowStartAt(qsizetype position) const
{
    return rowStart(rowOf(spotOf(position)));
}

std::optional<TextView::Row> TextView::nextRow(const Row& row) const
{
    if (row.number + 1 < rowsOf(row.line, row.piece))
        return Row{row.line, row.piece, row.number + 1};
    if (!row.piece.last)
        return Row{row.line, LinePiece::at(m_buffer, row.line, row.piece.end), 0};
    if (row.line + 1 < m_buffer.lineCount())
        return Row{row.line + 1, LinePiece::at(m_buffer, row.line + 1, 0), 0};
    return std::nullopt;
}

std::optional<TextView::Row> TextView::previousRow(const Row& row) const
{
    if (row.number > 0)
        return Row{row.line, row.piece, row.number - 1};
    qsizetype line = row.line;
    qsizetype offset = row.piece.start - 1; // the last character of the piece before
    if (offset < 0) {
        if (line == 0)
            return std::nullopt;
        --line;
        offset = m_buffer.lineEnd(line) - m_buffer.lineStart(line);
    }
    const LinePiece piece = LinePiece::at(m_buffer, line, offset);
    return Row{line, piece, rowsOf(line, piece) - 1};
}

qsizetype TextView::topLine() const
{
    return m_buffer.lineOf(m_top);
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

void TextView::forEachShownPiece(const std::function<bool(const ShownPiece&)>& visit) const
{
    const Row top = rowOf(spotOf(m_top));
    ShownPiece shown{top.line, top.piece, nullptr, -textLineOf(top).y()};
    for (;;) {
        shown.layout = &layoutOf(shown.line, shown.piece);
        if (!visit(shown))
            return;
        shown.top += LineLayouts::height(*shown.layout);
        if (shown.top >= viewport()->height())
            return;
        if (!shown.piece.last) {
            shown.piece = LinePiece::at(m_buffer, shown.line, shown.piece.end);
        } else if (shown.line + 1 < m_buffer.lineCount()) {
            shown.piece = LinePiece::at(m_buffer, ++shown.line, 0);
        } else {
            return;
        }
    }
}

std::optional<qreal> TextView::pieceTop(qsizetype line, const LinePiece& piece) const
{
    const qsizetype lineStart = m_buffer.lineStart(line);
    if (lineStart + piece.end < m_top)
        return std::nullopt;
    std::optional<qreal> top;
    forEachShownPiece([&](const ShownPiece& shown) {
        if (shown.line == line && shown.piece.index == piece.index)
            top = shown.top;
        return !top && shown.line <= line;
    });
    return top;
}

QRect TextView::caretRect(const QTextLayout& layout, qreal top, int layoutOffset) const
{
    const QTextLine row = layout.lineForTextPosition(layoutOffset);
    const qreal x = contentX() + row.cursorToX(layoutOffset);
    return QRect(qRound(x), qRound(top + row.y()), 1, qRound(row.height()));
}

void TextView::updateScrollBars()
{
    QScrollBar* vertical = verticalScrollBar();
    // At the top of a text of many screens, as a load leaves the view, the vertical bar is
    // shown whatever its range. Until the next paint the range then reaches to the end of
    // the text and the steps stay, so that neither the last screenful nor the screen is laid
    // out before the paint needs it; settleScrollRange() follows the paint. A bar that comes
    // into view takes its place at once, not when Qt's queued layout of the bars comes, so
    // that the first paint already has the width the bar leaves.
    if (!m_lastTop && m_top == 0 && m_buffer.lineCount() > 2 * pageRows()) {
        m_settleScrollRangeAfterPaint = true;
        {
            const QScopedValueRollback settingScrollBar(m_settingScrollBar, true);
            vertical->setRange(0, scrollValue(m_buffer.size()));
            vertical->setValue(0);
        }
        if (isVisible() && !vertical->isVisible()) {
            QEvent layOutBars(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(this, &layOutBars);
        }
        return;
    }
    const qsizetype last = lastTop();
    m_top = std::min(m_top, last);
    const qsizetype bottom = positionAt(QPointF(0, viewport()->height()));
    {
        const QScopedValueRollback settingScrollBar(m_settingScrollBar, true);
        vertical->setRange(0, scrollValue(last));
        vertical->setValue(scrollValue(m_top));
    }
    vertical->setPageStep(std::max(1, scrollValue(bottom - m_top)));
    QScrollBar* horizontal = horizontalScrollBar();
    const int overflow = int(std::ceil(widestVisibleRow())) + 2 * margin - viewport()->width();
    horizontal->setRange(0, std::max(0, overflow));
    horizontal->setPageStep(viewport()->width());
}

void TextView::settleScrollRange()
{
    lastTop();
    updateScrollBars();
}

int TextView::scrollValue(qsizetype position) const
{
    return int(position / scrollUnit());
}

qsizetype TextView::scrollPosition(int value) const
{
    return value * scrollUnit();
}

qsizetype TextView::scrollUnit() const
{
    return m_buffer.size() / INT_MAX + 1;
}

qsizetype TextView::lastTop() const
{
    if (!m_lastTop)
        m_lastTop = lastScreenfulTop();
    return *m_lastTop;
}

void TextView::moveLastTop(const TextChange& change)
{
    if (!m_lastTop)
        return;
    // The last screenful keeps its rows when the change's lines, with the neighbours it takes
    // in, all lie before the line of its top.
    const qsizetype moved = *m_lastTop + change.added - change.removed;
    const bool before = change.position + change.removed < *m_lastTop &&
                        change.firstLine + change.linesBefore <=
                            m_buffer.lineOf(moved) - (change.linesAfter - change.linesBefore);
    if (before)
        m_lastTop = moved;
    else
        m_lastTop.reset();
}

qsizetype TextView::lastScreenfulTop() const
{
    Row first = rowOf(spotOf(m_buffer.size()));
    qreal height = textLineOf(first).height();
    for (std::optional<Row> above = previousRow(first); above; above = previousRow(first)) {
        height += textLineOf(*above).height();
        if (height > viewport()->height())
            break;
        first = *above;
    }
    return rowStart(first);
}

qsizetype TextView::topRowsAway(int rows) const
{
    Row row = rowOf(spotOf(m_top));
    for (; rows > 0; --rows) {
        const std::optional<Row> next = nextRow(row);
        if (!next)
            break;
        row = *next;
    }
    for (; rows < 0; ++rows) {
        const std::optional<Row> previous = previousRow(row);
        if (!previous)
            break;
        row = *previous;
    }
    return rowStart(row);
}

qreal TextView::widestVisibleRow() const
{
    qreal widest = 0;
    forEachShownPiece([&widest](const ShownPiece& shown) {
        for (int i = 0; i < shown.layout->lineCount(); ++i)
            widest = std::max(widest, shown.layout->lineAt(i).naturalTextWidth());
        return true;
    });
    return widest;
}

void TextView::setTop(qsizetype position)
{
    // No screenful starts before the text does: the top needs no last screenful.
    const qsizetype start = rowStartAt(position);
    m_top = start == 0 ? 0 : std::min(start, lastTop());
    const QScopedValueRollback settingScrollBar(m_settingScrollBar, true);
    verticalScrollBar()->setValue(scrollValue(m_top));
    updateWholeView();
}

void TextView::scrollByRows(int rows)
{
    setTop(topRowsAway(rows));
}

void TextView::ensureCaretVisible()
{
    m_revealBeforePaint = false;
    // A hidden view has no screen to fill yet: it shows the caret once it is shown.
    if (!isVisible()) {
        m_revealCaretOnShow = true;
        return;
    }
    const Spot caret = caretSpot();
    const Row row = rowOf(caret);
    const QTextLine caretRow = textLineOf(row);
    const qreal height = viewport()->height();
    const std::optional<qreal> top = pieceTop(caret.line, caret.piece);
    if (rowStart(row) < m_top) {
        setTop(rowStart(row));
    } else if (!top || *top + caretRow.y() + caretRow.height() > height) {
        // The caret's row goes to the bottom: the rows above it fill the screen.
        Row first = row;
        qreal filled = caretRow.height();
        for (std::optional<Row> above = previousRow(first); above; above = previousRow(first)) {
            filled += textLineOf(*above).height();
            if (filled > height)
                break;
            first = *above;
        }
        setTop(rowStart(first));
    }

    QScrollBar* horizontal = horizontalScrollBar();
    const qreal x = caretRow.cursorToX(caret.offset) + margin;
    if (x - horizontal->value() < margin)
        horizontal->setValue(int(x) - margin);
    else if (x - horizontal->value() > viewport()->width() - margin)
        horizontal->setValue(int(std::ceil(x)) - viewport()->width() + margin);
    forgetHiddenLayouts();
}

void TextView::revealCaretBeforePaint()
{
    // Qt posts a paint at a low priority, so a call posted now comes before it.
    if (!std::exchange(m_revealBeforePaint, true))
        QMetaObject::invokeMethod(this, &TextView::revealPendingCaret, Qt::QueuedConnection);
}

void TextView::revealPendingCaret()
{
    if (!m_revealBeforePaint)
        return;
    ensureCaretVisible();
    updateMicroFocus();
}

// Called after painting and after moving the caret, where no layout is in use: a view that is
// not painted, or that jumps from place to place, would otherwise keep every piece it ever
// laid out. The pieces nearest to the top row stay, those on the screen first; the caret's
// own may go while it is off the screen, to be laid out again when the caret moves.
void TextView::forgetHiddenLayouts() const
{
    const Spot top = spotOf(m_top);
    const LineLayouts::Key key{top.line, top.piece.index};
    m_layouts.trim(key, key);
}
