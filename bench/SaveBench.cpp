/*
 * Compares saves of a text box with dd, compares saves in several encodings with one another, and
 * takes the memory a save adds. The timed rows load a file, choose the threads and leave the
 * alternation of save and dd to SaveAndDd. The encoding rows all read one static result, made when
 * the first of them asks. Added memory is taken in a child process, because the peak belongs to a
 * whole process and earlier rows would blur it.
 */
#include "bench/SaveBench.h"

#include "bench/ChildProcess.h"
#include "bench/CommandBaseline.h"
#include "bench/FileBench.h"
#include "bench/Keys.h"
#include "bench/SaveAndDd.h"
#include "bench/TemporaryFolder.h"
#include "bench/ThreadChoice.h"
#include "bench/Timing.h"
#include "files/Codec.h"
#include "platform/RichTextBox.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// A Japanese text of about the size in Shift_JIS that every encoding of the saves can hold.
QString japaneseText(qsizetype megabytes)
{
    const QStringList lines = {
        u"今日は晴れ。東京から大阪へ新幹線で移動する予定です。\r\n"_s,
        u"Meeting notes: 会議は午後三時から、第二会議室で行います。\r\n"_s,
        u"カタカナとひらがな、漢字の混じった普通の文です。ｶﾀｶﾅもあります。\r\n"_s,
        u"The quick brown fox jumps over the lazy dog.\r\n"_s,
    };
    QRandomGenerator random(23);
    QString text;
    // Two thirds of the bytes are double-byte characters, one character each.
    text.reserve(megabytes * 700'000);
    // The bound counts characters, not bytes: 50 megabytes ask for 32.5 million, and these lines
    // average about 1.5 bytes a character in Shift_JIS, which comes to some 49 MB.
    while (text.size() < megabytes * 650'000)
        text += lines.at(random.bounded(int(lines.size())));
    return text;
}

const QString& japaneseFile50MB()
{
    // The file is generated and written on the first call only; later calls return the same path.
    static const QString path = [] {
        const QString file = temporaryPath(u"japanese.txt"_s);
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(
                Codec::encode(Encoding::ShiftJis, japaneseText(50), {}, LineBreak::CrLf).bytes);
        return file;
    }();
    return path;
}

// The Shift_JIS, UTF-8 and EUC-JP saves of the same text on 4 cores, nine runs each in turn, each
// followed by dd writing its bytes.
struct EncodingSaves {
    SaveAndDd shiftJis;
    SaveAndDd utf8;
    SaveAndDd eucJp;
};

// The first row to ask waits for all 27 saves, three encodings nine times; the others only read
// the lists.
const EncodingSaves& encodingSaves()
{
    static const EncodingSaves saves = [] {
        RichTextBox box;
        box.LoadFile(japaneseFile50MB());
        // Chosen after the load, which is not timed, and kept for all the saves below.
        const ThreadChoice choice(4);
        const QString saved = temporaryPath(u"encoded.txt"_s);
        EncodingSaves runs;
        const std::pair<Encoding, SaveAndDd*> kinds[] = {{Encoding::ShiftJis, &runs.shiftJis},
                                                         {Encoding::Utf8, &runs.utf8},
                                                         {Encoding::EucJp, &runs.eucJp}};
        // Each run starts with another kind, so that none always follows the same one (whose
        // file the save replaces).
        for (int run = 0; run < 9; ++run) {
            for (size_t turn = 0; turn < std::size(kinds); ++turn) {
                // Run 0 goes Shift_JIS, UTF-8, EUC-JP; run 1 starts at index 1 and goes UTF-8,
                // EUC-JP, Shift_JIS. Over nine runs each kind comes first three times.
                const auto& [encoding, kind] = kinds[(size_t(run) + turn) % std::size(kinds)];
                // SaveFile is not told an encoding, so the box has to be switched before each
                // measure.
                box.setSaveEncoding(encoding, false);
                kind->measure(box, saved);
            }
        }
        return runs;
    }();
    return saves;
}

} // namespace

Measurement saveAgainstDd(int megabytes, int cores)
{
    RichTextBox box;
    box.LoadFile(shiftJisFile(megabytes));
    const ThreadChoice choice(cores);
    // Large files get fewer runs. Both counts are odd, so the median of the saves is a time that
    // was measured and not the mean of two.
    const SaveAndDd runs = saveAndDd(box, megabytes >= 500 ? 3 : 5);
    // Only the row on 4 cores is judged; the others are there for comparison.
    return {u"save %1 MB after a key, to its rename, on %2"_s.arg(megabytes).arg(
                ThreadChoice::coresName(cores)),
            runs.saveRuns(), u"dd conv=fsync"_s, runs.ddRuns(),
            cores == 4 ? RatioGoal{0.0, 1.25, u"<= 1.25"_s} : noGoal};
}

Measurement saveAddedMemory50MB()
{
    const QString file = shiftJisFile(50);
    const QList<Runs> added =
        repeatedChildRuns({u"save-added-memory"_s, file, temporaryPath(u"memory.txt"_s)}, 3, 1);
    // For a file of 50,000,000 bytes the goal allows 5,000,000 added.
    return {u"memory the save of 50 MB adds"_s,
            added.value(0),
            u"the file's size"_s,
            Runs({double(QFileInfo(file).size())}),
            RatioGoal{0.0, 0.10, u"< 0.10"_s},
            Measurement::Unit::Bytes};
}

Measurement saveInUtf8AgainstShiftJis50MB()
{
    return {u"save 50 MB in UTF-8 on 4 cores"_s, encodingSaves().utf8.saveRuns(),
            u"the same text's Shift_JIS save"_s, encodingSaves().shiftJis.saveRuns(),
            RatioGoal{0.0, 1.1, u"<= 1.1"_s}};
}

Measurement saveInEucJpAgainstShiftJis50MB()
{
    return {u"save 50 MB in EUC-JP on 4 cores"_s, encodingSaves().eucJp.saveRuns(),
            u"the same text's Shift_JIS save"_s, encodingSaves().shiftJis.saveRuns(),
            RatioGoal{0.0, 1.1, u"<= 1.1"_s}};
}

Measurement utf8SaveAgainstDd50MB()
{
    return {u"save 50 MB in UTF-8 on 4 cores"_s, encodingSaves().utf8.saveRuns(),
            u"dd conv=fsync of its bytes"_s, encodingSaves().utf8.ddRuns(),
            RatioGoal{0.0, 1.25, u"<= 1.25"_s}};
}

Measurement utf8DdAgainstShiftJisDd50MB()
{
    // Neither side is our own code: the row shows how much of the gap between the two saves lies
    // in the number of bytes, as the Japanese characters here take three bytes in UTF-8 and mostly
    // two in Shift_JIS.
    return {u"dd conv=fsync of the UTF-8 save's bytes"_s, encodingSaves().utf8.ddRuns(),
            u"of the Shift_JIS save's bytes"_s, encodingSaves().shiftJis.ddRuns(), noGoal};
}

int measureSaveAddedMemory(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = roleArguments();
    RichTextBox box;
    if (!box.LoadFile(arguments.value(0)))
        return EXIT_FAILURE;
    // Typed before the memory is read, so what the key itself allocates is not counted as the
    // save's.
    typeCharacter(box);
    // The kernel sets the peak back to what is resident now.
    QFile peak(u"/proc/self/clear_refs"_s);
    // Without this the peak of the load would remain and could hide what the save adds.
    if (!peak.open(QIODevice::WriteOnly) || peak.write("5") != 1)
        return EXIT_FAILURE;
    // Closing flushes QFile's buffer, so the reset reaches the kernel before the next reading.
    peak.close();
    // The starting point of the difference: with 300 MB resident here and a peak of 304 MB after
    // the save, 4 MB is printed in bytes.
    const qint64 before = residentBytes();
    if (!box.SaveFile(arguments.value(1), 1))
        return EXIT_FAILURE;
    // What the save freed of its own meanwhile can leave the peak below the start: nothing
    // added.
    std::printf("%lld\n",
                static_cast<long long>(std::max<qint64>(peakResidentBytes() - before, 0)));
    return EXIT_SUCCESS;
}
