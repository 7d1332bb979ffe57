#include "bench/ParallelFileBench.h"

#include "bench/ChildProcess.h"
#include "bench/CommandBaseline.h"
#include "bench/FileBench.h"
#include "bench/TemporaryFolder.h"
#include "bench/ThreadChoice.h"
#include "bench/Timing.h"
#include "files/Codec.h"

#include <QFile>
#include <map>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int repetitions = 3;
constexpr double mebibyte = 1024 * 1024;

bool hasCores(int threads, int cores)
{
    return threads >= cores ||
           (threads == 0 && std::thread::hardware_concurrency() >= unsigned(cores));
}

// The text of the Shift_JIS file in UTF-16, as iconv reads it for the encoding baseline.
struct Utf16File {
    QString path;
    qint64 size = 0;
};

const Utf16File& utf16File(int megabytes)
{
    static std::map<int, Utf16File> written;
    if (!written.count(megabytes)) {
        QFile source(shiftJisFile(megabytes));
        const QString text = source.open(QIODevice::ReadOnly)
                                 ? Codec::decode(Encoding::ShiftJis, source.readAll())
                                 : QString();
        const QString path = temporaryPath(u"%1MB.utf16"_s.arg(megabytes));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        written[megabytes] = {path, text.size() * 2};
    }
    return written[megabytes];
}

Runs iconvRuns(const QString& from, const QString& to, const QString& path)
{
    static std::map<QString, Runs> measured;
    const QString key = from + path;
    if (!measured.count(key))
        measured[key] = commandRuns(u"iconv"_s, {u"-f"_s, from, u"-t"_s, to, path}, repetitions);
    return measured[key];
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
    return {u"open %1 MB in the editor on %2, painted, less its start"_s.arg(megabytes).arg(
                ThreadChoice::coresName(threads)),
            opened.isMeasured() && start.isMeasured() ? opened.less(start.median()) : opened,
            u"iconv -f CP932"_s, iconvRuns(u"CP932"_s, u"UTF-16LE"_s, path),
            openGoal(megabytes, threads)};
}

Measurement openPeakMemoryAgainstText50MB()
{
    const Runs peak = childRuns({u"open"_s, shiftJisFile(50)});
    return {u"peak memory of the 50 MB open, less 40 MiB"_s,
            peak.isMeasured() ? peak.less(40 * mebibyte) : peak,
            u"UTF-16 size of the text"_s,
            Runs({double(utf16File(50).size)}),
            RatioGoal{0.0, 1.5, u"< 1.5"_s},
            Measurement::Unit::Bytes};
}
