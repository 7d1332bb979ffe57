/*
 * Decides whether a folder can be written to from its permission bits first and the system's
 * answer second; both must agree.
 */
#include "platform/FolderAccess.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <unistd.h>
#include <vector>

namespace {

bool bitsGrantWriting(const QFileInfo& folder)
{
    const QFile::Permissions permissions = folder.permissions();
    // Only one class of bits counts, as in the system's own check: with mode 0570 the owner is
    // refused although the group may write.
    if (folder.ownerId() == ::geteuid())
        return permissions.testFlag(QFile::WriteOwner);
    const gid_t group = folder.groupId();
    // The effective group need not be in the list getgroups returns, so it is compared separately.
    bool member = group == ::getegid();
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(std::max(count, 0));
    if (count > 0 && ::getgroups(count, groups.data()) == count)
        member = member || std::find(groups.begin(), groups.end(), group) != groups.end();
    return permissions.testFlag(member ? QFile::WriteGroup : QFile::WriteOther);
}

} // namespace

bool canWriteIn(const QString& folder)
{
    return bitsGrantWriting(QFileInfo(folder)) &&
           ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}
