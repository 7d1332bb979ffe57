// The view's accessible interface: its object, its caret and selection, its edits and the
// events that tell of them.
#include "textview/TextViewAccessible.h"

#include "textview/ForeignText.h"
#include "textview/TextView.h"

#include <QScrollBar>
#include <limits>

namespace {

// The largest change whose text an event carries. Loading or replacing a whole large text
// is told only by the caret's move: the message bus refuses messages of more than 128 MB,
// and no reader speaks megabytes; a reader reads the new text through the interface.
constexpr qsizetype largestReportedChange = qsizetype(1) << 20;

int toOffset(qsizetype position)
{
    return int(std::min<qsizetype>(position, std::numeric_limits<int>::max()));
}

QAccessibleInterface* createInterface(const QString& className, QObject* object)
{
    if (className != QLatin1String(TextView::staticMetaObject.className()))
        return nullptr;
    auto* view = qobject_cast<TextView*>(object);
    return view ? new TextViewAccessible(view) : nullptr;
}

void send(QAccessibleEvent&& event)
{
    QAccessible::updateAccessibility(&event);
}

} // namespace

TextViewAccessible::TextViewAccessible(TextView* view)
    : QAccessibleWidget(view, QAccessible::EditableText)
{
}

void TextViewAccessible::attach(TextView* view)
{
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(&createInterface);
        return true;
    }();
    QObject::connect(view, &TextView::selectionChanged, view, [view] {
        if (!QAccessible::isActive())
            return;
        if (auto* accessible =
                dynamic_cast<TextViewAccessible*>(QAccessible::queryAccessibleInterface(view)))
            accessible->reportSelection();
    });
}

void TextViewAccessible::reportChange(TextView* view, const TextChange& change)
{
    if (!QAccessible::isActive() || (change.removed == 0 && change.added == 0) ||
        change.removed > largestReportedChange || change.added > largestReportedChange)
        return;
    const int position = toOffset(change.position);
    const QString added = view->buffer().mid(change.position, change.added);
    // A load replaces a text it does not keep: its characters are told as spaces, as many.
    const QString removed = change.removedText.size() == change.removed
                                ? change.removedText
                                : QString(change.removed, u' ');
    if (removed.isEmpty())
        send(QAccessibleTextInsertEvent(view, position, added));
    else if (added.isEmpty())
        send(QAccessibleTextRemoveEvent(view, position, removed));
    else
        send(QAccessibleTextUpdateEvent(view, position, removed, added));
}

void TextViewAccessible::reportSelection()
{
    const TextView* textView = view();
    if (textView->caret() != m_reportedCaret) {
        m_reportedCaret = textView->caret();
        send(QAccessibleTextCursorEvent(this, toOffset(m_reportedCaret)));
    }
    const Span selected = textView->anchor() == textView->caret()
                              ? Span()
                              : Span{textView->selectionStart(), textView->selectionEnd()};
    if (selected != m_reportedSelection) {
        m_reportedSelection = selected;
        QAccessibleTextSelectionEvent event(this, toOffset(selected.start), toOffset(selected.end));
        event.setCursorPosition(toOffset(m_reportedCaret));
        send(std::move(event));
    }
}

TextView* TextViewAccessible::view() const
{
    return static_cast<TextView*>(widget());
}

QAccessible::State TextViewAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

// The containers of the shown scroll bars, as Qt's own scroll areas tell them; the
// viewport is left out, as its text is the view's own.
QList<QWidget*> TextViewAccessible::shownScrollBars() const
{
    QList<QWidget*> shown;
    for (const QScrollBar* bar : {view()->horizontalScrollBar(), view()->verticalScrollBar()}) {
        if (bar->isVisible())
            shown.append(bar->parentWidget());
    }
    return shown;
}

int TextViewAccessible::childCount() const
{
    return int(shownScrollBars().size());
}

QAccessibleInterface* TextViewAccessible::child(int index) const
{
    const QList<QWidget*> children = shownScrollBars();
    return index >= 0 && index < children.size()
               ? QAccessible::queryAccessibleInterface(children.at(index))
               : nullptr;
}

int TextViewAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    return int(shownScrollBars().indexOf(qobject_cast<QWidget*>(child->object())));
}

void* TextViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void TextViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    const bool selected = selectionIndex == 0 && view()->anchor() != view()->caret();
    *startOffset = selected ? toOffset(view()->selectionStart()) : 0;
    *endOffset = selected ? toOffset(view()->selectionEnd()) : 0;
}

int TextViewAccessible::selectionCount() const
{
    return view()->anchor() != view()->caret() ? 1 : 0;
}

// The view holds one selection: a new one takes the place of the old.
void TextViewAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void TextViewAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        view()->setSelection(view()->caret(), view()->caret());
}

void TextViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        view()->setSelection(startOffset, endOffset);
}

int TextViewAccessible::cursorPosition() const
{
    return toOffset(view()->caret());
}

void TextViewAccessible::setCursorPosition(int position)
{
    view()->setSelection(position, position);
}

QString TextViewAccessible::text(int startOffset, int endOffset) const
{
    const qsizetype size = view()->buffer().size();
    const qsizetype start = std::clamp<qsizetype>(startOffset, 0, size);
    const qsizetype end = std::clamp<qsizetype>(endOffset, start, size);
    return view()->buffer().mid(start, end - start);
}

int TextViewAccessible::characterCount() const
{
    return toOffset(view()->buffer().size());
}

// From the caret's place before the character to its place after it, when both are on one
// row; else the character's own width, as at the end of a row.
QRect TextViewAccessible::characterRect(int offset) const
{
    if (offset < 0 || offset >= view()->buffer().size())
        return QRect();
    const QRect before = view()->cursorRect(offset);
    if (before.isNull())
        return QRect();
    const qsizetype next = spanAt(offset, QAccessible::CharBoundary).end;
    const QRect after = view()->cursorRect(next);
    int left = before.x();
    int width = 0;
    if (!after.isNull() && after.top() == before.top() && after.x() != before.x()) {
        left = std::min(before.x(), after.x());
        width = std::abs(after.x() - before.x());
    } else if (view()->buffer().at(offset) != u'\r') {
        width = view()->fontMetrics().horizontalAdvance(text(offset, toOffset(next)));
    }
    const QPoint topLeft = view()->viewport()->mapToGlobal(QPoint(left, before.top()));
    return QRect(topLeft, QSize(width, before.height()));
}

int TextViewAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint inViewport = view()->viewport()->mapFromGlobal(point);
    if (!view()->viewport()->rect().contains(inViewport))
        return -1;
    return toOffset(view()->positionAt(inViewport, QTextLine::CursorOnCharacter));
}

// Brings the start of the substring into view, leaving the caret where it is: its row to
// the top when it is not wholly on the screen, and its column into the width of the view.
void TextViewAccessible::scrollToSubstring(int startIndex, int)
{
    const qsizetype start = view()->buffer().caretPosition(startIndex);
    QRect caret = view()->cursorRect(start);
    if (caret.isNull() || caret.top() < 0 || caret.bottom() >= view()->viewport()->height()) {
        view()->scrollToTop(start);
        caret = view()->cursorRect(start);
    }
    QScrollBar* horizontal = view()->horizontalScrollBar();
    if (caret.x() < 0 || caret.x() >= view()->viewport()->width())
        horizontal->setValue(horizontal->value() + caret.x() - view()->viewport()->width() / 2);
}

// The text has one look throughout: no attributes, over the whole of it.
QString TextViewAccessible::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

void TextViewAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void TextViewAccessible::insertText(int offset, const QString& text)
{
    replaceText(offset, offset, text);
}

void TextViewAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    const TextBuffer& buffer = view()->buffer();
    const qsizetype start = buffer.caretPosition(std::min(startOffset, endOffset));
    const qsizetype end = buffer.caretPosition(std::max(startOffset, endOffset));
    view()->attempt([&] { view()->replace(start, end, ForeignText::toText(text)); });
}
