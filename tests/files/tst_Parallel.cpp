// Work run at once on several threads: every index runs once whatever the system allows, a
// failure comes back to the caller, and threads the system refuses only make the work
// run on fewer.
#include "files/Parallel.h"

#include <QFile>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// The address space the process has mapped now, from /proc/self/statm.
rlim_t mappedBytes()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return rlim_t(statm.readAll().split(' ').value(0).toULongLong()) *
           rlim_t(sysconf(_SC_PAGESIZE));
}

// Lowers the limit on the process's address space to what it has mapped now plus room, as
// prlimit --as does from outside, and restores the old limit at the end of the scope.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t room)
    {
        const rlim_t mapped = mappedBytes();
        getrlimit(RLIMIT_AS, &m_old);
        const rlimit lowered{mapped + room, m_old.rlim_max};
        m_set = mapped > 0 && setrlimit(RLIMIT_AS, &lowered) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_old); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

    bool isSet() const { return m_set; }

private:
    rlimit m_old{};
    bool m_set = false;
};

// Where each index of a run went: how often it ran and on which thread. Filled without
// allocating, so that the work runs the same under a tight limit.
struct Record {
    explicit Record(qsizetype count) : runs(size_t(count)), threads(size_t(count)) {}

    std::function<void(qsizetype)> work()
    {
        return [this](qsizetype index) {
            ++runs[size_t(index)];
            threads[size_t(index)] = std::this_thread::get_id();
        };
    }
    bool eachRanOnce() const
    {
        return std::all_of(runs.begin(), runs.end(), [](const auto& count) { return count == 1; });
    }
    size_t threadCount() const { return std::set(threads.begin(), threads.end()).size(); }

    std::vector<std::atomic<int>> runs;
    std::vector<std::thread::id> threads;
};

// More threads than the room left in the address space can give stacks to.
constexpr qsizetype kRefusedCount = 64;

} // namespace

class tst_Parallel : public QObject {
    Q_OBJECT

private slots:
    // First, while no thread has ended: the system keeps the stacks of ended threads mapped
    // for the next threads to take, which would start without the room they need.
    void threadsTheSystemRefusesLeaveTheirWorkToTheCaller_data();
    void threadsTheSystemRefusesLeaveTheirWorkToTheCaller();
    void everyIndexRunsOnceAndTheLowestFailureComesBack_data();
    void everyIndexRunsOnceAndTheLowestFailureComesBack();
};

void tst_Parallel::threadsTheSystemRefusesLeaveTheirWorkToTheCaller_data()
{
    QTest::addColumn<rlim_t>("room");
    QTest::addColumn<size_t>("fewestThreads");
    QTest::addColumn<size_t>("mostThreads");
    constexpr size_t mebibyte = 1024 * 1024;
    QTest::newRow("no room for a stack: all on the caller")
        << rlim_t(64 * 1024) << size_t(1) << size_t(1);
    // A worker's stack is small, or not even one would fit; the others are refused.
    QTest::newRow("room for a few stacks")
        << rlim_t(4 * mebibyte) << size_t(2) << size_t(kRefusedCount - 1);
}

void tst_Parallel::threadsTheSystemRefusesLeaveTheirWorkToTheCaller()
{
#ifdef __SANITIZE_ADDRESS__
    QSKIP("AddressSanitizer cannot start a thread once the address space is limited");
#endif
    QFETCH(rlim_t, room);
    QFETCH(size_t, fewestThreads);
    QFETCH(size_t, mostThreads);
    Record record(kRefusedCount);
    const std::function<void(qsizetype)> work = record.work();
    {
        const AddressSpaceLimit limit(room);
        QVERIFY(limit.isSet());
        Parallel::runAtOnce(kRefusedCount, work);
    }
    QVERIFY(record.eachRanOnce());
    const QByteArray started = QByteArray::number(qulonglong(record.threadCount()));
    QVERIFY2(record.threadCount() >= fewestThreads, started.constData());
    QVERIFY2(record.threadCount() <= mostThreads, started.constData());
    QCOMPARE(record.threads.back(), std::this_thread::get_id());
}

void tst_Parallel::everyIndexRunsOnceAndTheLowestFailureComesBack_data()
{
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<QList<qsizetype>>("failing");
    QTest::newRow("nothing to run") << qsizetype(0) << QList<qsizetype>{};
    QTest::newRow("one index, on the caller") << qsizetype(1) << QList<qsizetype>{};
    QTest::newRow("more indexes than cores") << qsizetype(40) << QList<qsizetype>{};
    QTest::newRow("several fail: the lowest comes back")
        << qsizetype(8) << QList<qsizetype>{5, 2, 7};
    QTest::newRow("the caller's own fails") << qsizetype(8) << QList<qsizetype>{3, 0};
}

void tst_Parallel::everyIndexRunsOnceAndTheLowestFailureComesBack()
{
    QFETCH(qsizetype, count);
    QFETCH(QList<qsizetype>, failing);
    Record record(count);
    const std::function<void(qsizetype)> recorded = record.work();
    std::optional<qsizetype> thrown;
    try {
        Parallel::runAtOnce(count, [&](qsizetype index) {
            recorded(index);
            if (failing.contains(index))
                throw std::runtime_error(std::to_string(index));
        });
    } catch (const std::runtime_error& failure) {
        thrown = std::stoll(failure.what());
    }
    QVERIFY(record.eachRanOnce());
    if (failing.isEmpty())
        QVERIFY(!thrown);
    else
        QCOMPARE(thrown, *std::min_element(failing.begin(), failing.end()));
    if (count > 0)
        QCOMPARE(record.threads.front(), std::this_thread::get_id());
}

QTEST_APPLESS_MAIN(tst_Parallel)
#include "tst_Parallel.moc"
