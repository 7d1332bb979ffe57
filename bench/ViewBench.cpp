/*
 * Builds the rows for typing, copying and scrolling in huge texts. Each function scales its size,
 * puts that size into the row's name and describes the text; stepsAgainstShortText then has the
 * steps taken in it and again in the short text, which is not scaled. Two rows are judged by their
 * ratio to that baseline, the other three by time alone.
 */
#include "bench/ViewBench.h"

#include "bench/FileBench.h"
#include "bench/Scale.h"
#include "bench/ViewSteps.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype million = 1'000'000;

const QString shortTextBaseline = u"same in a 100-line text"_s;
const RatioGoal withinThreeTimes{0.0, 3.0, u"<= 3.0"_s};
// The infinite ratio rules nothing out, which leaves the 0.050 seconds as the bound.
const RatioGoal underFiftyMilliseconds{0.0, qInf(), u"< 50 ms a step"_s, 0.050};

StepText generated(StepText::Kind kind, qsizetype length)
{
    // Travels as decimal text, since the child process takes its arguments as strings; fill() in
    // ViewSteps.cpp reads it back.
    return {kind, QString::number(length)};
}

// The steps in the text, against the same steps in the short text.
Measurement stepsAgainstShortText(const QString& name, ViewSteps steps, const StepText& text,
                                  const RatioGoal& goal)
{
    return {name, viewStepRuns(steps, text), shortTextBaseline,
            viewStepRuns(steps, {StepText::Kind::ShortText}), goal};
}

// The Shift_JIS text of the file rows, scaled with the view rows; at least one megabyte.
qsizetype shiftJisMegabytes()
{
    // At scale 0.01 the 500,000 bytes divide to 0, which max lifts to 1; at 0.5 the result is 25.
    return std::max<qsizetype>(1, scaled(50 * million) / million);
}

} // namespace

Measurement keyAtEndOfLongLine()
{
    const qsizetype length = scaled(20 * million);
    return stepsAgainstShortText(
        u"first key and repaint after Ctrl+End in a %1 M-character line"_s.arg(millions(length)),
        ViewSteps::KeyAfterJumpToEnd, generated(StepText::Kind::OneLine, length), withinThreeTimes);
}

Measurement keyInMiddleOfHugeText()
{
    // At full scale the QString holds 1 GB, two bytes a character.
    const qsizetype length = scaled(500 * million);
    return stepsAgainstShortText(
        u"first key and repaint after a jump to the middle of a %1 M-character text"_s.arg(
            millions(length)),
        ViewSteps::KeyAfterJumpToMiddle, generated(StepText::Kind::Lines, length),
        withinThreeTimes);
}

Measurement selectAllAndCopyLongLine()
{
    const qsizetype length = scaled(million);
    return stepsAgainstShortText(
        u"Ctrl+A, Ctrl+C and repaint in a %1 M-character line"_s.arg(millions(length)),
        ViewSteps::SelectAllAndCopy, generated(StepText::Kind::OneLine, length),
        RatioGoal{0.0, qInf(), u"< 50 ms"_s, 0.050});
}

Measurement pageDownsIn50MB()
{
    const qsizetype megabytes = shiftJisMegabytes();
    return stepsAgainstShortText(
        u"1,000 Page Down with repaint in %1 MB Shift_JIS, per step"_s.arg(megabytes),
        ViewSteps::PageDowns, {StepText::Kind::File, shiftJisFile(megabytes)},
        underFiftyMilliseconds);
}

Measurement jumpToEndIn50MB()
{
    const qsizetype megabytes = shiftJisMegabytes();
    return stepsAgainstShortText(
        u"Ctrl+End with repaint in %1 MB Shift_JIS"_s.arg(megabytes), ViewSteps::JumpsToEnd,
        {StepText::Kind::File, shiftJisFile(megabytes)}, underFiftyMilliseconds);
}
