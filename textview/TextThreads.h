#pragma once

#include <QtGlobal>
#include <functional>

// The threads a text may spread long work over, as its owner allows: count of them at most,
// started by runAtOnce, which runs work(0) .. work(count - 1) at the same time and returns
// once all have finished. By default a text works on the calling thread alone.
struct TextThreads {
    using Work = std::function<void(qsizetype)>;

    int count = 1;
    std::function<void(qsizetype count, const Work& work)> runAtOnce;
};
