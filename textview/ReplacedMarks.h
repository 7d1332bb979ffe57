#pragma once

#include "textview/TextMark.h"

// Where a replacement of many occurrences put its text, as a replace-all makes it: the
// positions, in order and apart, of the occurrences of one length that it replaced, each by
// text of one length.
struct Replacements {
    std::vector<qsizetype> at;
    qsizetype findLength = 0;
    qsizetype replacementLength = 0;

    // How much longer the text grew (shorter, below 0).
    qsizetype growth() const { return qsizetype(at.size()) * (replacementLength - findLength); }
};

// The marks of a span of the old text that starts at from (relative to from) after the
// replacements: each moves with its character, and the marks of replaced characters go with
// them. Relative to from in the new text, where the two texts agree up to from.
TextMarks marksAfter(const TextMarks& marks, qsizetype from, const Replacements& replacements);
