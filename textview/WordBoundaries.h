#pragma once

#include <QStringView>
#include <utility>

namespace WordBoundaries {

// The word that a double click on the character at offset selects, as [from, to) within
// text (a window of a line: a word that runs past the window ends at its edge). In Japanese
// a word is a run of one kind of character: kanji (with 々), hiragana, katakana or
// half-width katakana; the long vowel mark ー and combining marks go with the run they
// follow. Letters, digits, punctuation and other scripts follow the Unicode word boundaries
// (so "don't" and "3.14" stay whole, full-width letters and digits included). An offset at
// the end of the text stands for the last character.
std::pair<qsizetype, qsizetype> wordAround(QStringView text, qsizetype offset);

} // namespace WordBoundaries
