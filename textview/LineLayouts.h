#pragma once

#include "textview/AdvanceBounds.h"
#include "textview/LinePieces.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <map>
#include <memory>
#include <utility>

class TextBuffer;

// The text an input method is composing, shown inside a line at offset but not yet part of
// the text.
struct Preedit {
    qsizetype line = -1;
    qsizetype offset = 0;
    QString text;
    QList<QTextLayout::FormatRange> formats; // from the start of text

    bool isActive() const { return !text.isEmpty(); }
};

// The laid-out pieces of the lines of a view, each laid out when first asked for and kept
// while it may be shown again: those around the view stay, up to a bound on the characters
// laid out, until their line changes or the width or the font does. A view asks only for the
// pieces it shows, so a huge text or a huge line costs no more to show than a small one, and
// the rows of a piece it only passes over are counted without a layout where they surely
// are one. Offsets into a layout count its text, which holds the preedit text as well when
// the piece has it.
class LineLayouts {
public:
    void setFont(const QFont& font);
    // The width at which rows wrap.
    void setWidth(qreal width);
    void setPreedit(Preedit preedit);
    const Preedit& preedit() const { return m_preedit; }

    const QTextLayout& layout(const TextBuffer& buffer, qsizetype line, const LinePiece& piece);
    // The layout of the piece if it is laid out already.
    const QTextLayout* laidOut(qsizetype line, const LinePiece& piece) const;
    // The rows of the piece: one when it surely fits in one, else as many as its layout has.
    int rowCount(const TextBuffer& buffer, qsizetype line, const LinePiece& piece);
    static qreal height(const QTextLayout& layout);

    // Where offset (from the line's start) stands in the piece's layout, and back.
    qsizetype layoutOffset(qsizetype line, const LinePiece& piece, qsizetype offset) const;
    qsizetype lineOffset(qsizetype line, const LinePiece& piece, qsizetype layoutOffset) const;

    // Forgets the layouts of the lines [first, first + before), which are now [first, first +
    // after), and renumbers those that follow. The first line's characters before
    // unchangedPrefix are as they were: the pieces made of them alone stay.
    void linesReplaced(qsizetype first, qsizetype before, qsizetype after,
                       qsizetype unchangedPrefix = 0);
    void clear();
    // A line and the index of one of its pieces.
    using Key = std::pair<qsizetype, qsizetype>;
    // Keeps memory bounded: once many characters are laid out, forgets the pieces farthest
    // from [first, last] until a good part of the bound is free again. It ends the life of
    // layouts that layout() handed out, so it is called where none is held.
    void trim(Key first, Key last);

private:
    struct Entry {
        std::unique_ptr<QTextLayout> layout;
        qsizetype characters = 0;
    };
    using Layouts = std::map<Key, Entry>;

    bool holdsPreedit(qsizetype line, const LinePiece& piece) const;
    std::unique_ptr<QTextLayout> layOut(const QString& text, qsizetype line,
                                        const LinePiece& piece) const;
    void forgetAround(qsizetype line, qsizetype offset);
    Layouts::iterator forget(Layouts::iterator from, Layouts::iterator to);

    Layouts m_layouts;
    qsizetype m_characters = 0; // laid out in all
    AdvanceBounds m_advances;
    QFont m_font;
    qreal m_width = 0;
    Preedit m_preedit;
};
