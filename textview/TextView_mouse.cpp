// The mouse: placing the caret, selecting by dragging (scrolling on its own past the edges),
// by Shift+click and by double and triple click, dragging a selection out as a copy, and the
// X11 primary selection that selecting sets and the middle button pastes.
#include "textview/ForeignText.h"
#include "textview/TextView.h"

#include <QClipboard>
#include <QDrag>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMouseEvent>
#include <QStyleHints>
#include <utility>

namespace {

// How often the text scrolls while a selection is dragged past the viewport's edge.
constexpr int autoScrollInterval = 50;

bool isNear(QPointF one, QPointF other)
{
    return (one - other).manhattanLength() < QGuiApplication::styleHints()->startDragDistance();
}

} // namespace

void TextView::mousePressEvent(QMouseEvent* event)
{
    // A press on the text is the view's, whatever the button: it never reaches the parent.
    event->accept();
    if (m_layouts.preedit().isActive())
        QGuiApplication::inputMethod()->commit();
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF point = event->position();
    const qsizetype position = m_buffer.caretPosition(positionAt(point));
    if (isTripleClick(event)) {
        m_doubleClick.reset();
        selectByUnit(SelectionUnit::Line, lineAt(position));
        return;
    }
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
    if (!extend && isInSelection(point)) {
        m_dragStart = point; // a drag, or else a click that places the caret on release
        return;
    }
    m_mouseSelecting = true;
    m_selectionUnit = SelectionUnit::Character;
    setSelection(extend ? m_anchor : position, position);
}

void TextView::mouseMoveEvent(QMouseEvent* event)
{
    if (!event->buttons().testFlag(Qt::LeftButton))
        return;
    const QPointF point = event->position();
    if (m_dragStart) {
        if (!isNear(point, *m_dragStart)) {
            m_dragStart.reset();
            dragSelectionOut();
        }
        return;
    }
    if (!m_mouseSelecting)
        return;
    m_pointer = point;
    extendSelectionTo(point);
    if (viewport()->rect().contains(point.toPoint()))
        m_autoScroll.stop();
    else if (!m_autoScroll.isActive())
        m_autoScroll.start(autoScrollInterval, this);
}

void TextView::mouseReleaseEvent(QMouseEvent* event)
{
    // The release belongs where the press went.
    event->accept();
    if (event->button() == Qt::MiddleButton) {
        pastePrimarySelection(event->position());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_autoScroll.stop();
    if (const std::optional<QPointF> press = std::exchange(m_dragStart, std::nullopt)) {
        const qsizetype position = m_buffer.caretPosition(positionAt(*press));
        setSelection(position, position);
    }
    if (std::exchange(m_mouseSelecting, false))
        offerPrimarySelection();
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragStart.reset();
    m_doubleClick = DoubleClick{event->timestamp(), event->position()};
    selectByUnit(SelectionUnit::Word,
                 wordAt(positionAt(event->position(), QTextLine::CursorOnCharacter)));
}

void TextView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_autoScroll.timerId())
        autoScroll();
    else
        QAbstractScrollArea::timerEvent(event);
}

// A third press soon after a double click and near it.
bool TextView::isTripleClick(const QMouseEvent* event) const
{
    if (!m_doubleClick)
        return false;
    const quint64 interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    return event->timestamp() - m_doubleClick->time <= interval &&
           isNear(event->position(), m_doubleClick->point);
}

// Whether point is on a selected character.
bool TextView::isInSelection(QPointF point) const
{
    if (m_anchor == m_caret)
        return false;
    const qsizetype position = positionAt(point, QTextLine::CursorOnCharacter);
    return position >= selectionStart() && position < selectionEnd();
}

// The logical line around position with its line break, as a triple click in a Qt text edit
// selects the block and the separator after it: dragged on, whole lines follow.
std::pair<qsizetype, qsizetype> TextView::lineAt(qsizetype position) const
{
    const qsizetype line = m_buffer.lineOf(position);
    const qsizetype next = line + 1;
    return {m_buffer.lineStart(line),
            next < m_buffer.lineCount() ? m_buffer.lineStart(next) : m_buffer.size()};
}

void TextView::selectByUnit(SelectionUnit unit, std::pair<qsizetype, qsizetype> range)
{
    m_mouseSelecting = true;
    m_selectionUnit = unit;
    m_unitRange = range;
    setSelection(range.first, range.second);
}

// Selects from the anchor to the point, by characters, or by the words or lines of a double
// or triple click, always keeping the first word or line whole.
void TextView::extendSelectionTo(QPointF point)
{
    // Beyond the top or the bottom, the row at that edge; left or right, the caret goes out
    // of view, and bringing it back scrolls the text sideways.
    const QPointF inView(point.x(), std::clamp(point.y(), 0.0, viewport()->height() - 1.0));
    const qsizetype position = m_buffer.caretPosition(positionAt(inView));
    if (m_selectionUnit == SelectionUnit::Character) {
        setSelection(m_anchor, position);
        return;
    }
    const auto [from, to] = m_selectionUnit == SelectionUnit::Word
                                ? wordAt(positionAt(inView, QTextLine::CursorOnCharacter))
                                : lineAt(position);
    if (position < m_unitRange.first)
        setSelection(m_unitRange.second, from);
    else
        setSelection(m_unitRange.first, std::max(to, m_unitRange.second));
}

// One step of the scrolling while the mouse stands past the top or the bottom: a row, or
// more the farther away it stands, up to a page.
void TextView::autoScroll()
{
    const qreal rowHeight = QFontMetricsF(font()).lineSpacing();
    const auto rowsFor = [this, rowHeight](qreal distance) {
        return std::min(1 + int(distance / rowHeight), pageRows());
    };
    const qreal y = m_pointer.y();
    if (y < 0)
        scrollByRows(-rowsFor(-y));
    else if (y >= viewport()->height())
        scrollByRows(rowsFor(y - viewport()->height()));
    extendSelectionTo(m_pointer);
}

// The selection as a copy: wherever it is dropped, the text here stays as it is.
void TextView::dragSelectionOut()
{
    auto* drag = new QDrag(this); // Qt deletes it once the drag is over
    drag->setMimeData(m_lazySelections.make(selectionStart(), selectionEnd()));
    drag->exec(Qt::CopyAction);
}

void TextView::pastePrimarySelection(QPointF point)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        return;
    const qsizetype position = m_buffer.caretPosition(positionAt(point));
    setSelection(position, position);
    edit(position, position, ForeignText::toText(clipboard->text(QClipboard::Selection)),
         TextBuffer::EditKind::Command);
}

void TextView::offerPrimarySelection()
{
    if (m_anchor != m_caret)
        m_lazySelections.offerAsPrimarySelection(selectionStart(), selectionEnd());
}
