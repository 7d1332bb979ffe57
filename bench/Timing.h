#pragma once

#include "bench/Runs.h"

#include <chrono>

// The seconds work takes. What work returns is destroyed after the clock stops.
template <typename Work> double secondsOf(const Work& work)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    [[maybe_unused]] const auto result = work();
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    return elapsed.count();
}

// The seconds of several runs of work. On a shared machine single runs are disturbed by
// others; the median and the spread of the runs show how much.
template <typename Work> Runs timedRuns(int repetitions, const Work& work)
{
    QList<double> seconds;
    for (int run = 0; run < repetitions; ++run)
        seconds.append(secondsOf(work));
    return Runs(seconds);
}
