/*
 * Generates Shift_JIS files in a temporary folder and times the text box and the codec on them,
 * pairing each result with a baseline and a goal. The rows share the files and the iconv runs,
 * both made on first request and kept for the life of the process. Most rows run in this process;
 * the peak memory row starts a child, whose part is openFileInBox. The path and run helpers at the
 * end give other benchmarks the same files and the same way of opening.
 */
#include "bench/FileBench.h"

#include "bench/ChildProcess.h"
#include "bench/CommandBaseline.h"
#include "bench/Exposed.h"
#include "bench/LoadedBox.h"
#include "bench/PythonBaseline.h"
#include "bench/SaveAndDd.h"
#include "bench/Timing.h"
#include "files/Codec.h"
#include "platform/RichTextBox.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int repetitions = 3;
// Decimal, so 50 megabytes are 50,000,000 bytes.
constexpr qsizetype megabyte = 1'000'000;

const QString iconvDecode = u"iconv -f CP932"_s;

// The last line is unique, so that the search has to read the whole text to find it.
const QString lastLine = u"最後の行: the end of the file."_s;

// Lines of Japanese and English in Shift_JIS with CR LF endings, about two thirds of the
// bytes in double-byte characters, ending with the one last line.
QByteArray shiftJisText(qsizetype size)
{
    const QList<QByteArray> lines = {
        Codec::encode(Encoding::ShiftJis,
                      u"今日は晴れ。東京から大阪へ新幹線で移動する予定です。\r\n"_s, {},
                      LineBreak::CrLf)
            .bytes,
        Codec::encode(Encoding::ShiftJis,
                      u"Meeting notes: 会議は午後三時から、第二会議室で行います。\r\n"_s, {},
                      LineBreak::CrLf)
            .bytes,
        Codec::encode(Encoding::ShiftJis,
                      u"ｶﾀｶﾅ half-width and ①②③ NEC symbols, ＩＢＭ extensions 纊褜.\r\n"_s, {},
                      LineBreak::CrLf)
            .bytes,
        Codec::encode(Encoding::ShiftJis, u"The quick brown fox jumps over the lazy dog.\r\n"_s, {},
                      LineBreak::CrLf)
            .bytes,
    };
    const QByteArray last = Codec::encode(Encoding::ShiftJis, lastLine, {}, LineBreak::CrLf).bytes;
    // The fixed seed gives the same bytes for a size in each run of the benchmark, so results stay
    // comparable.
    QRandomGenerator random(11);
    QByteArray text;
    text.reserve(size + 200);
    // Stops once the last line brings the text to the wanted size or just past it. That line takes
    // 30 bytes, so for 10 MB the loop ends at 9,999,970 bytes or less than one line more; the 200
    // spare bytes reserved above cover the excess.
    while (text.size() < size - last.size())
        text += lines.at(random.bounded(int(lines.size())));
    return text + last;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The test files of each size in code page 932, written once for all rows.
class TestFiles {
public:
    QString shiftJis(qsizetype megabytes)
    {
        const QString path = m_folder.filePath(QString::number(megabytes) + u"MB.sjis"_s);
        // insert reports true only for a size not yet in the set, so later rows reuse the file.
        if (m_written.insert(megabytes).second)
            writeFile(path, shiftJisText(megabytes * megabyte));
        return path;
    }

private:
    QTemporaryDir m_folder;
    std::set<qsizetype> m_written;
};

TestFiles& files()
{
    // Lives until the process exits, since the temporary folder is deleted together with its
    // object.
    static TestFiles testFiles;
    return testFiles;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // An unreadable file gives the same empty array as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Measurement open(qsizetype megabytes)
{
    return {u"open %1 MB Shift_JIS (read, decode, box, paint)"_s.arg(megabytes),
            boxOpenRuns(files().shiftJis(megabytes)), iconvDecode, iconvDecodeRuns(megabytes),
            RatioGoal{0.0, 3.0, u"<= 3.0"_s}};
}

// The save ends in the sync of the file, its rename and the sync of its folder: its baseline
// is dd writing the same bytes and syncing them.
Measurement save(qsizetype megabytes)
{
    // The box is loaded once, before the measuring starts, so the load is not part of the save's
    // time.
    RichTextBox box;
    box.LoadFile(files().shiftJis(megabytes));
    const SaveAndDd runs = saveAndDd(box, repetitions);
    return {u"save %1 MB Shift_JIS after a key, to its rename"_s.arg(megabytes), runs.saveRuns(),
            u"dd conv=fsync"_s, runs.ddRuns(), RatioGoal{0.0, 3.0, u"<= 3.0"_s}};
}

// Times only the search, the given number of runs, and prints their seconds.
const QString pythonFindSnippet = uR"(import sys, time
with open(sys.argv[1], encoding='cp932', errors='surrogateescape', newline='') as f:
    text = f.read()
needle, runs = sys.argv[2], int(sys.argv[3])
seconds = []
for _ in range(runs):
    start = time.perf_counter()
    position = text.find(needle)
    seconds.append(time.perf_counter() - start)
print(*seconds)
)"_s;

} // namespace

Measurement decode50MB()
{
    const QString path = files().shiftJis(50);
    // The file is read anew inside each timed run, because iconv's time includes its own reading
    // too.
    const Runs ours = timedRuns(
        repetitions, [&] { return Codec::decode(Encoding::ShiftJis, readAll(path)).size(); });
    return {u"read and decode 50 MB Shift_JIS"_s, ours, iconvDecode, iconvDecodeRuns(50),
            RatioGoal{0.0, 1.5, u"<= 1.5"_s}};
}

Measurement open10MB()
{
    return open(10);
}

Measurement open50MB()
{
    return open(50);
}

Measurement save10MB()
{
    return save(10);
}

Measurement save50MB()
{
    return save(50);
}

Measurement findLastLine50MB()
{
    const QString path = files().shiftJis(50);
    RichTextBox box;
    box.LoadFile(path);
    // Only the search is timed, not the load; the Python snippet likewise starts its clock after
    // reading the file.
    const Runs ours = timedRuns(repetitions, [&] { return box.Find(lastLine, 0); });
    return {u"find the last line of 50 MB"_s, ours, u"Python str.find"_s,
            pythonRuns(pythonFindSnippet, {path, lastLine, QString::number(repetitions)}),
            RatioGoal{0.0, 3.0, u"<= 3.0"_s}};
}

Measurement openPeakMemory50MB()
{
    // The peak is a high-water mark of a whole process, so earlier rows would raise it here; a
    // child starts afresh. The baseline is a single value, the file's size: for 50 MB the goal
    // allows a peak of about 200 MB.
    const QString path = files().shiftJis(50);
    return {u"peak memory of the 50 MB open"_s,
            childRuns({u"open"_s, path}),
            u"the file's size"_s,
            Runs({double(QFileInfo(path).size())}),
            RatioGoal{0.0, 4.0, u"< 4.0"_s},
            Measurement::Unit::Bytes};
}

double boxOpenSeconds(const QString& path)
{
    // Each run builds a new box, so no run profits from a text already loaded. The box is local to
    // the lambda, so its destruction also falls within the measured time.
    return secondsOf([&] {
        RichTextBox box;
        box.resize(800, 600);
        box.LoadFile(path);
        showExposed(box);
        return box.SelStart();
    });
}

Runs boxOpenRuns(const QString& path)
{
    QList<double> seconds;
    for (int run = 0; run < repetitions; ++run)
        seconds.append(boxOpenSeconds(path));
    return Runs(seconds);
}

Runs boxSaveRuns(const QString& path, const QString& target)
{
    RichTextBox box;
    box.LoadFile(path);
    // Each run saves the same unedited text to the same target, so the later runs write over an
    // existing file.
    return timedRuns(repetitions, [&] { return box.SaveFile(target, 1); });
}

QString shiftJisFile(qsizetype megabytes)
{
    return files().shiftJis(megabytes);
}

qint64 shiftJisFileUtf16Size(qsizetype megabytes)
{
    // Each UTF-16 unit takes two bytes: 今日 is 4 bytes in Shift_JIS and 2 units, so 4 bytes here,
    // while "ab" grows from 2 bytes to 4.
    return Codec::decode(Encoding::ShiftJis, readAll(files().shiftJis(megabytes))).size() * 2;
}

const Runs& iconvDecodeRuns(qsizetype megabytes)
{
    // The returned reference stays valid when other sizes are added later, because a std::map does
    // not move its elements.
    static std::map<qsizetype, Runs> measured;
    if (!measured.count(megabytes))
        measured[megabytes] = commandRuns(
            u"iconv"_s, {u"-f"_s, u"CP932"_s, u"-t"_s, u"UTF-16LE"_s, files().shiftJis(megabytes)},
            repetitions);
    return measured[megabytes];
}

int openFileInBox(int argc, char* argv[])
{
    QApplication application(argc, argv);
    RichTextBox box;
    // On a failed load the child prints no number and reports the failure through its exit status.
    if (!showLoaded(box, roleArguments().value(0)))
        return EXIT_FAILURE;
    // Read after the first paint, so the peak covers both the load and the painting.
    std::printf("%lld\n", static_cast<long long>(peakResidentBytes()));
    return EXIT_SUCCESS;
}
