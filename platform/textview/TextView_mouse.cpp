// The mouse: placing the caret, selecting by dragging, by Shift+click and by double-click.
#include "platform/textview/TextView.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QMouseEvent>

void TextView::mousePressEvent(QMouseEvent* event)
{
    // A press on the text is the view's, whatever the button: it never reaches the parent.
    event->accept();
    if (m_layouts.preedit().isActive())
        QGuiApplication::inputMethod()->commit();
    if (event->button() != Qt::LeftButton)
        return;
    const qsizetype position = m_buffer.caretPosition(positionAt(event->position()));
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
    setSelection(extend ? m_anchor : position, position);
}

void TextView::mouseMoveEvent(QMouseEvent* event)
{
    if (!event->buttons().testFlag(Qt::LeftButton))
        return;
    // Above the view the text scrolls back a line at a time; below it, bringing the caret
    // into view scrolls on.
    if (event->position().y() < 0)
        scrollByRows(-1);
    setSelection(m_anchor, m_buffer.caretPosition(positionAt(event->position())));
}

void TextView::mouseReleaseEvent(QMouseEvent* event)
{
    // The release belongs where the press went.
    event->accept();
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const auto [from, to] = wordAt(positionAt(event->position(), QTextLine::CursorOnCharacter));
    setSelection(from, to);
}
