/*
 * Times steps in a text box inside a child process. viewStepRuns passes the steps, the kind of
 * text and its argument as strings; takeViewSteps turns them back, fills the box, shows it, takes
 * the steps and prints the runs as one line of text. Within the child, take chooses how a step is
 * prepared and repeated, and stepRuns does the timing.
 */
#include "bench/ViewSteps.h"

#include "bench/ChildProcess.h"
#include "bench/Exposed.h"
#include "bench/Keys.h"
#include "bench/Timing.h"
#include "bench/WordText.h"
#include "platform/RichTextBox.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int repetitions = 7;
constexpr int pageDowns = 1'000;
constexpr int jumpsToEnd = 20;

int repaint(RichTextBox& box)
{
    // repaint() paints before it returns, where update() would only queue the painting and leave
    // it out of the time. The 0 is there for secondsOf, which stores a result.
    box.viewport()->repaint();
    return 0;
}

void jumpToStart(RichTextBox& box)
{
    press(box, Qt::Key_Home, Qt::ControlModifier);
}

void jumpToEnd(RichTextBox& box)
{
    press(box, Qt::Key_End, Qt::ControlModifier);
}

// Each run first sets the scene, untimed and painted, then times the step with the repaint
// that follows it.
template <typename Scene, typename Step>
Runs stepRuns(RichTextBox& box, int runs, const Scene& scene, const Step& step)
{
    QList<double> seconds;
    for (int run = 0; run < runs; ++run) {
        scene();
        repaint(box);
        seconds.append(secondsOf([&] {
            step();
            return repaint(box);
        }));
    }
    return Runs(seconds);
}

// A key typed at the start leaves work behind for the far end of the text, if the text box
// defers any; the timed key is the first after the jump.
template <typename Jump> Runs keyAfterJump(RichTextBox& box, const Jump& jump)
{
    return stepRuns(
        box, repetitions,
        [&] {
            jumpToStart(box);
            typeCharacter(box);
            repaint(box);
            jump();
        },
        [&] { typeCharacter(box); });
}

Runs take(ViewSteps steps, RichTextBox& box)
{
    const auto fromTheStart = [&] { jumpToStart(box); };
    switch (steps) {
    case ViewSteps::KeyAfterJumpToEnd:
        return keyAfterJump(box, [&] { jumpToEnd(box); });
    case ViewSteps::KeyAfterJumpToMiddle:
        return keyAfterJump(box, [&] {
            // Taken anew in each run, because the characters typed so far have lengthened the
            // text. Equal ends select nothing and just place the caret.
            const qsizetype middle = box.buffer().size() / 2;
            box.setSelection(middle, middle);
        });
    case ViewSteps::SelectAllAndCopy:
        return stepRuns(box, repetitions, fromTheStart, [&] {
            press(box, Qt::Key_A, Qt::ControlModifier);
            press(box, Qt::Key_C, Qt::ControlModifier);
        });
    case ViewSteps::PageDowns:
        // From the start once: each Page Down goes on from the one before.
        jumpToStart(box);
        // Nothing to set before a run: each run is one key press, so the median is the time of a
        // single Page Down.
        return stepRuns(
            box, pageDowns, [] {}, [&] { press(box, Qt::Key_PageDown); });
    case ViewSteps::JumpsToEnd:
        return stepRuns(box, jumpsToEnd, fromTheStart, [&] { jumpToEnd(box); });
    }
    return {};
}

bool fill(RichTextBox& box, StepText::Kind kind, const QString& argument)
{
    switch (kind) {
    case StepText::Kind::OneLine:
        box.load(wordLine(argument.toLongLong()));
        return true;
    case StepText::Kind::Lines:
        box.load(wordLines(argument.toLongLong()));
        return true;
    case StepText::Kind::ShortText:
        box.load(shortWordText());
        return true;
    case StepText::Kind::File:
        // Only the file can report a failure; takeViewSteps then exits without printing any runs.
        return box.LoadFile(argument);
    }
    return false;
}

} // namespace

Runs viewStepRuns(ViewSteps steps, const StepText& text)
{
    // The order is fixed by takeViewSteps, which reads steps, kind and argument as values 0, 1 and
    // 2.
    return childRuns({u"view-steps"_s, QString::number(int(steps)), QString::number(int(text.kind)),
                      text.argument});
}

int takeViewSteps(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = roleArguments();
    RichTextBox box;
    // One size for every text, so that the repaints cover the same area.
    box.resize(800, 600);
    if (!fill(box, StepText::Kind(arguments.value(1).toInt()), arguments.value(2)))
        return EXIT_FAILURE;
    showExposed(box);
    const Runs runs = take(ViewSteps(arguments.value(0).toInt()), box);
    std::printf("%s\n", qPrintable(runs.toText()));
    return EXIT_SUCCESS;
}
