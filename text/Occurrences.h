#pragma once

#include <QStringView>
#include <array>

// Finds a fixed string in texts, character by character with letter case respected, in time
// linear in the text whatever the string. A plain scan for the first character serves the
// usual texts; where the text keeps nearly holding the string, the search goes on with the
// Two-Way algorithm of Crochemore and Perrin, which remembers how much of a periodic string
// it has already matched, with Horspool's skip on the last character of each window.
class Occurrences {
public:
    // Prepares the search for find, in time linear in find; find must outlive the object.
    explicit Occurrences(QStringView find);

    // Position of the first occurrence of find in text that begins at from or later, or -1.
    // An empty find string has no occurrence.
    qsizetype firstIn(QStringView text, qsizetype from) const;

private:
    // Characters are told apart in the skip table by their low byte only: a character that
    // shares it with one of find's only makes a shorter, still safe, skip.
    static constexpr size_t tableSize = 256;
    static size_t slotOf(char16_t c) { return c % tableSize; }

    qsizetype plainFirstIn(QStringView text, qsizetype from) const;
    qsizetype twoWayFirstIn(QStringView text, qsizetype from) const;
    qsizetype lastCharacterSkip(qsizetype skip, qsizetype matched) const;

    const QStringView m_find;
    // One past the last place in find of a character of the slot; 0 for a slot that no
    // character of find has.
    std::array<qsizetype, tableSize> m_afterLast{};
    // find splits at the critical position into find[0, m_split) and find[m_split, end).
    qsizetype m_split = 0;
    qsizetype m_period = 1;
    // Whether find repeats with m_period, so that a window moved by one period keeps the
    // characters it matched.
    bool m_periodic = false;
};
