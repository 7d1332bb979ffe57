#pragma once

#include <QtGlobal>
#include <functional>

// Work split over the cores of the machine.
namespace Parallel {

// The threads to use at most: the environment variable KELVORA_THREADS when it holds a
// positive number (the benchmark compares core counts with it), or else the machine's cores.
int threadCount();

// Runs work(0) .. work(count - 1) at the same time, each on a thread of its own but the
// first, which runs on the calling thread. A thread the system cannot start leaves its
// work to the calling thread, after its own, so fewer threads only take longer. Returns
// once all have finished; when some threw, rethrows what the one of the lowest index threw.
// Throws std::bad_alloc, before any work has run, when the bookkeeping of the threads
// cannot get its memory.
void runAtOnce(qsizetype count, const std::function<void(qsizetype)>& work);

// Has every thread of the process allocate from the one memory arena of the main thread.
// The C library gives each thread that allocates an arena of its own, which reserves
// 64 MiB of address space and more as it grows: a limit on the process's address space
// (prlimit --as) counts all of it, although the threads use little. Called once at
// start-up, before any thread runs.
void shareOneMemoryArena();

} // namespace Parallel
