#include "bench/Registry.h"

#include "bench/ReplaceAllBench.h"
#include "bench/SendLineBench.h"

namespace {

using Measure = Measurement (*)();

// One entry per row of the table, in the order printed. A new measurement is a function in
// a file of its own, listed here.
constexpr Measure measures[] = {
    &replaceAllMechanical,
    &replaceAllGuarded,
    &replaceAllGuardedScaling,
    &sendLineFromLargeDocument,
};

} // namespace

QList<Measurement> runAllMeasurements()
{
    QList<Measurement> rows;
    for (const Measure measure : measures)
        rows.append(measure());
    return rows;
}
