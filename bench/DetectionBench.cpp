/*
 * Times Detection::detect and then a decode over the same opened file contents, and returns both
 * sets of runs with the goal for their ratio. When the file cannot be opened, both sets are empty.
 */
#include "bench/DetectionBench.h"

#include "bench/FileBench.h"
#include "bench/Timing.h"
#include "files/Detection.h"
#include "files/FileContents.h"
#include "files/ParallelCodec.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

Measurement detectFormat50MB()
{
    // The detection takes well under a millisecond: more runs steady its median.
    constexpr int detections = 21;
    constexpr int decodes = 5;
    const QString name = u"detect the format of the 50 MB Shift_JIS file"_s;
    const QString baselineName = u"read and decode it in pieces"_s;
    // If the decode takes 50 ms, the detection has to stay under 1 ms.
    const RatioGoal goal{0.0, 0.02, u"< 0.02"_s};
    QFile file(shiftJisFile(50));
    if (!file.open(QIODevice::ReadOnly))
        return {name, {}, baselineName, {}, goal};
    const FileContents contents(file.handle());
    const Runs ours = timedRuns(detections, [&] { return Detection::detect(contents); });
    const Runs decoding = timedRuns(
        decodes, [&] { return ParallelCodec::decodeLinesInPieces(contents, FileFormat{}); });
    return {name, ours, baselineName, decoding, goal};
}
