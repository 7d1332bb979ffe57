/*
 * Alternates a timed save of the box with a dd copy of the file just saved, so dd has to come
 * second.
 */
#include "bench/SaveAndDd.h"

#include "bench/CommandBaseline.h"
#include "bench/Keys.h"
#include "bench/TemporaryFolder.h"
#include "bench/Timing.h"
#include "platform/RichTextBox.h"

using namespace Qt::Literals::StringLiterals;

void SaveAndDd::measure(RichTextBox& box, const QString& saved)
{
    typeCharacter(box);
    save.append(secondsOf([&] { return box.SaveFile(saved, 1); }));
    const Runs written = commandRuns(u"dd"_s,
                                     {u"if="_s + saved, u"of="_s + temporaryPath(u"dd.txt"_s),
                                      u"bs=4M"_s, u"conv=fsync"_s, u"status=none"_s},
                                     1);
    // A failed dd adds nothing, which leaves this list shorter than the saves, and ddRuns then
    // gives no figures instead of a partial side.
    if (written.isMeasured())
        dd.append(written.median());
}

SaveAndDd saveAndDd(RichTextBox& box, int repetitions)
{
    const QString saved = temporaryPath(u"saved.txt"_s);
    SaveAndDd runs;
    for (int run = 0; run < repetitions; ++run)
        runs.measure(box, saved);
    return runs;
}
