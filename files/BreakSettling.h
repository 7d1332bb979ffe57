#pragma once

#include "files/FileFormat.h"
#include "textview/TextMark.h"

#include <array>
#include <vector>

// The file's usual line break settled after decoding: the kind most of its breaks are.
namespace BreakSettling {

// The most frequent kind of the counts (by LineBreak), `usual` where it ties for the most.
LineBreak predominant(const std::array<qsizetype, 3>& counts, LineBreak usual);

// The marks of a text decoded with the usual break `from`, made for `to`: breaks of kind
// `to` lose their break mark, those of kind `from` get one. breakEnds tells where every
// break ends (its CR stands two characters before).
TextMarks remarked(const TextMarks& marks, const std::vector<qsizetype>& breakEnds, LineBreak from,
                   LineBreak to);

} // namespace BreakSettling
