/*
 * Compares copying or cutting a whole large text in the editor's text box with a plain memcpy of
 * the same characters. The four measurements differ only in command and file size, and each starts
 * a child process with the "copy-steps" role. The child loads the file, times both sides in turn
 * and prints two lines, which the parent reads back as the two sets of runs.
 */
#include "bench/CopyBench.h"

#include "bench/ChildProcess.h"
#include "bench/FileBench.h"
#include "bench/LoadedBox.h"
#include "bench/Timing.h"
#include "platform/RichTextBox.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int repetitions = 5;

// The value crosses to the child as a number, 0 for Copy and 1 for Cut, and is cast back there.
enum class Command { Copy, Cut };

// The child's two lines of figures: the command's runs, then the memcpy's.
Measurement againstMemcpy(Command command, qsizetype megabytes)
{
    const QString name = command == Command::Copy ? u"Ctrl+A, Ctrl+C of all %1 MB Shift_JIS"_s
                                                  : u"Ctrl+A, Ctrl+X of all %1 MB Shift_JIS"_s;
    const ChildOutput output =
        childOutput({u"copy-steps"_s, QString::number(int(command)), shiftJisFile(megabytes)});
    Runs ours;
    Runs baseline;
    if (output.state == ChildOutput::State::OverLimit) {
        ours = Runs::overLimit(childTimeLimitSeconds());
    } else if (output.state == ChildOutput::State::Finished) {
        const QStringList lines = output.text.split(u'\n');
        // A missing line reads as an empty string here, not as an access out of range.
        ours = Runs::fromText(lines.value(0));
        baseline = Runs::fromText(lines.value(1));
    }
    return {name.arg(megabytes), ours, u"memcpy of its characters"_s, baseline,
            RatioGoal{0.0, 3.0, u"<= 3.0"_s}};
}

// The characters copied into memory of their own, as the simplest copy of a text would.
std::unique_ptr<char16_t[]> memcpyOf(const QString& text)
{
    // Plain new leaves the array uninitialised, so the timed span holds no extra pass that fills
    // it with zeros.
    std::unique_ptr<char16_t[]> copy(new char16_t[size_t(text.size())]);
    std::memcpy(copy.get(), text.utf16(), size_t(text.size()) * sizeof(char16_t));
    return copy;
}

} // namespace

Measurement copyAllOf50MB()
{
    return againstMemcpy(Command::Copy, 50);
}

Measurement cutAllOf50MB()
{
    return againstMemcpy(Command::Cut, 50);
}

Measurement copyAllOf500MB()
{
    return againstMemcpy(Command::Copy, 500);
}

Measurement cutAllOf500MB()
{
    return againstMemcpy(Command::Cut, 500);
}

// Each run selects all and times the command; a cut is undone after, untimed. The memcpy
// copies the text the box holds then.
int takeCopySteps(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = roleArguments();
    const auto command = Command(arguments.value(0).toInt());
    RichTextBox box;
    if (!showLoaded(box, arguments.value(1)))
        return EXIT_FAILURE;
    QList<double> ours;
    QList<double> copied;
    for (int run = 0; run < repetitions; ++run) {
        box.selectAll();
        ours.append(secondsOf([&] {
            command == Command::Copy ? box.copy() : box.cut();
            return 0;
        }));
        // Without the undo, the next run would find an empty box, and the memcpy below would have
        // nothing to copy.
        if (command == Command::Cut)
            box.undo();
        // Fetched outside the timed call, so that only the allocation and the copying count.
        const QString text = box.Text();
        copied.append(secondsOf([&] { return memcpyOf(text); }));
    }
    std::printf("%s\n%s\n", qPrintable(Runs(ours).toText()), qPrintable(Runs(copied).toText()));
    return EXIT_SUCCESS;
}
