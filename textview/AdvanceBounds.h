#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>

class TextBuffer;

// Tells whether a stretch of text surely fits in one row of a width without laying it out.
// Each character counts the advance it has alone in the font, plus half an em for what its
// neighbours may do to it (kerning, another fallback font for the run around it); only
// characters that a layout sets one after the other count so: a mark, a control, a tab, a
// lone surrogate or a character of a script whose shaping joins or reorders characters
// needs the layout. A view counts the rows it passes over this way and lays out only the
// rows it draws. Each character is measured once per font.
class AdvanceBounds {
public:
    void setFont(const QFont& font);
    // Whether the characters [from, to) of buffer surely fit in one row of width.
    bool fitInOneRow(const TextBuffer& buffer, qsizetype from, qsizetype to, qreal width);

private:
    // The most the character advances a row, or a negative number when only a layout can
    // tell.
    qreal boundOf(char32_t character);

    QFontMetricsF m_metrics{QFont()};
    qreal m_margin = 0;
    QHash<char32_t, qreal> m_bounds;
};
