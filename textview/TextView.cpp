// The view's text and selection, its edits, undo and the clipboard.
#include "textview/TextView.h"

#include "textview/ForeignText.h"
#include "textview/TextViewAccessible.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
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
    applyChangeAt(m_buffer.load(std::move(pieces), std::move(marks), attribute), 0);
}

void TextView::replace(qsizetype from, qsizetype to, const QString& text)
{
    edit(from, to, text, TextBuffer::EditKind::Command);
}

void TextView::replaceInPlace(qsizetype from, qsizetype to, const QString& text)
{
    edit(from, to, text, TextBuffer::EditKind::InPlace);
}

void TextView::replaceInPlace(qsizetype from, qsizetype to, const QString& text, TextMarks marks)
{
    m_lazySelections.takeTexts();
    const Place before = place();
    applyChange(m_buffer.replace(from, to, text, std::move(marks), m_buffer.attribute(),
                                 TextBuffer::EditKind::InPlace),
                before);
}

void TextView::replace(qsizetype from, qsizetype to, const QString& text, TextMarks marks,
                       quint32 attribute)
{
    m_lazySelections.takeTexts();
    applyChangeAt(m_buffer.replace(from, to, text, std::move(marks), attribute),
                  from + text.size());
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

bool TextView::attempt(const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (const std::bad_alloc&) {
        settleAfterFailure();
        emit outOfMemory();
        return false;
    }
}

// The text itself is whole after any failure, but the memory may have run out while the
// view followed a change already made (laying out its lines, scrolling): the view then keeps
// no layout that may be out of date, and its caret, anchor and top stand within the text.
void TextView::settleAfterFailure()
{
    m_layouts.clear();
    const auto within = [this](qsizetype position) {
        return m_buffer.caretPosition(std::min(position, m_buffer.size()));
    };
    m_anchor = within(m_anchor);
    m_caret = within(m_caret);
    m_top = m_buffer.lineStart(m_buffer.lineOf(within(m_top)));
    movePreeditToCaret();
    viewport()->update();
}

void TextView::undo()
{
    attempt([this] {
        m_lazySelections.takeTexts();
        const Place before = place();
        if (const std::optional<TextChange> change = m_buffer.undo())
            applyChange(*change, before);
    });
}

void TextView::redo()
{
    attempt([this] {
        m_lazySelections.takeTexts();
        const Place before = place();
        if (const std::optional<TextChange> change = m_buffer.redo())
            applyChange(*change, before);
    });
}

// The copy for the clipboard is made before the text changes, and the clipboard takes it
// only once the text has changed: out of memory, neither changes.
void TextView::cut()
{
    attempt([this] {
        if (m_anchor == m_caret)
            return;
        std::unique_ptr<QMimeData> cutText = selectionData();
        replaceSelection(QString(), TextBuffer::EditKind::Command);
        QGuiApplication::clipboard()->setMimeData(cutText.release());
    });
}

void TextView::copy()
{
    attempt([this] {
        if (m_anchor != m_caret)
            QGuiApplication::clipboard()->setMimeData(selectionData().release());
    });
}

void TextView::paste()
{
    // The copies are made before the text changes, so a paste too large for the memory
    // leaves the text as it was.
    attempt([this] {
        const QString text = QGuiApplication::clipboard()->text();
        if (!text.isEmpty())
            replaceSelection(ForeignText::toText(text), TextBuffer::EditKind::Command);
    });
}

void TextView::selectAll()
{
    // The view stays where it is, as the user may only want to copy.
    m_buffer.endEditGroup();
    placeCaret(0, m_buffer.size());
}

std::unique_ptr<QMimeData> TextView::selectionData() const
{
    auto selection = std::make_unique<QMimeData>();
    selection->setText(m_buffer.midWithLf(selectionStart(), selectionEnd() - selectionStart()));
    return selection;
}

void TextView::edit(qsizetype from, qsizetype to, const QString& text, TextBuffer::EditKind kind)
{
    if (from == to && text.isEmpty())
        return;
    m_lazySelections.takeTexts();
    // Only an edit in place looks at where the view stood before it.
    const Place before = kind == TextBuffer::EditKind::InPlace ? place() : Place();
    applyChange(m_buffer.replace(from, to, text, kind), before);
}

void TextView::replaceSelection(const QString& text, TextBuffer::EditKind kind)
{
    edit(selectionStart(), selectionEnd(), text, kind);
}

TextView::Place TextView::place() const
{
    return {m_buffer.lineColumnOf(m_top), m_buffer.lineColumnOf(m_caret),
            !cursorRect(m_caret).isEmpty()};
}

void TextView::applyChange(const TextChange& change, const Place& before)
{
    if (!change.inPlace) {
        applyChangeAt(change, change.position + change.added);
        return;
    }
    // A caret that was on the screen stays there, should the rows above it have grown.
    showChange(change, m_buffer.positionOf(before.top), m_buffer.positionOf(before.caret),
               before.caretShown);
}

void TextView::applyChangeAt(const TextChange& change, qsizetype caret)
{
    // The top row keeps its text on the screen, or the change's place when it went.
    qsizetype top = m_top;
    if (top > change.position)
        top = std::max(change.position, top + change.added - change.removed);
    showChange(change, top, caret, true);
}

void TextView::showChange(const TextChange& change, qsizetype top, qsizetype caret,
                          bool revealCaret)
{
    TextViewAccessible::reportChange(this, change);
    const std::optional<EditedRows> edited = editedRows(change);
    m_layouts.linesReplaced(change.firstLine, change.linesBefore, change.linesAfter,
                            change.position - m_buffer.lineStart(change.firstLine));
    moveLastTop(change);
    m_top = rowStartAt(top);
    m_stickyX.reset();
    placeCaret(caret, caret);
    updateEditedRows(edited, change);
    updateScrollBars();
    if (revealCaret)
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
    movePreeditToCaret();
    restartBlinking();
    // A page move tells input methods where the caret is once it is settled on the page.
    if (!m_revealBeforePaint)
        updateMicroFocus();
    updateCaretMove(selectionShown || m_layouts.preedit().isActive());
    if (moved)
        emit selectionChanged();
}

// The text being composed stands at the caret.
void TextView::movePreeditToCaret()
{
    Preedit preedit = m_layouts.preedit();
    if (preedit.isActive()) {
        preedit.line = m_buffer.lineOf(m_caret);
        preedit.offset = m_caret - m_buffer.lineStart(preedit.line);
        m_layouts.setPreedit(std::move(preedit));
        m_lastTop.reset();
    }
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
