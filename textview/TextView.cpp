// The view's text and selection, its edits, undo and the clipboard.
#include "textview/TextView.h"

#include "textview/ForeignText.h"
#include "textview/LineBreaks.h"
#include "textview/TextViewAccessible.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QStyleHints>

TextView::TextView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    m_layouts.setFont(font());
    m_layouts.setWidth(textWidth());
    // The scroll bar's arrows and page clicks scroll by rows, as the wheel does.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            &TextView::scrollBarAction);
    connect(&m_blinking, &QTimer::timeout, this, [this] {
        m_caretShown = !m_caretShown;
        viewport()->update(cursorRect(m_caret).adjusted(-2, 0, 2, 0));
    });
    TextViewAccessible::attach(this);
}

void TextView::load(QString text)
{
    std::vector<TextBuffer::Piece> pieces;
    pieces.push_back(m_buffer.piece(std::move(text)));
    load(std::move(pieces));
}

void TextView::load(std::vector<TextBuffer::Piece> pieces, TextMarks marks, quint32 attribute)
{
    m_lazySelections.takeTexts();
    applyChange(m_buffer.load(std::move(pieces), std::move(marks), attribute), 0);
}

void TextView::replace(qsizetype from, qsizetype to, const QString& text)
{
    edit(from, to, text, TextBuffer::EditKind::Command);
}

void TextView::replace(qsizetype from, qsizetype to, const QString& text, TextMarks marks,
                       quint32 attribute)
{
    m_lazySelections.takeTexts();
    applyChange(m_buffer.replace(from, to, text, std::move(marks), attribute), from + text.size());
}

QString TextView::selectedText() const
{
    return m_buffer.mid(selectionStart(), selectionEnd() - selectionStart());
}

void TextView::setSelection(qsizetype anchor, qsizetype caret)
{
    m_buffer.endEditGroup();
    m_stickyX.reset();
    placeCaret(m_buffer.caretPosition(anchor), m_buffer.caretPosition(caret));
    ensureCaretVisible();
}

void TextView::undo()
{
    m_lazySelections.takeTexts();
    if (const std::optional<TextChange> change = m_buffer.undo())
        applyChange(*change, change->position + change->added);
}

void TextView::redo()
{
    m_lazySelections.takeTexts();
    if (const std::optional<TextChange> change = m_buffer.redo())
        applyChange(*change, change->position + change->added);
}

void TextView::cut()
{
    copy();
    replaceSelection(QString(), TextBuffer::EditKind::Command);
}

void TextView::copy()
{
    if (m_anchor != m_caret)
        QGuiApplication::clipboard()->setText(LineBreaks::toLf(selectedText()));
}

void TextView::paste()
{
    // The copies are made before the text changes, so a paste too large for the memory
    // leaves the text as it was.
    try {
        const QString text = QGuiApplication::clipboard()->text();
        if (!text.isEmpty())
            replaceSelection(ForeignText::toText(text), TextBuffer::EditKind::Command);
    } catch (const std::bad_alloc&) {
        emit outOfMemory();
    }
}

void TextView::selectAll()
{
    // The view stays where it is, as the user may only want to copy.
    m_buffer.endEditGroup();
    placeCaret(0, m_buffer.size());
}

void TextView::edit(qsizetype from, qsizetype to, const QString& text, TextBuffer::EditKind kind)
{
    if (from == to && text.isEmpty())
        return;
    m_lazySelections.takeTexts();
    applyChange(m_buffer.replace(from, to, text, kind), from + text.size());
}

void TextView::replaceSelection(const QString& text, TextBuffer::EditKind kind)
{
    edit(selectionStart(), selectionEnd(), text, kind);
}

void TextView::applyChange(const TextChange& change, qsizetype caret)
{
    TextViewAccessible::reportChange(this, change);
    const std::optional<EditedRows> edited = editedRows(change);
    m_layouts.linesReplaced(change.firstLine, change.linesBefore, change.linesAfter,
                            change.position - m_buffer.lineStart(change.firstLine));
    moveLastTop(change);
    // The top row keeps its text on the screen, or the change's place when it went.
    if (m_top > change.position)
        m_top = std::max(change.position, m_top + change.added - change.removed);
    m_top = rowStartAt(m_top);
    m_stickyX.reset();
    placeCaret(caret, caret);
    updateEditedRows(edited, change);
    updateScrollBars();
    ensureCaretVisible();
    emit contentsChange(change.position, change.removed, change.added);
}

// Every change of the caret or the selection passes here.
void TextView::placeCaret(qsizetype anchor, qsizetype caret)
{
    const bool moved = anchor != m_anchor || caret != m_caret;
    const bool selectionShown = m_anchor != m_caret || anchor != caret;
    m_anchor = anchor;
    m_caret = caret;
    Preedit preedit = m_layouts.preedit();
    if (preedit.isActive()) {
        preedit.line = m_buffer.lineOf(caret);
        preedit.offset = caret - m_buffer.lineStart(preedit.line);
        m_layouts.setPreedit(std::move(preedit));
        m_lastTop.reset();
    }
    restartBlinking();
    // A page move tells input methods where the caret is once it is settled on the page.
    if (!m_revealBeforePaint)
        updateMicroFocus();
    updateCaretMove(selectionShown || m_layouts.preedit().isActive());
    if (moved)
        emit selectionChanged();
}

void TextView::restartBlinking()
{
    m_caretShown = true;
    const int interval = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    if (hasFocus() && interval > 0)
        m_blinking.start(interval);
    else
        m_blinking.stop();
}
