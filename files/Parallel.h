#pragma once

#include <QtGlobal>
#include <functional>

// Work split over the cores of the machine.
namespace Parallel {

// The threads to use at most: the environment variable KELVORA_THREADS when it holds a
// positive number (the benchmark compares core counts with it), or else the machine's cores.
int threadCount();

// Runs work(0) .. work(count - 1) at the same time, each on a thread of its own but the
// first, which runs on the calling thread. Returns once all have finished; when some threw,
// rethrows what the one of the lowest index threw.
void runAtOnce(qsizetype count, const std::function<void(qsizetype)>& work);

} // namespace Parallel
