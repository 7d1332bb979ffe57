#include "bench/Registry.h"

#include "bench/ReplaceAllBench.h"
#include "bench/SendLineBench.h"

namespace {

struct Entry {
    const char16_t* topic;
    Measurement (*measure)();
};

// One entry per row of the table, in the order printed. A new measurement is a function in
// a file of its own, listed here.
constexpr Entry entries[] = {
    {u"replace", &replaceAllMechanical},
    {u"replace", &replaceAllGuarded},
    {u"replace", &replaceAllGuardedScaling},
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
