/*
 * Runs an operation and turns running out of memory into a false result, with or without a message
 * box.
 */
#include "platform/MemoryGuard.h"

#include "platform/MsgBox.h"

#include <new>

using namespace Qt::Literals::StringLiterals;

namespace MemoryGuard {

const QString& outOfMemoryReason()
{
    static const QString reason = u"メモリが足りません。"_s;
    return reason;
}

bool attempt(const std::function<void()>& operation)
{
    // Other exceptions pass through to the caller. What the operation changed before it failed is
    // not undone here.
    try {
        operation();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void tell(QWidget* owner)
{
    MsgBox::show(owner, u"メモリが足りないため、この操作を行えませんでした。"_s,
                 MsgBox::vbCritical);
}

bool attemptOrTell(QWidget* owner, const std::function<void()>& operation)
{
    if (attempt(operation))
        return true;
    // By now the operation's local objects are destroyed, so their memory is free for the box.
    tell(owner);
    return false;
}

} // namespace MemoryGuard
