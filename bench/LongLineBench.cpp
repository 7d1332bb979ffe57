#include "bench/LongLineBench.h"

#include "bench/ChildProcess.h"
#include "bench/CommandBaseline.h"
#include "bench/Scale.h"
#include "bench/WordText.h"

#include <QFile>
#include <QTemporaryDir>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int repetitions = 3;
constexpr qsizetype megabyte = 1'000'000;

// The one-line file of that many bytes, written on the first call.
QString longLineFile(qsizetype size)
{
    static const QTemporaryDir folder;
    const QString path = folder.filePath(u"line-%1.txt"_s.arg(size));
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(wordLine(size).toLatin1());
    }
    return path;
}

// The seconds and the peak memory of opening the file in the editor, measured once for
// the rows that show them.
struct EditorOpenRuns {
    Runs seconds;
    Runs peakBytes;
};

const EditorOpenRuns& editorOpenRuns(qsizetype size)
{
    static std::map<qsizetype, EditorOpenRuns> measured;
    if (!measured.count(size)) {
        const QList<Runs> runs =
            timedChildRuns({u"open-in-editor"_s, longLineFile(size)}, repetitions, 2);
        measured[size] = {runs[0], runs[1]};
    }
    return measured[size];
}

Measurement openLongLine(qsizetype fullSize, const RatioGoal& goal)
{
    const qsizetype size = scaled(fullSize);
    return {u"open a %1 MB one-line file in the editor, to the painted text"_s.arg(millions(size)),
            editorOpenRuns(size).seconds, u"iconv -f CP932"_s,
            commandRuns(u"iconv"_s,
                        {u"-f"_s, u"CP932"_s, u"-t"_s, u"UTF-16LE"_s, longLineFile(size)},
                        repetitions),
            goal};
}

} // namespace

Measurement openLongLine20MB()
{
    return openLongLine(20 * megabyte, RatioGoal{0.0, 3.0, u"<= 3.0"_s});
}

Measurement openLongLine50MB()
{
    return openLongLine(50 * megabyte, RatioGoal{0.0, qInf(), u"opens (within the limit)"_s});
}

// The editor's own peak (Qt, the fonts, the windows) is about 45 MB before any text; the
// row shows what the open adds to it, measured as the peak over that of an open of a file
// of one short word.
Measurement openLongLinePeakMemory20MB()
{
    const qsizetype size = scaled(20 * megabyte);
    const Runs& shortFile = editorOpenRuns(5).peakBytes;
    const Runs& longFile = editorOpenRuns(size).peakBytes;
    return {u"memory the %1 MB one-line open adds to the editor's peak"_s.arg(millions(size)),
            shortFile.isMeasured() ? longFile.less(shortFile.median()) : Runs(),
            u"the file's size"_s,
            Runs({double(size)}),
            RatioGoal{0.0, 4.0, u"< 4.0"_s},
            Measurement::Unit::Bytes};
}
