/*
 * Walks the marks and the occurrences together in one pass, both in ascending order, so that each
 * surviving mark shifts by the length difference times the occurrences passed.
 */
#include "textview/ReplacedMarks.h"

TextMarks marksAfter(const TextMarks& marks, qsizetype from, const Replacements& replacements)
{
    TextMarks moved;
    moved.reserve(marks.size());
    const qsizetype step = replacements.replacementLength - replacements.findLength;
    size_t passed = 0; // occurrences wholly before the mark
    for (const TextMark& mark : marks) {
        const qsizetype position = from + mark.position;
        while (passed < replacements.at.size() &&
               replacements.at[passed] + replacements.findLength <= position)
            ++passed;
        if (passed < replacements.at.size() && replacements.at[passed] <= position)
            continue; // its character was replaced
        // With a step of 2, a mark at 10 behind three occurrences lands at 16.
        moved.push_back({mark.position + qsizetype(passed) * step, mark.value});
    }
    return moved;
}
