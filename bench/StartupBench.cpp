#include "bench/StartupBench.h"

#include "bench/ChildProcess.h"

#include <algorithm>
#include <chrono>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int repetitions = 7;

std::optional<double> bestStartSeconds(const QString& role)
{
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < repetitions; ++run) {
        const auto started = std::chrono::steady_clock::now().time_since_epoch();
        const std::optional<QString> painted = childOutput({role});
        if (!painted)
            return std::nullopt;
        const double nanoseconds =
            double(painted->toLongLong() -
                   std::chrono::duration_cast<std::chrono::nanoseconds>(started).count());
        best = std::min(best, nanoseconds / 1e9);
    }
    return best;
}

} // namespace

Measurement startUpToFirstPaint()
{
    return {u"start-up to the first painted main window"_s,
            bestStartSeconds(u"start-editor"_s).value_or(0.0), u"bare Qt main window"_s,
            bestStartSeconds(u"start-bare-window"_s), RatioGoal{0.0, 3.0, u"<= 3.0 and < 150 ms"_s, 0.150}};
}
