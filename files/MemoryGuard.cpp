/*
 * Turns a std::bad_alloc thrown by an operation into a false result, while other exceptions pass
 * through to the caller.
 */
#include "files/MemoryGuard.h"

#include <new>

using namespace Qt::Literals::StringLiterals;

namespace MemoryGuard {

const QString& outOfMemoryReason()
{
    // The literal needs no memory from the heap.
    static const QString reason = u"メモリが足りません。"_s;
    return reason;
}

bool attempt(const std::function<void()>& operation)
{
    try {
        operation();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace MemoryGuard
