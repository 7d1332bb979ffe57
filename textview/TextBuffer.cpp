#include "textview/TextBuffer.h"

#include <algorithm>

TextBuffer::TextBuffer(qsizetype blockSize) : m_text(blockSize) {}

TextBuffer::Piece TextBuffer::piece(QString characters) const
{
    return Piece(std::move(characters), m_text.blockSize());
}

TextBuffer::Piece TextBuffer::piece(QString characters, std::span<const qsizetype> breakEnds) const
{
    return Piece(std::move(characters), breakEnds, m_text.blockSize());
}

TextChange TextBuffer::load(QString text, TextMarks marks, quint32 attribute)
{
    return load(TextBlocks::asOnePiece(std::move(text), m_text.blockSize()), std::move(marks),
                attribute);
}

TextChange TextBuffer::load(std::vector<Piece> pieces, TextMarks marks, quint32 attribute)
{
    TextChange change{0, size(), 0, 0, lineCount(), 0, {}};
    m_text.load(std::move(pieces));
    m_marks.assign(std::move(marks));
    m_attribute = attribute;
    m_history.clear();
    change.added = size();
    change.linesAfter = lineCount();
    return change;
}

qsizetype TextBuffer::lineEnd(qsizetype line) const
{
    return line + 1 < lineCount() ? lineStart(line + 1) - 2 : size();
}

QString TextBuffer::lineText(qsizetype line) const
{
    const qsizetype start = lineStart(line);
    return mid(start, lineEnd(line) - start);
}

bool TextBuffer::splitsLineBreak(qsizetype position) const
{
    return position > 0 && position < size() && at(position - 1) == u'\r' && at(position) == u'\n';
}

qsizetype TextBuffer::caretPosition(qsizetype position) const
{
    const qsizetype limited = std::clamp<qsizetype>(position, 0, size());
    return splitsLineBreak(limited) ? limited - 1 : limited;
}

TextChange TextBuffer::replace(qsizetype from, qsizetype to, const QString& text, EditKind kind)
{
    Edit edit{from, mid(from, to - from), text,       removedMarks(from, to),
              {},   m_attribute,          m_attribute};
    const TextChange change = apply(edit);
    m_history.record(std::move(edit), kind);
    return change;
}

TextChange TextBuffer::replace(qsizetype from, qsizetype to, const QString& text, TextMarks marks,
                               quint32 attribute)
{
    Edit edit{
        from,     mid(from, to - from), text, this->marks(from, to), std::move(marks), m_attribute,
        attribute};
    const TextChange change = apply(edit);
    m_history.record(std::move(edit), EditKind::Command);
    return change;
}

std::optional<TextChange> TextBuffer::undo()
{
    const std::optional<Edit> edit = m_history.undo();
    return edit ? std::optional(apply(*edit)) : std::nullopt;
}

std::optional<TextChange> TextBuffer::redo()
{
    const std::optional<Edit> edit = m_history.redo();
    return edit ? std::optional(apply(*edit)) : std::nullopt;
}

// The marks an edit of [from, to) removes: those of the characters, and the one at the end
// as well when the whole text goes.
TextMarks TextBuffer::removedMarks(qsizetype from, qsizetype to) const
{
    return marks(from, from == 0 && to == size() ? to + 1 : to);
}

TextChange TextBuffer::apply(const Edit& edit)
{
    const qsizetype position = edit.position;
    const qsizetype end = position + edit.removed.size();
    // The neighbours belong to the change's lines too: a pair may form or break with them.
    const qsizetype firstLine = lineOf(std::max<qsizetype>(position - 1, 0));
    const qsizetype linesBefore = lineOf(std::min(end + 1, size())) - firstLine + 1;

    // A whole text replaced by another (a replace-all, or its undo) becomes the blocks of the
    // new text as it is, shared with the history rather than copied.
    if (position == 0 && edit.removed.size() == size()) {
        m_text.load(edit.inserted);
        m_marks.assign({});
    } else {
        m_text.replace(position, edit.removed.size(), edit.inserted);
        m_marks.replace(position, edit.removed.size(), edit.inserted.size());
    }
    m_marks.insert(position, edit.insertedMarks);
    // Only an edit that changed the attribute sets it: a change made outside the history
    // since (TextBuffer::setAttribute) stays when an earlier typing is undone.
    if (edit.attributeBefore != edit.attributeAfter)
        m_attribute = edit.attributeAfter;
    const qsizetype newEnd = position + edit.inserted.size();
    const qsizetype linesAfter = lineOf(std::min(newEnd + 1, size())) - firstLine + 1;
    return {position,    edit.removed.size(), edit.inserted.size(), firstLine,
            linesBefore, linesAfter,          edit.removed};
}
