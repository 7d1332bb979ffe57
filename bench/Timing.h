#pragma once

#include <algorithm>
#include <chrono>
#include <limits>

// The shortest of several runs of work, in seconds: on a shared machine the best run is the
// one least disturbed by others. What work returns is destroyed after the clock stops.
template <typename Work> double bestSeconds(int repetitions, const Work& work)
{
    using Clock = std::chrono::steady_clock;
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < repetitions; ++run) {
        const auto start = Clock::now();
        [[maybe_unused]] const auto result = work();
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}
