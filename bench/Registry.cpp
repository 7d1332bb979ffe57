/*
 * Holds two constant tables: the rows of the benchmark, each a topic with a function that measures
 * it, and the roles a child process can play. runMeasurements walks the first in order and calls
 * what the topic selects; many of those functions start child processes by a role name, which has
 * to be found in the second. A new measurement that needs a child process therefore takes an entry
 * in both tables.
 */
#include "bench/Registry.h"

#include "bench/ChildProcess.h"
#include "bench/CopyBench.h"
#include "bench/DetectionBench.h"
#include "bench/DropBench.h"
#include "bench/EditorOpen.h"
#include "bench/EncodingBench.h"
#include "bench/FileBench.h"
#include "bench/HugePagesBench.h"
#include "bench/LongLineBench.h"
#include "bench/PagesAndKeysBench.h"
#include "bench/ParallelFileBench.h"
#include "bench/ReplaceAllBench.h"
#include "bench/ReplaceDialogBench.h"
#include "bench/SaveBench.h"
#include "bench/SendLineBench.h"
#include "bench/StartupBench.h"
#include "bench/ViewBench.h"
#include "bench/ViewSteps.h"

namespace {

// A measurement takes no arguments here. One that needs some enters as a template instance:
// openOnCores<50, 1> is a plain function that calls openOnCores(50, 1).
struct Entry {
    // Topics repeat from row to row; a topic is nothing more than the set of entries that carry
    // the same text.
    const char16_t* topic;
    Measurement (*measure)();
};

// One entry per row of the table, in the order printed. A new measurement is a function in
// a file of its own, listed here.
constexpr Entry entries[] = {
    {u"start", &startUpToFirstPaint},
    {u"file", &open10MB},
    {u"file", &save10MB},
    {u"file", &decode50MB},
    {u"file", &detectFormat50MB},
    {u"file", &decodeWithHugePages50MB<1>},
    {u"file", &decodeWithHugePages50MB<4>},
    {u"file", &decodeWithHugePages50MB<15>},
    {u"file", &open50MB},
    {u"file", &save50MB},
    {u"file", &findLastLine50MB},
    {u"file", &openPeakMemory50MB},
    {u"encoding", &openEncodedAgainstShiftJis<Encoding::Utf8>},
    {u"encoding", &openEncodedAgainstIconv<Encoding::Utf8>},
    {u"encoding", &openEncodedAgainstShiftJis<Encoding::Utf16LE>},
    {u"encoding", &openEncodedAgainstIconv<Encoding::Utf16LE>},
    {u"encoding", &saveEncodedAgainstShiftJis<Encoding::Utf16LE>},
    {u"encoding", &openEncodedAgainstShiftJis<Encoding::EucJp>},
    {u"encoding", &openEncodedAgainstIconv<Encoding::EucJp>},
    {u"encoding", &openEncodedAgainstShiftJis<Encoding::Iso2022Jp>},
    {u"encoding", &openEncodedAgainstIconv<Encoding::Iso2022Jp>},
    {u"encoding", &saveEncodedAgainstShiftJis<Encoding::Iso2022Jp>},
    {u"encoding", &readDetectedAgainstTold},
    {u"cores", &openOnCores<50, 1>},
    {u"cores", &openOnCores<50, 2>},
    {u"cores", &openOnCores<50, 4>},
    {u"cores", &openOnCores<50, 0>},
    {u"cores", &openOnCores<500, 1>},
    {u"cores", &openOnCores<500, 2>},
    {u"cores", &openOnCores<500, 4>},
    {u"cores", &openOnCores<500, 0>},
    {u"cores", &openPeakMemoryAgainstText50MB},
    {u"save", &saveAgainstDd<50, 1>},
    {u"save", &saveAgainstDd<50, 4>},
    {u"save", &saveAgainstDd<50, 0>},
    {u"save", &saveAgainstDd<500, 1>},
    {u"save", &saveAgainstDd<500, 4>},
    {u"save", &saveAgainstDd<500, 0>},
    {u"save", &saveAddedMemory50MB},
    {u"save", &saveInUtf8AgainstShiftJis50MB},
    {u"save", &utf8SaveAgainstDd50MB},
    {u"save", &utf8DdAgainstShiftJisDd50MB},
    {u"save", &saveInEucJpAgainstShiftJis50MB},
    {u"replace", &replaceAllMechanical},
    {u"replace", &replaceAllGuarded},
    {u"replace", &replaceAllGuardedScaling},
    {u"replace", &replaceAllFromDialog50MB},
    {u"replace", &replaceAllFromDialogPeakMemory50MB},
    {u"send", &sendLineFromLargeDocument},
    {u"drop", &dropManyFilesOnTheFrame},
    {u"view", &openLongLine20MB},
    {u"view", &openLongLinePeakMemory20MB},
    {u"view", &openLongLine50MB},
    {u"view", &keyAtEndOfLongLine},
    {u"view", &keyInMiddleOfHugeText},
    {u"view", &selectAllAndCopyLongLine},
    {u"view", &pageDownsIn50MB},
    {u"view", &jumpToEndIn50MB},
    {u"view", &pageMovesIn50MB},
    {u"view", &keysIn50MB},
    {u"view", &pageMovesHeapIn50MB},
    {u"copy", &copyAllOf50MB},
    {u"copy", &cutAllOf50MB},
    {u"copy", &copyAllOf500MB},
    {u"copy", &cutAllOf500MB},
};

// Each name must match, letter for letter, the first string a measurement passes when it starts a
// child, such as "pages-and-keys" in stepRuns; the compiler cannot check that the two agree.
constexpr ChildRole roles[] = {
    {"start-editor", &startEditor},
    {"start-bare-window", &startBareWindow},
    {"open", &openFileInBox},
    {"open-in-editor", &openInEditor},
    {"view-steps", &takeViewSteps},
    {"replace-all-dialog", &replaceAllFromDialogInChild},
    {"drop-files", &dropFilesInChild},
    {"copy-steps", &takeCopySteps},
    {"save-added-memory", &measureSaveAddedMemory},
    {"pages-and-keys", &takePagesAndKeys},
};

} // namespace

QList<Measurement> runMeasurements(const QString& topic)
{
    QList<Measurement> rows;
    // Rows run one after another, so timings do not disturb each other. Where rows share figures
    // kept in a static, the first one selected pays for them: replaceAllGuarded takes the runs
    // that replaceAllGuardedScaling uses again, and with another selection the later row would
    // take them itself.
    for (const Entry& entry : entries) {
        // The comparison is exact and case-sensitive: "view" selects the view rows, "View" selects
        // none and leaves the list empty.
        if (topic.isEmpty() || topic == QStringView(entry.topic))
            rows.append(entry.measure());
    }
    return rows;
}

std::span<const ChildRole> childRoles()
{
    // The table has static storage, so the span stays valid as long as the program runs.
    // Registry.h only declares ChildRole, and a caller that reads the elements needs its full
    // definition.
    return roles;
}
