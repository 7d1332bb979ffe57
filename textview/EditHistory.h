#pragma once

#include "textview/TextMark.h"

#include <QString>
#include <optional>
#include <vector>

// One replacement in a text: the characters removed at position gave way to inserted, the
// marks of the removed ones to those of the inserted ones (relative to position), and the
// text's attribute (TextBuffer::attribute) went from one value to another. The marks of
// either side may take in one just after its characters: the text's end mark, or the one
// whose place a mark at the end of the other side takes. inPlace: the view stays where it
// was after it, and after its undo and redo.
struct Edit {
    qsizetype position = 0;
    QString removed;
    QString inserted;
    TextMarks removedMarks;
    TextMarks insertedMarks;
    quint32 attributeBefore = 0;
    quint32 attributeAfter = 0;
    bool inPlace = false;

    // The replacement that takes this one back.
    Edit inverse() const
    {
        return {position,     inserted,       removed,         insertedMarks,
                removedMarks, attributeAfter, attributeBefore, inPlace};
    }
};

// The undo and redo steps of a text. Typing is grouped as in ordinary editors: characters
// typed one after the other are one step, and so is a run of Backspace or of Delete; a
// typed line break, a caret moved elsewhere or any other edit starts a new step.
//
// Recording and stepping come in two halves, so that the text can change between them: the
// first allocates what the history needs, room in the last step included, and changes
// nothing the history records; the second cannot fail.
class EditHistory {
public:
    // InPlace: a command after which the view stays where it was, such as a replace-all.
    enum class Kind { Typing, Deleting, Command, InPlace };

    // An edit made ready for the history: the step it adds, the edit the last step takes at
    // its end, or the last step grown at its start.
    class Entry {
    private:
        friend class EditHistory;
        // How the edit joins the history: as a step of its own, as the end of the last step
        // (typing or Delete, taken in place), or as its start (Backspace, the step put
        // together anew).
        enum class Growth { NewStep, AtEnd, AtStart };
        Entry(Edit step, Kind kind, Growth growth)
            : m_step(std::move(step)), m_kind(kind), m_growth(growth)
        {
        }
        Edit m_step;
        Kind m_kind;
        Growth m_growth;
    };

    void clear();
    Entry prepare(const Edit& edit, Kind kind);
    // Drops what was undone and records the entry, prepared since the last change of the
    // history.
    void record(Entry entry) noexcept;
    // Ends the running group, so that the next typing starts a step of its own.
    void endGroup() { m_grouping = false; }

    // The edit to apply to take the last step back, or to do again the last undone one;
    // none when there is none. Applied, it is passed with stepBack or stepForward.
    std::optional<Edit> nextUndo() const;
    std::optional<Edit> nextRedo() const;
    void stepBack() noexcept;
    void stepForward() noexcept;

private:
    Entry::Growth growthBy(const Edit& edit, Kind kind) const;

    std::vector<Edit> m_steps;
    size_t m_done = 0; // m_steps[0, m_done) are done, the rest undone
    Kind m_lastKind = Kind::Command;
    bool m_grouping = false;
};
