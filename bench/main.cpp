#include "bench/ChildProcess.h"
#include "bench/GoalCheck.h"
#include "bench/Registry.h"
#include "bench/Table.h"
#include "files/Parallel.h"

#include <QApplication>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// glibc raises its mmap threshold after each large free, up to 32 MB, so buffers below that
// size are served from warm heap pages while larger ones come fresh from the kernel and
// pay a page fault per page. A fixed threshold serves every large buffer fresh, as the
// baseline's large results are, so timings at different text sizes compare like for like.
void allocateLargeBuffersFresh()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

} // namespace

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[])
{
    // As the editor does, so that the children that stand in for it measure what it uses.
    Parallel::shareOneMemoryArena();
    if (const std::optional<int> exitCode = runChildRole(argc, argv))
        return *exitCode;
    allocateLargeBuffersFresh();
    // The window measurements need no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool check = arguments.removeAll(u"--check"_s) > 0;
    const QList<Measurement> measurements = runMeasurements(arguments.value(0));
    printTable(measurements);
    return check ? checkGoals(measurements) : 0;
}
