/*
 * Takes page moves, typing and heap growth in a text box, once on the large Shift_JIS file and
 * once on a short text as the baseline. For each side of a row the parent starts a child role with
 * the number of the step and a path; an empty path makes the child load the short text. The child
 * shows the box, puts the caret in the middle, lets the event loop settle and only then takes the
 * steps, since heap growth is counted from that state. It prints its figures as text in the form
 * Runs::fromText reads.
 */
#include "bench/PagesAndKeysBench.h"

#include "bench/ChildProcess.h"
#include "bench/Exposed.h"
#include "bench/FileBench.h"
#include "bench/Scale.h"
#include "bench/Timing.h"
#include "bench/WordText.h"
#include "platform/RichTextBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <cstdio>
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int runs = 7;
constexpr int pageMoves = 1'000;
constexpr int keys = 1'000;
constexpr qsizetype million = 1'000'000;

const QString shortTextBaseline = u"same in a 100-line text"_s;

// The value crosses the process boundary as a number: Heap goes out as "2" from stepRuns and is
// cast back in takePagesAndKeys.
enum class Steps { PageMoves, Keys, Heap };

// The bytes the heap hands out, or -1 where the C library does not tell.
double heapInUse()
{
#ifdef __GLIBC__
    const struct mallinfo2 info = mallinfo2();
    // uordblks covers the arenas and hblkhd the blocks mapped one by one, where large buffers
    // usually land, so the sum needs both.
    return double(info.uordblks + info.hblkhd);
#else
    return -1;
#endif
}

void post(RichTextBox& box, Qt::Key key, const QString& text = QString())
{
    // The event loop deletes a posted event after delivery, so each must be allocated with new.
    QCoreApplication::postEvent(&box, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(&box, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

// Lets the event loop deliver what is queued, the paint it leads to included.
void settle()
{
    bool delivered = false;
    // This call is queued behind the keys posted before it, so once it has run they have been
    // delivered.
    QMetaObject::invokeMethod(
        qApp, [&delivered] { delivered = true; }, Qt::QueuedConnection);
    while (!delivered)
        QCoreApplication::processEvents();
    // One more pass, for what the delivered keys posted in their turn, such as a request to
    // repaint.
    QCoreApplication::processEvents();
}

// Page Down and then Page Up, as many of each, queued at once as a key repeat faster than the
// view queues them.
void movePages(RichTextBox& box)
{
    for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageUp}) {
        for (int move = 0; move < pageMoves; ++move)
            post(box, key);
    }
    // The moves are made here, not in the loop, which only queues them; a timing without this call
    // would miss the work.
    settle();
}

// Each run of keys writes at the end of a line of its own near the middle, as a user adds to
// a line, rather than making one line ever longer.
void typeAtTheEndOfAnotherLine(RichTextBox& box, int run)
{
    const TextBuffer& buffer = box.buffer();
    const qsizetype line = (buffer.lineCount() / 2 + qsizetype(run) * 11) % buffer.lineCount();
    box.setSelection(buffer.lineEnd(line), buffer.lineEnd(line));
    settle();
}

// A figure is the average over 2,000 moves for PageMoves (7 figures), a single key for Keys (7,000
// figures), and the growth since entry for Heap.
Runs take(Steps steps, RichTextBox& box)
{
    const double firstScreen = heapInUse();
    QList<double> figures;
    for (int run = 0; run < runs; ++run) {
        switch (steps) {
        case Steps::PageMoves:
            figures.append(secondsOf([&] {
                               movePages(box);
                               return 0;
                           }) /
                           (2 * pageMoves));
            break;
        case Steps::Keys:
            // The caret is moved before the clock starts, so its repaint is not charged to the
            // first key.
            typeAtTheEndOfAnotherLine(box, run);
            for (int key = 0; key < keys; ++key) {
                figures.append(secondsOf([&] {
                    post(box, Qt::Key_X, u"x"_s);
                    settle();
                    return 0;
                }));
            }
            break;
        case Steps::Heap:
            movePages(box);
            figures.append(heapInUse() - firstScreen);
            break;
        }
    }
    return Runs(figures);
}

Runs stepRuns(Steps steps, const QString& file)
{
    return childRuns({u"pages-and-keys"_s, QString::number(int(steps)), file});
}

QString file50MB()
{
    // The division turns bytes into whole megabytes and would give 0 for a small scale, hence the
    // floor of 1.
    return shiftJisFile(std::max<qsizetype>(1, scaled(50 * million) / million));
}

Measurement measured(const QString& name, Steps steps, const RatioGoal& goal,
                     Measurement::Unit unit = Measurement::Unit::Seconds)
{
    return {name, stepRuns(steps, file50MB()), shortTextBaseline, stepRuns(steps, QString()), goal,
            unit};
}

} // namespace

Measurement pageMovesIn50MB()
{
    // Any ratio passes; the median of ours decides, at most 0.0003 s a move.
    return measured(
        u"1,000 Page Down, 1,000 Page Up, queued, in the middle of 50 MB Shift_JIS, a move"_s,
        Steps::PageMoves, RatioGoal{0.0, qInf(), u"< 0.3 ms"_s, 0.0003});
}

Measurement keysIn50MB()
{
    return measured(u"1,000 keys, each with its repaint, in the middle of 50 MB Shift_JIS"_s,
                    Steps::Keys, RatioGoal{0.0, qInf(), u"< 2 ms"_s, 0.002});
}

Measurement pageMovesHeapIn50MB()
{
    return measured(u"heap the view holds after those page moves, beyond its first screen"_s,
                    Steps::Heap, RatioGoal{0.0, qInf(), u"< 32 MB"_s, 32e6},
                    Measurement::Unit::Bytes);
}

int takePagesAndKeys(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = roleArguments();
    const QString file = arguments.value(1);
    RichTextBox box;
    box.resize(800, 600);
    if (file.isEmpty())
        box.load(shortWordText());
    else if (!box.LoadFile(file))
        return EXIT_FAILURE;
    showExposed(box);
    const qsizetype middle = box.buffer().size() / 2;
    box.setSelection(middle, middle);
    settle();
    const Runs figures = take(Steps(arguments.value(0).toInt()), box);
    std::printf("%s\n", qPrintable(figures.toText()));
    return EXIT_SUCCESS;
}
