#include "bench/HugePagesBench.h"

#include "bench/FileBench.h"
#include "bench/Timing.h"
#include "files/FileContents.h"
#include "files/ParallelCodec.h"

#include <QFile>
#include <sys/prctl.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int repetitions = 11;

// Switches transparent huge pages off for this process, or back on, where the system
// allows it.
void allowHugePages(bool allowed)
{
    prctl(PR_SET_THP_DISABLE, allowed ? 0 : 1, 0, 0, 0);
}

} // namespace

Measurement decodeWithHugePages50MB(int threads)
{
    const QString name =
        u"read and decode 50 MB Shift_JIS in %1 pieces, huge pages asked for"_s.arg(threads);
    const QString baselineName = u"the same, huge pages off"_s;
    // On many threads the gain measured lies within the spread of the runs: the rows of few
    // threads carry the goal.
    const RatioGoal goal = threads <= 4 ? RatioGoal{0.0, 0.9, u"< 0.9 (a gain)"_s} : noGoal;
    QFile file(shiftJisFile(50));
    if (!file.open(QIODevice::ReadOnly))
        return {name, {}, baselineName, {}, goal};
    const FileContents contents(file.handle());
    const auto decode = [&] {
        return ParallelCodec::decodeLinesInPieces(contents, FileFormat{},
                                                  ParallelCodec::Plan{threads});
    };
    // The runs take turns, so that a disturbance of the machine falls on both sides.
    QList<double> with;
    QList<double> without;
    for (int run = 0; run < repetitions; ++run) {
        allowHugePages(false);
        without.append(secondsOf(decode));
        allowHugePages(true);
        with.append(secondsOf(decode));
    }
    return {name, Runs(with), baselineName, Runs(without), goal};
}
