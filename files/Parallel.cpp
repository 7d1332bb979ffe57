#include "files/Parallel.h"

#include <exception>
#include <pthread.h>
#include <thread>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Parallel {

namespace {

// The stack of a worker thread, which std::thread cannot be given. The system's default,
// the size the main thread's stack may grow to (8 MiB as a rule), would be address space of
// every worker's own; the decoding runs in a sixteenth of this, which leaves room for
// iconv's set-up and the sanitizers' larger frames.
constexpr size_t kWorkerStack = 1024 * 1024;

// One index of the work. What it throws stays with it, for the caller to rethrow.
struct Task {
    const std::function<void(qsizetype)>* work = nullptr;
    qsizetype index = 0;
    std::exception_ptr failure;

    void run() noexcept
    {
        try {
            (*work)(index);
        } catch (...) {
            failure = std::current_exception();
        }
    }
};

void* runTask(void* task)
{
    static_cast<Task*>(task)->run();
    return nullptr;
}

// Starts a thread for each task from the second on, in order, until the system refuses one;
// how many tasks have a thread (the first, the caller's, counted).
size_t startThreads(std::vector<Task>& tasks, std::vector<pthread_t>& threads)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return 1;
    pthread_attr_setstacksize(&attributes, kWorkerStack);
    size_t started = 1;
    while (started < tasks.size() &&
           pthread_create(&threads[started], &attributes, &runTask, &tasks[started]) == 0)
        ++started;
    pthread_attr_destroy(&attributes);
    return started;
}

} // namespace

int threadCount()
{
    bool ok = false;
    const int chosen = qEnvironmentVariableIntValue("KELVORA_THREADS", &ok);
    if (ok && chosen > 0)
        return chosen;
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

void runAtOnce(qsizetype count, const std::function<void(qsizetype)>& work)
{
    if (count <= 0)
        return;
    // Everything the threads share is allocated before the first one starts.
    std::vector<Task> tasks(static_cast<size_t>(count));
    std::vector<pthread_t> threads(tasks.size());
    for (size_t index = 0; index < tasks.size(); ++index) {
        tasks[index].work = &work;
        tasks[index].index = qsizetype(index);
    }
    const size_t started = startThreads(tasks, threads);
    tasks.front().run();
    for (size_t index = started; index < tasks.size(); ++index)
        tasks[index].run();
    for (size_t index = 1; index < started; ++index)
        pthread_join(threads[index], nullptr);
    for (const Task& task : tasks) {
        if (task.failure)
            std::rethrow_exception(task.failure);
    }
}

void shareOneMemoryArena()
{
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
#endif
}

} // namespace Parallel
