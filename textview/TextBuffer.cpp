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

LineColumn TextBuffer::lineColumnOf(qsizetype position) const
{
    const qsizetype line = lineOf(position);
    return {line, position - lineStart(line)};
}

qsizetype TextBuffer::positionOf(LineColumn place) const
{
    const qsizetype line = std::clamp<qsizetype>(place.line, 0, lineCount() - 1);
    const qsizetype start = lineStart(line);
    return start + std::clamp<qsizetype>(place.column, 0, lineEnd(line) - start);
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
    const Edit edit{from, mid(from, to - from), text,        removedMarks(from, to),
                    {},   m_attribute,          m_attribute, kind == EditKind::InPlace};
    return record(edit, kind);
}

TextChange TextBuffer::replace(qsizetype from, qsizetype to, const QString& text, TextMarks marks,
                               quint32 attribute, EditKind kind)
{
    const bool marksTheEnd = !marks.empty() && marks.back().position == text.size();
    return record({from, mid(from, to - from), text, removedMarks(from, to, marksTheEnd),
                   std::move(marks), m_attribute, attribute, kind == EditKind::InPlace},
                  kind);
}

QString TextBuffer::midWithLf(qsizetype position, qsizetype length) const
{
    return m_text.midWithLf(position, length, m_threads);
}

std::optional<TextChange> TextBuffer::undo()
{
    m_history.endGroup();
    const std::optional<Edit> edit = m_history.nextUndo();
    if (!edit)
        return std::nullopt;
    const TextChange change = apply(*edit);
    m_history.stepBack();
    return change;
}

std::optional<TextChange> TextBuffer::redo()
{
    m_history.endGroup();
    const std::optional<Edit> edit = m_history.nextRedo();
    if (!edit)
        return std::nullopt;
    const TextChange change = apply(*edit);
    m_history.stepForward();
    return change;
}

QString TextBuffer::invariantFailure() const
{
    using namespace Qt::Literals::StringLiterals;
    QString failure = m_text.invariantFailure();
    if (!failure.isEmpty())
        return failure;
    const TextMarks all = m_marks.in(0, size() + 1);
    for (size_t index = 0; index < all.size(); ++index) {
        if (all[index].position < 0 || all[index].position > size() ||
            (index > 0 && all[index].position <= all[index - 1].position))
            return u"mark %1 of %2 stands at %3 in a text of %4"_s.arg(index)
                .arg(all.size())
                .arg(all[index].position)
                .arg(size());
    }
    if (qsizetype(all.size()) != m_marks.size())
        return u"%1 marks, %2 of them within the text"_s.arg(m_marks.size()).arg(all.size());
    for (int bit = 0; bit < 8; ++bit) {
        const auto withBit = std::count_if(all.begin(), all.end(), [bit](const TextMark& mark) {
            return (mark.value & (1u << bit)) != 0;
        });
        if (withBit != m_marks.countWithBit(bit))
            return u"%1 marks have bit %2, counted %3"_s.arg(withBit).arg(bit).arg(
                m_marks.countWithBit(bit));
    }
    return {};
}

// The marks an edit of [from, to) removes: those of the characters, and the one at to as well
// when the whole text goes or when the edit brings a mark of its own there.
TextMarks TextBuffer::removedMarks(qsizetype from, qsizetype to, bool marksTo) const
{
    return marks(from, marksTo || (from == 0 && to == size()) ? to + 1 : to);
}

TextChange TextBuffer::record(const Edit& edit, EditKind kind)
{
    EditHistory::Entry entry = m_history.prepare(edit, kind);
    const TextChange change = apply(edit);
    m_history.record(std::move(entry));
    return change;
}

// Whatever it allocates comes before the first change, so that an edit that cannot get its
// memory leaves the text, its marks and its attribute as they were.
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
        TextMarks marks = edit.insertedMarks;
        m_text.load(edit.inserted);
        m_marks.assign(std::move(marks));
    } else {
        m_marks.reserve(qsizetype(edit.insertedMarks.size()));
        m_text.replace(position, edit.removed.size(), edit.inserted);
        // The removed marks may take in the one just after the characters, whose place a mark
        // at the end of the inserted ones takes.
        const bool removesMarkAfter =
            !edit.removedMarks.empty() && edit.removedMarks.back().position == edit.removed.size();
        m_marks.replace(position, edit.removed.size(), edit.inserted.size(), removesMarkAfter);
        m_marks.insert(position, edit.insertedMarks);
    }
    // Only an edit that changed the attribute sets it: a change made outside the history
    // since (TextBuffer::setAttribute) stays when an earlier typing is undone.
    if (edit.attributeBefore != edit.attributeAfter)
        m_attribute = edit.attributeAfter;
    const qsizetype newEnd = position + edit.inserted.size();
    const qsizetype linesAfter = lineOf(std::min(newEnd + 1, size())) - firstLine + 1;
    return {position,    edit.removed.size(), edit.inserted.size(), firstLine,
            linesBefore, linesAfter,          edit.removed,         edit.inPlace};
}
