#pragma once

#include <QString>
#include <vector>

class TextAllocation;

// A run of characters of a text together with where its line breaks end. The characters
// may be a range of a string shared with others (a loaded text, a block that was split):
// the block then takes a copy of its own range only when it is first edited, so loading and
// splitting copy nothing. A line break is a CR LF pair; the text keeps every pair within
// one block, so the block's breaks follow from its own characters alone.
class TextBlock {
public:
    // The characters [offset, offset + length) of text, shared; their line breaks are
    // indexed in one pass.
    TextBlock(QString text, qsizetype offset, qsizetype length);
    // The same with the breaks known already: where each ends, relative to offset.
    TextBlock(QString text, qsizetype offset, qsizetype length, std::vector<qint32> breakEnds);

    qsizetype size() const { return m_length; }
    QStringView characters() const { return QStringView(m_text).sliced(m_offset, m_length); }
    QChar at(qsizetype position) const { return m_text.at(m_offset + position); }
    // The string that holds the characters, from offset on.
    const QString& storage() const { return m_text; }
    qsizetype offset() const { return m_offset; }

    qsizetype breakCount() const { return qsizetype(m_breakEnds.size()); }
    // Where the given break ends, just after its LF: the start of the line it begins.
    qsizetype breakEnd(qsizetype index) const { return m_breakEnds[size_t(index)]; }
    // How many breaks end at or before position.
    qsizetype breaksUpTo(qsizetype position) const;
    // How many breaks lie whole within the characters [from, to).
    qsizetype breaksWithin(qsizetype from, qsizetype to) const;

    // Writes the characters [from, to) to out, each break whole within them as one LF:
    // to - from - breaksWithin(from, to) characters.
    void writeWithLf(qsizetype from, qsizetype to, char16_t* out) const;

    // Takes its characters from storage, from offset on, where the same characters stand.
    void shareFrom(QString storage, qsizetype offset);

    // Replaces length characters at position with the given ones, in storage of the
    // block's own, and follows with the index of breaks. What it needs is allocated before
    // anything changes: when the memory runs out, the block stays as it was.
    void replace(qsizetype position, qsizetype length, QStringView with,
                 const TextAllocation& allocation);

private:
    bool ownsRoomFor(qsizetype length) const;
    void takeOwnCharacters(qsizetype length, const TextAllocation& allocation);
    std::vector<qint32> breakEndsAfter(qsizetype position, qsizetype length,
                                       QStringView with) const;
    void indexBreaks();

    QString m_text;
    qsizetype m_offset = 0;
    qsizetype m_length = 0;
    // Relative to the block, which never grows past a few times its planned size.
    std::vector<qint32> m_breakEnds;
};
