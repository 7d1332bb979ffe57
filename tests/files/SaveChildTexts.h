#pragma once

#include <QString>

// The texts the saving child (save_child.cpp) writes, built the same way by the test that
// checks what it left.
namespace SaveChildTexts {

// A text of the given number of lines, each of them telling its kind.
inline QString text(QChar kind, int lines)
{
    QString text;
    text.reserve(qsizetype(lines) * 40);
    for (int line = 0; line < lines; ++line) {
        text += kind;
        text += QString::number(line);
        text += QStringView(u" 行目、日本語のテキストと ASCII text.\r\n");
    }
    return text;
}

} // namespace SaveChildTexts
