#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <map>
#include <memory>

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

// The laid-out lines of a view, each laid out when first asked for and kept while it may be
// shown again. A view asks only for the lines it shows, so a huge text costs no more to show
// than a small one. Offsets into a layout count its text, which holds the preedit text as
// well when the line has it.
class LineLayouts {
public:
    void setFont(const QFont& font);
    // The width at which lines wrap.
    void setWidth(qreal width);
    void setPreedit(Preedit preedit);
    const Preedit& preedit() const { return m_preedit; }

    const QTextLayout& layout(const TextBuffer& buffer, qsizetype line);
    static qreal height(const QTextLayout& layout);

    // Where offset (an offset into the line's text) stands in the line's layout, and back.
    qsizetype layoutOffset(qsizetype line, qsizetype offset) const;
    qsizetype textOffset(qsizetype line, qsizetype layoutOffset) const;

    // Forgets the layouts of the lines [first, first + before), which are now [first, first +
    // after), and renumbers those that follow.
    void linesReplaced(qsizetype first, qsizetype before, qsizetype after);
    void clear() { m_layouts.clear(); }
    // Keeps memory bounded: forgets the lines outside [first, last] once many are kept. It
    // ends the life of layouts that layout() handed out, so it is called where none is held.
    void trim(qsizetype first, qsizetype last);

private:
    std::unique_ptr<QTextLayout> layOut(const QString& text, qsizetype line) const;
    void forget(qsizetype line) { m_layouts.erase(line); }

    using Layouts = std::map<qsizetype, std::unique_ptr<QTextLayout>>;
    Layouts m_layouts;
    QFont m_font;
    qreal m_width = 0;
    Preedit m_preedit;
};
