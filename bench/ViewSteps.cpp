#include "bench/ViewSteps.h"

#include "bench/ChildProcess.h"
#include "bench/Exposed.h"
#include "bench/Timing.h"
#include "bench/WordText.h"
#include "platform/RichTextBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int repetitions = 7;
constexpr int pageDowns = 1'000;
constexpr int jumpsToEnd = 20;

void press(RichTextBox& box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const QString& text = QString())
{
    QKeyEvent pressed(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&box, &pressed);
    QKeyEvent released(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&box, &released);
}

int repaint(RichTextBox& box)
{
    box.viewport()->repaint();
    return 0;
}

int typeCharacter(RichTextBox& box)
{
    press(box, Qt::Key_X, Qt::NoModifier, u"x"_s);
    return repaint(box);
}

// A key typed at the start leaves work behind for the far end of the text, if the text box
// defers any; the timed key comes first after the jump.
template <typename Jump> Runs keyAfterJump(RichTextBox& box, const Jump& jump)
{
    QList<double> seconds;
    for (int run = 0; run < repetitions; ++run) {
        press(box, Qt::Key_Home, Qt::ControlModifier);
        typeCharacter(box);
        jump();
        repaint(box);
        seconds.append(secondsOf([&] { return typeCharacter(box); }));
    }
    return Runs(seconds);
}

Runs selectAllAndCopy(RichTextBox& box)
{
    return timedRuns(repetitions, [&] {
        press(box, Qt::Key_A, Qt::ControlModifier);
        press(box, Qt::Key_C, Qt::ControlModifier);
        return repaint(box);
    });
}

Runs pageDownRuns(RichTextBox& box)
{
    return timedRuns(pageDowns, [&] {
        press(box, Qt::Key_PageDown);
        return repaint(box);
    });
}

Runs jumpToEndRuns(RichTextBox& box)
{
    QList<double> seconds;
    for (int run = 0; run < jumpsToEnd; ++run) {
        press(box, Qt::Key_Home, Qt::ControlModifier);
        repaint(box);
        seconds.append(secondsOf([&] {
            press(box, Qt::Key_End, Qt::ControlModifier);
            return repaint(box);
        }));
    }
    return Runs(seconds);
}

Runs take(ViewSteps steps, RichTextBox& box)
{
    switch (steps) {
    case ViewSteps::KeyAfterJumpToEnd:
        return keyAfterJump(box, [&] { press(box, Qt::Key_End, Qt::ControlModifier); });
    case ViewSteps::KeyAfterJumpToMiddle:
        return keyAfterJump(box, [&] {
            const qsizetype middle = box.buffer().size() / 2;
            box.setSelection(middle, middle);
        });
    case ViewSteps::SelectAllAndCopy:
        return selectAllAndCopy(box);
    case ViewSteps::PageDowns:
        return pageDownRuns(box);
    case ViewSteps::JumpsToEnd:
        return jumpToEndRuns(box);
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
        return box.LoadFile(argument);
    }
    return false;
}

} // namespace

Runs viewStepRuns(ViewSteps steps, const StepText& text)
{
    return childRuns({u"view-steps"_s, QString::number(int(steps)), QString::number(int(text.kind)),
                      text.argument});
}

int takeViewSteps(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = roleArguments();
    RichTextBox box;
    box.resize(800, 600);
    if (!fill(box, StepText::Kind(arguments.value(1).toInt()), arguments.value(2)))
        return EXIT_FAILURE;
    showExposed(box);
    const Runs runs = take(ViewSteps(arguments.value(0).toInt()), box);
    std::printf("%s\n", qPrintable(runs.toText()));
    return EXIT_SUCCESS;
}
