#pragma once

#include <QStringView>
#include <vector>

// Where each line of a text starts, the lines ending in CR LF: line 0 starts at 0 and line n
// just after the n-th CR LF. A lone CR or LF is a character like any other.
class LineIndex {
public:
    LineIndex();

    // Indexes a whole text in one pass.
    void rebuild(QStringView text);
    // Follows a replacement of removed characters at position by inserted ones. before is
    // the character ahead of position and after the one that followed the removed
    // characters (a null QChar at either end of the text): a CR LF pair may form or break
    // there as well.
    void replace(qsizetype position, qsizetype removed, QStringView inserted, QChar before,
                 QChar after);

    qsizetype lineCount() const { return qsizetype(m_starts.size()); }
    qsizetype lineStart(qsizetype line) const { return m_starts[size_t(line)]; }
    // The line that holds position; a line break belongs to the line it ends.
    qsizetype lineOf(qsizetype position) const;

private:
    std::vector<qsizetype> m_starts;
};
