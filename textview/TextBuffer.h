#pragma once

#include "textview/EditHistory.h"
#include "textview/MarkList.h"
#include "textview/TextBlocks.h"

#include <QString>
#include <optional>

// What one change did to the text and to its lines: the characters [position, position +
// removed) became added characters, and the lines [firstLine, firstLine + linesBefore)
// became [firstLine, firstLine + linesAfter). The line range may take in a neighbour line
// that only stood beside the change. removedText holds the removed characters, shared with
// the undo history; a load leaves it empty, its change being the whole text. inPlace: the
// view is to stay where it was (an edit of the kind InPlace, or its undo or redo).
struct TextChange {
    qsizetype position = 0;
    qsizetype removed = 0;
    qsizetype added = 0;
    qsizetype firstLine = 0;
    qsizetype linesBefore = 0;
    qsizetype linesAfter = 0;
    QString removedText;
    bool inPlace = false;
};

// A place in the text by its line and its column (the UTF-16 characters before it in its
// line), which stays meaningful across an edit that moves positions.
struct LineColumn {
    qsizetype line = 0;
    qsizetype column = 0;
};

// The text of a view with its lines and its undo history. Lines end in CR LF and positions
// count the UTF-16 characters of the text from 0, a line break counting two; the text is
// expected to hold no lone CR or LF (LineBreaks::toCrLf gives such a text).
//
// The text may carry marks (TextMark) that move with it, and one attribute, a value of the
// text as a whole; both are its owner's to give meaning to (what the file it came from held
// beyond its characters, say) and both follow undo and redo.
//
// An edit, an undo, a redo and a load allocate all they need before they change anything:
// when the memory runs out they throw std::bad_alloc and leave the text, its marks, its
// attribute and its history as they were.
class TextBuffer {
public:
    using EditKind = EditHistory::Kind;
    using Piece = TextBlocks::Piece;

    // blockSize is the planned number of characters of a block of the text (TextBlocks).
    explicit TextBuffer(qsizetype blockSize = TextBlocks::defaultBlockSize);

    // A piece of a text to load, its characters cut into the blocks of this buffer and
    // shared, not copied; the second form takes the breaks as known already, where each CR
    // LF ends, in order. The pieces of one text may be made on several threads at once.
    Piece piece(QString characters) const;
    Piece piece(QString characters, std::span<const qsizetype> breakEnds) const;

    // Takes a whole text with its marks and attribute, indexes its lines in one pass and
    // starts a fresh history.
    TextChange load(QString text, TextMarks marks = {}, quint32 attribute = 0);
    // The same for a text in pieces (piece()), in order.
    TextChange load(std::vector<Piece> pieces, TextMarks marks = {}, quint32 attribute = 0);

    qsizetype size() const { return m_text.size(); }
    // Cheapest when called for positions one after the other.
    QChar at(qsizetype position) const { return m_text.at(position); }
    QString mid(qsizetype position, qsizetype length) const { return m_text.mid(position, length); }
    // The same with each CR LF pair among the characters as one LF, as the clipboard takes
    // text: one pass over them, on the threads the buffer may use.
    QString midWithLf(qsizetype position, qsizetype length) const;
    // The threads the buffer may spread long work over.
    void setThreads(TextThreads threads) { m_threads = std::move(threads); }
    // The whole text: a loaded text is shared rather than copied until its first edit; an
    // edited one is put together.
    QString text() const { return m_text.text(); }
    // The text as its blocks hold it, to read without a copy: put together in order, the
    // blocks are text(); none is empty but the one block of an empty text. Several threads
    // may read them at once while nothing edits the text.
    qsizetype blockCount() const { return m_text.blockCount(); }
    QStringView block(qsizetype index) const { return m_text.block(index); }

    qsizetype lineCount() const { return m_text.lineCount(); }
    qsizetype lineOf(qsizetype position) const { return m_text.lineOf(position); }
    qsizetype lineStart(qsizetype line) const { return m_text.lineStart(line); }
    // Where the line's characters end, before its CR LF.
    qsizetype lineEnd(qsizetype line) const;
    QString lineText(qsizetype line) const;

    LineColumn lineColumnOf(qsizetype position) const;
    // The position at the line and column, each limited to the text: beyond the last line is
    // the last line, beyond a line's end is its end.
    qsizetype positionOf(LineColumn place) const;

    // Whether position stands between the CR and the LF of a line break.
    bool splitsLineBreak(qsizetype position) const;
    // The position itself, or the one before the CR when position splits a line break;
    // limited to the text.
    qsizetype caretPosition(qsizetype position) const;

    // Replaces the characters [from, to) with text and records the edit for undo.
    TextChange replace(qsizetype from, qsizetype to, const QString& text,
                       EditKind kind = EditKind::Command);
    // The same, the new characters coming with marks (relative to from) and the text taking
    // a new attribute, as one undo step. A mark at the new characters' end takes the place of
    // the one at to: appended, the new text's end mark describes the new end.
    TextChange replace(qsizetype from, qsizetype to, const QString& text, TextMarks marks,
                       quint32 attribute, EditKind kind = EditKind::Command);

    // The marks at [from, to), relative to from.
    TextMarks marks(qsizetype from, qsizetype to) const { return m_marks.in(from, to); }
    const MarkList& markList() const { return m_marks; }
    // Changes every mark's value, outside the history (a mark whose value becomes 0 goes).
    void changeMarks(quint32 (*change)(quint32)) { m_marks.change(change); }
    quint32 attribute() const { return m_attribute; }
    // Sets the attribute outside the history.
    void setAttribute(quint32 attribute) { m_attribute = attribute; }
    // Lets the next typing start a new undo step.
    void endEditGroup() { m_history.endGroup(); }

    std::optional<TextChange> undo();
    std::optional<TextChange> redo();

    // What is wrong with the text's blocks, its line index or its marks, or an empty string
    // when nothing is. The tests and the fuzzer ask after every edit.
    QString invariantFailure() const;
    // The test seam for the memory running out: from now on the requests of this text for
    // strings of at least `characters` characters (the copies of ranges, the characters an
    // edit puts together) throw std::bad_alloc once `granted` more of them have succeeded; a
    // negative size grants them all again. It changes nothing of the text itself, so even a
    // buffer seen as const takes it.
    void failAllocations(qsizetype characters, int granted = 0) const
    {
        m_text.allocation().failFrom(characters, granted);
    }

private:
    TextMarks removedMarks(qsizetype from, qsizetype to, bool marksTo = false) const;
    TextChange record(const Edit& edit, EditKind kind);
    TextChange apply(const Edit& edit);

    TextBlocks m_text;
    MarkList m_marks;
    quint32 m_attribute = 0;
    EditHistory m_history;
    TextThreads m_threads;
};
