/*
 * Times opening large files in the whole editor with a chosen number of threads, beside iconv, and
 * takes the peak memory of one such open. Each timing comes from child processes run under a
 * ThreadChoice, and the median start of the editor is then taken off every run. The goal depends
 * on the file's size and on the cores at hand.
 */
#include "bench/ParallelFileBench.h"

#include "bench/ChildProcess.h"
#include "bench/FileBench.h"
#include "bench/TemporaryFolder.h"
#include "bench/ThreadChoice.h"
#include "bench/Timing.h"

#include <QFile>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int repetitions = 3;
constexpr double mebibyte = 1024 * 1024;

bool hasCores(int threads, int cores)
{
    // With threads at 0 the machine decides: on 8 cores hasCores(0, 4) holds, while hasCores(2, 4)
    // does not.
    return threads >= cores ||
           (threads == 0 && std::thread::hardware_concurrency() >= unsigned(cores));
}

Runs editorOpenSeconds(const QString& path, int threads)
{
    const ThreadChoice choice(threads);
    return timedChildRuns({u"open-in-editor"_s, path}, repetitions, 2).value(0);
}

// The editor's start, with the open of a file of one word, measured once.
const Runs& editorStartSeconds()
{
    static const Runs start = [] {
        const QString path = temporaryPath(u"word.txt"_s);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("word");
        file.close();
        return editorOpenSeconds(path, 0);
    }();
    return start;
}

RatioGoal openGoal(int megabytes, int threads)
{
    // From 500 MB up the time itself is judged, below that the ratio to iconv; with too few cores
    // the row is shown without a goal.
    if (megabytes >= 500)
        return hasCores(threads, 4) ? RatioGoal{0.0, qInf(), u"under 1 s"_s, 1.0} : noGoal;
    if (hasCores(threads, 4))
        return RatioGoal{0.0, 0.25, u"< 0.25"_s};
    return hasCores(threads, 2) ? RatioGoal{0.0, 0.5, u"< 0.5"_s} : noGoal;
}

} // namespace

Measurement openOnCores(int megabytes, int threads)
{
    const QString path = shiftJisFile(megabytes);
    const Runs opened = editorOpenSeconds(path, threads);
    const Runs& start = editorStartSeconds();
    // A side past its time limit has no figures and is passed on as it is, because less() returns
    // new runs without the recorded limit.
    return {u"open %1 MB in the editor on %2, painted, less its start"_s.arg(megabytes).arg(
                ThreadChoice::coresName(threads)),
            opened.isMeasured() && start.isMeasured() ? opened.less(start.median()) : opened,
            u"iconv -f CP932"_s, iconvDecodeRuns(megabytes), openGoal(megabytes, threads)};
}

Measurement openPeakMemoryAgainstText50MB()
{
    const Runs peak = childRuns({u"open"_s, shiftJisFile(50)});
    return {u"peak memory of the 50 MB open, less 40 MiB"_s,
            peak.isMeasured() ? peak.less(40 * mebibyte) : peak,
            u"UTF-16 size of the text"_s,
            Runs({double(shiftJisFileUtf16Size(50))}),
            RatioGoal{0.0, 1.5, u"< 1.5"_s},
            Measurement::Unit::Bytes};
}
