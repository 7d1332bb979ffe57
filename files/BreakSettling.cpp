/*
 * Finds the most frequent line break and rewrites the marks to suit it, in one pass over marks and
 * breaks together; both must be in ascending order.
 */
#include "files/BreakSettling.h"

#include "files/OriginalForm.h"

namespace BreakSettling {

LineBreak predominant(const std::array<qsizetype, 3>& counts, LineBreak usual)
{
    LineBreak most = usual;
    for (size_t kind = 0; kind < counts.size(); ++kind) {
        // Strictly more, so a tie keeps usual: counts 4, 4, 1 with usual 1 stay at 1.
        if (counts[kind] > counts[size_t(most)])
            most = LineBreak(kind);
    }
    return most;
}

TextMarks remarked(const TextMarks& marks, const std::vector<qsizetype>& breakEnds, LineBreak from,
                   LineBreak to)
{
    TextMarks result;
    result.reserve(marks.size());
    auto next = marks.begin();
    for (const qsizetype breakEnd : breakEnds) {
        const qsizetype crAt = breakEnd - 2;
        while (next != marks.end() && next->position < crAt)
            result.push_back(*next++);
        quint32 value = 0;
        if (next != marks.end() && next->position == crAt)
            value = (next++)->value;
        // A break without a break mark is of kind from; a third kind keeps its mark.
        const LineBreak kind = OriginalForm::breakOf(value).value_or(from);
        value =
            kind == to ? OriginalForm::withoutBreak(value) : OriginalForm::withBreak(value, kind);
        // Zero means no mark; whatever withoutBreak leaves in the value stays marked.
        if (value != 0)
            result.push_back({crAt, value});
    }
    result.insert(result.end(), next, marks.end());
    return result;
}

} // namespace BreakSettling
