/*
 * Runs numbered jobs on threads of their own and waits for them all before it reports a failure.
 */
#include "files/Parallel.h"

#include <exception>
#include <thread>
#include <vector>

namespace Parallel {

int threadCount()
{
    bool ok = false;
    const int chosen = qEnvironmentVariableIntValue("KELVORA_THREADS", &ok);
    if (ok && chosen > 0)
        return chosen;
    // hardware_concurrency may return 0 when the number is unknown.
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

void runAtOnce(qsizetype count, const std::function<void(qsizetype)>& work)
{
    // Each job has its own slot, so the threads need no lock.
    std::vector<std::exception_ptr> failures(size_t(std::max<qsizetype>(count, 0)));
    const auto run = [&](qsizetype index) {
        try {
            work(index);
        } catch (...) {
            // An exception that left a thread's function would end the program.
            failures[size_t(index)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    // Reserved before any thread starts, so that growing the vector cannot throw while threads are
    // running unjoined.
    threads.reserve(failures.size());
    try {
        for (qsizetype index = 1; index < count; ++index)
            threads.emplace_back(run, index);
    } catch (const std::system_error&) {
        // No more threads to be had: the calling thread does the rest after its own.
        for (qsizetype index = qsizetype(threads.size()) + 1; index < count; ++index)
            run(index);
    }
    if (count > 0)
        run(0);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace Parallel
