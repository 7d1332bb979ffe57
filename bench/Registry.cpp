#include "bench/Registry.h"

#include "bench/FileBench.h"
#include "bench/ReplaceAllBench.h"
#include "bench/ReplaceDialogBench.h"
#include "bench/SendLineBench.h"
#include "bench/StartupBench.h"

namespace {

struct Entry {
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
    {u"file", &open50MB},
    {u"file", &save50MB},
    {u"file", &findLastLine50MB},
    {u"file", &openPeakMemory50MB},
    {u"replace", &replaceAllMechanical},
    {u"replace", &replaceAllGuarded},
    {u"replace", &replaceAllGuardedScaling},
    {u"replace", &replaceAllFromDialog50MB},
    {u"replace", &replaceAllFromDialogPeakMemory50MB},
    {u"send", &sendLineFromLargeDocument},

};

} // namespace

QList<Measurement> runMeasurements(const QString& topic)
{
    QList<Measurement> rows;
    for (const Entry& entry : entries) {
        if (topic.isEmpty() || topic == QStringView(entry.topic))
            rows.append(entry.measure());
    }
    return rows;
}
