#pragma once

#include <QString>

// A text held in one QString with a gap at the place of the last edit: typing moves no more
// than the characters between one edit and the next, however long the text. Reading the
// whole text closes the gap at the end, so text() shares the characters rather than copying
// them, until the next edit.
class GapBuffer {
public:
    // Takes the text as it is, without copying it.
    void assign(QString text);

    qsizetype size() const { return m_storage.size() - m_gapLength; }
    QChar at(qsizetype position) const;
    QString mid(qsizetype position, qsizetype length) const;
    QString text() const;

    // Replaces length characters at position with the given ones.
    void replace(qsizetype position, qsizetype length, QStringView with);

private:
    qsizetype gapEnd() const { return m_gapStart + m_gapLength; }
    void moveGapTo(qsizetype position) const;
    void closeGap() const;
    void reserveGap(qsizetype length);

    // The characters before the gap, the gap, then the characters after it. Moving the gap
    // changes no character of the text, so the const readers may move it.
    mutable QString m_storage;
    mutable qsizetype m_gapStart = 0;
    mutable qsizetype m_gapLength = 0;
};
