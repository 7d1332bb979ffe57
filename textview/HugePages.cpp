/*
 * Rounds the range inward and hands it to madvise, whose result is ignored.
 */
#include "textview/HugePages.h"

#include <sys/mman.h>

namespace HugePages {

namespace {

constexpr quintptr kHugePage = quintptr(2) << 20;

} // namespace

void request(void* data, qsizetype bytes)
{
    const quintptr start = (quintptr(data) + kHugePage - 1) & ~(kHugePage - 1);
    const quintptr end = (quintptr(data) + quintptr(bytes)) & ~(kHugePage - 1);
    // For 3 to 3.5 MiB, start is 4 and end 2: no call.
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

} // namespace HugePages
