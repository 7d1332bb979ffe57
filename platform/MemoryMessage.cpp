/*
 * Runs a command under MemoryGuard and reports a shortage in a critical message box, which opens
 * only after the attempt has ended.
 */
#include "platform/MemoryMessage.h"

#include "files/MemoryGuard.h"
#include "platform/MsgBox.h"

using namespace Qt::Literals::StringLiterals;

namespace MemoryMessage {

void tell(QWidget* owner)
{
    MsgBox::show(owner, u"メモリが足りないため、この操作を行えませんでした。"_s,
                 MsgBox::vbCritical);
}

bool attemptOrTell(QWidget* owner, const std::function<void()>& operation)
{
    if (MemoryGuard::attempt(operation))
        return true;
    tell(owner);
    return false;
}

} // namespace MemoryMessage
