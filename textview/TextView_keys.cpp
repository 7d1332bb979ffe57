// The keyboard and input methods: commands, caret motions, typing and deleting.
#include "textview/ForeignText.h"
#include "textview/LineBreaks.h"
#include "textview/TextView.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextCharFormat>

using namespace Qt::Literals::StringLiterals;

namespace {

// Text that a key types, as line edits and text editors take it: Ctrl with a letter is a
// command, but AltGr (Ctrl+Alt) types.
bool typesText(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return first.isPrint() || first.category() == QChar::Other_PrivateUse ||
           (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

bool isRedo(const QKeyEvent* event)
{
    const QKeyCombination key = event->keyCombination();
    return event->matches(QKeySequence::Redo) || key == (Qt::ControlModifier | Qt::Key_Y) ||
           key == (Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z);
}

} // namespace

bool TextView::event(QEvent* event)
{
    // The keys the view acts on are its own, even when a window's shortcut shares them; a
    // key that types with Alt held is still the window's menu key.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool alt = key->modifiers().testFlag(Qt::AltModifier);
        if (actionFor(key) && !(alt && typesText(key))) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TextView::keyPressEvent(QKeyEvent* event)
{
    if (const std::function<void()> action = actionFor(event)) {
        attempt([&] {
            action();
            offerPrimarySelection();
        });
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

bool TextView::focusNextPrevChild(bool)
{
    return false;
}

std::function<void()> TextView::actionFor(const QKeyEvent* event)
{
    struct Command {
        QKeySequence::StandardKey key;
        void (*run)(TextView& view);
    };
    static constexpr Command commands[] = {
        {QKeySequence::Undo, [](TextView& view) { view.undo(); }},
        {QKeySequence::Cut, [](TextView& view) { view.cut(); }},
        {QKeySequence::Copy, [](TextView& view) { view.copy(); }},
        {QKeySequence::Paste, [](TextView& view) { view.paste(); }},
        {QKeySequence::SelectAll, [](TextView& view) { view.selectAll(); }},
        {QKeySequence::InsertParagraphSeparator, [](TextView& view) { view.typeLineBreak(); }},
        {QKeySequence::InsertLineSeparator, [](TextView& view) { view.typeLineBreak(); }},
        {QKeySequence::Delete,
         [](TextView& view) { view.deleteSelectionOrUpTo(&TextView::nextCharacter); }},
        {QKeySequence::DeleteStartOfWord,
         [](TextView& view) { view.deleteSelectionOrUpTo(&TextView::previousWord); }},
        {QKeySequence::DeleteEndOfWord,
         [](TextView& view) { view.deleteSelectionOrUpTo(&TextView::nextWord); }},
    };
    struct Move {
        QKeySequence::StandardKey key;
        Motion motion;
        bool select;
    };
    static constexpr Move moves[] = {
        {QKeySequence::MoveToPreviousChar, Motion::PreviousCharacter, false},
        {QKeySequence::SelectPreviousChar, Motion::PreviousCharacter, true},
        {QKeySequence::MoveToNextChar, Motion::NextCharacter, false},
        {QKeySequence::SelectNextChar, Motion::NextCharacter, true},
        {QKeySequence::MoveToPreviousWord, Motion::PreviousWord, false},
        {QKeySequence::SelectPreviousWord, Motion::PreviousWord, true},
        {QKeySequence::MoveToNextWord, Motion::NextWord, false},
        {QKeySequence::SelectNextWord, Motion::NextWord, true},
        {QKeySequence::MoveToPreviousLine, Motion::PreviousRow, false},
        {QKeySequence::SelectPreviousLine, Motion::PreviousRow, true},
        {QKeySequence::MoveToNextLine, Motion::NextRow, false},
        {QKeySequence::SelectNextLine, Motion::NextRow, true},
        {QKeySequence::MoveToPreviousPage, Motion::PreviousPage, false},
        {QKeySequence::SelectPreviousPage, Motion::PreviousPage, true},
        {QKeySequence::MoveToNextPage, Motion::NextPage, false},
        {QKeySequence::SelectNextPage, Motion::NextPage, true},
        {QKeySequence::MoveToStartOfLine, Motion::RowStart, false},
        {QKeySequence::SelectStartOfLine, Motion::RowStart, true},
        {QKeySequence::MoveToEndOfLine, Motion::RowEnd, false},
        {QKeySequence::SelectEndOfLine, Motion::RowEnd, true},
        {QKeySequence::MoveToStartOfDocument, Motion::TextStart, false},
        {QKeySequence::SelectStartOfDocument, Motion::TextStart, true},
        {QKeySequence::MoveToEndOfDocument, Motion::TextEnd, false},
        {QKeySequence::SelectEndOfDocument, Motion::TextEnd, true},
    };

    if (isRedo(event))
        return [this] { redo(); };
    for (const Command& command : commands) {
        if (event->matches(command.key))
            return [this, run = command.run] { run(*this); };
    }
    for (const Move& move : moves) {
        if (event->matches(move.key))
            return [this, move] { moveCaret(move.motion, move.select); };
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (event->key() == Qt::Key_Backspace && !(modifiers & ~Qt::ShiftModifier))
        return [this] { deleteSelectionOrUpTo(&TextView::previousCodePoint); };
    if (event->key() == Qt::Key_Tab && modifiers == Qt::NoModifier)
        return [this] { typeText(u"\t"_s); };
    if (typesText(event))
        return [this, text = event->text()] { typeText(text); };
    return {};
}

void TextView::typeText(const QString& text)
{
    replaceSelection(ForeignText::toText(text), TextBuffer::EditKind::Typing);
}

void TextView::typeLineBreak()
{
    typeText(LineBreaks::crLf.toString());
}

void TextView::deleteSelectionOrUpTo(qsizetype (TextView::*end)(qsizetype) const)
{
    if (m_anchor != m_caret) {
        replaceSelection(QString(), TextBuffer::EditKind::Command);
        return;
    }
    const qsizetype to = (this->*end)(m_caret);
    edit(std::min(m_caret, to), std::max(m_caret, to), QString(), TextBuffer::EditKind::Deleting);
}

void TextView::inputMethodEvent(QInputMethodEvent* event)
{
    // Composing over a selection replaces it, as in Qt's text edits: the selected text goes
    // when the preedit starts, and the commit that follows types in its place, the two one
    // undo step as typing is.
    attempt([&] {
        const bool composingStarts =
            !event->preeditString().isEmpty() && !m_layouts.preedit().isActive();
        if (composingStarts && m_anchor != m_caret)
            replaceSelection(QString(), TextBuffer::EditKind::Typing);
        // The preedit goes first: the commit then places the caret, and the preedit with it.
        showPreedit(event);
        if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
            qsizetype from = selectionStart();
            qsizetype to = selectionEnd();
            if (event->replacementLength() > 0) {
                from = m_buffer.caretPosition(m_caret + event->replacementStart());
                to = m_buffer.caretPosition(from + event->replacementLength());
            }
            edit(from, to, ForeignText::toText(event->commitString()),
                 TextBuffer::EditKind::Typing);
        }
    });
    event->accept();
}

void TextView::showPreedit(const QInputMethodEvent* event)
{
    Preedit preedit;
    if (!event->preeditString().isEmpty()) {
        preedit.line = m_buffer.lineOf(m_caret);
        preedit.offset = m_caret - m_buffer.lineStart(preedit.line);
        preedit.text = event->preeditString();
    }
    m_preeditCursor = preedit.text.size();
    m_preeditCursorShown = true;
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = attribute.value.value<QTextFormat>().toCharFormat();
            if (format.isValid())
                preedit.formats.append({attribute.start, attribute.length, format});
        } else if (attribute.type == QInputMethodEvent::Cursor) {
            m_preeditCursor = attribute.start;
            m_preeditCursorShown = attribute.length != 0;
        }
    }
    // The last screenful is found walking up from the end of the text to the row above its
    // top, and a preedit text changes the rows of its own line alone: only one in those lines,
    // before or after this event, may move the screenful's top.
    const qsizetype firstLineWalked = m_lastTop ? m_buffer.lineOf(*m_lastTop) - 1 : 0;
    const auto movesLastTop = [firstLineWalked](const Preedit& shown) {
        return shown.isActive() && shown.line >= firstLineWalked;
    };
    if (movesLastTop(m_layouts.preedit()) || movesLastTop(preedit))
        m_lastTop.reset();
    m_layouts.setPreedit(std::move(preedit));
    updateScrollBars();
    ensureCaretVisible();
    updateWholeView();
}

QVariant TextView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const std::pair<qsizetype, qsizetype> surrounding = surroundingText();
    const qsizetype start = surrounding.first;
    const qsizetype end = surrounding.second;
    const auto inSurrounding = [start, end](qsizetype position) {
        return std::clamp(position, start, end) - start;
    };
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle: {
        const Spot caret = caretSpot();
        const std::optional<qreal> top = pieceTop(caret.line, caret.piece);
        const QRect rect =
            top ? caretRect(layoutOf(caret.line, caret.piece), *top, caret.offset) : QRect();
        return rect.translated(viewport()->pos());
    }
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        return int(inSurrounding(m_caret));
    case Qt::ImAnchorPosition:
        return int(inSurrounding(m_anchor));
    case Qt::ImSurroundingText:
        return m_buffer.mid(start, end - start);
    case Qt::ImCurrentSelection: {
        const qsizetype from = inSurrounding(selectionStart());
        return m_buffer.mid(start + from, inSurrounding(selectionEnd()) - from);
    }
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// The caret's line, or in a long line the stretch around the caret: an input method needs
// no more, and a line of many megabytes would be costly to hand over at every caret move.
std::pair<qsizetype, qsizetype> TextView::surroundingText() const
{
    constexpr qsizetype reach = 1024;
    const qsizetype line = m_buffer.lineOf(m_caret);
    const qsizetype start = std::max(m_buffer.lineStart(line), m_caret - reach);
    const qsizetype end = std::min(m_buffer.lineEnd(line), m_caret + reach);
    // Not between the halves of a surrogate pair.
    const auto inside = [this](qsizetype position) {
        return position > 0 && position < m_buffer.size() &&
               m_buffer.at(position - 1).isHighSurrogate() &&
               m_buffer.at(position).isLowSurrogate();
    };
    return {inside(start) ? start + 1 : start, inside(end) ? end - 1 : end};
}
