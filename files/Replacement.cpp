#include "files/Replacement.h"

#include "files/Descriptor.h"
#include "files/FileAttributes.h"
#include "files/LinkChain.h"
#include "files/SaveLock.h"
#include "files/WriteBehind.h"

#include <QCryptographicHash>
#include <climits>
#include <fcntl.h>

namespace Replacement {

namespace {

// The name of the new file while it is written (a named one), or between its link and its
// rename (an unnamed one): one per file, so that the next save finds what a save cut off
// left.
QByteArray temporaryName(const QByteArray& name)
{
    QByteArray temporary = '.' + name + ".kelvora-save";
    if (temporary.size() > NAME_MAX)
        temporary =
            ".kelvora-save-" + QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex();
    return temporary;
}

// The file system knows no unnamed files (or the kernel no O_TMPFILE).
bool lacksUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// The folder takes no new file from this user.
bool refusesNewFiles(int error)
{
    return error == EACCES || error == EPERM;
}

// The folder, open for syncing where the user may read it, else as a path.
Descriptor openFolder(const QByteArray& folder)
{
    Descriptor opened(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!opened.valid() && errno == EACCES)
        opened = Descriptor(::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return opened;
}

// Gives the unnamed file a name: through /proc, or where that is not mounted, by the
// descriptor itself (which needs a privilege). ENOENT when neither can be had.
int linkUnnamed(int file, int folder, const QByteArray& name)
{
    const QByteArray own = "/proc/self/fd/" + QByteArray::number(file);
    if (::linkat(AT_FDCWD, own.constData(), folder, name.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != ENOENT)
        return errno;
    if (::linkat(file, "", folder, name.constData(), AT_EMPTY_PATH) == 0)
        return 0;
    return errno == EPERM ? ENOENT : errno;
}

// Gives the new file what the old one is beyond its content.
Attempt takeOver(int file, const QByteArray& target, const struct stat& old)
{
    if (::fchown(file, old.st_uid, old.st_gid) != 0)
        return {Outcome::InPlace};
    if (::fchmod(file, old.st_mode & 07777) != 0)
        return {Outcome::Failed, errno};
    if (const int error = FileAttributes::copy(target, file))
        return {error == ENOTSUP || error == EPERM ? Outcome::InPlace : Outcome::Failed, error};
    return {Outcome::Replaced};
}

// The new file's name in the folder while the save holds it: taken away again when the save
// ends before its rename, however it ends (a lack of memory while the content is made
// included), so that no part of the new file stays behind.
class NewName {
public:
    NewName(int folder, const QByteArray& name) : m_folder(folder), m_name(name) {}
    NewName(const NewName&) = delete;
    NewName& operator=(const NewName&) = delete;
    ~NewName()
    {
        if (m_held)
            ::unlinkat(m_folder, m_name.constData(), 0);
    }

    bool held() const { return m_held; }
    void hold() { m_held = true; }
    // Renamed over the old file: the name is the file's now.
    void giveAway() { m_held = false; }

private:
    int m_folder;
    const QByteArray& m_name;
    bool m_held = false;
};

} // namespace

Attempt replace(const QByteArray& target, const struct stat* old, const WholeFile::Content& content,
                WholeFile::Temporary temporary)
{
    const QByteArray name = LinkChain::nameOf(target);
    const QByteArray named = temporaryName(name);
    const auto refused = [old](int error) {
        return Attempt{old && refusesNewFiles(error) ? Outcome::InPlace : Outcome::Failed, error};
    };
    const Descriptor folder = openFolder(LinkChain::folderOf(target));
    if (!folder.valid())
        return {Outcome::Failed, errno};
    if (const int error = SaveLock::removeLeftBehind(folder.get(), named))
        return refused(error);

    Descriptor file;
    if (temporary == WholeFile::Temporary::Unnamed) {
        file = Descriptor(::openat(folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        if (!file.valid() && !lacksUnnamedFiles(errno))
            return refused(errno);
    }
    NewName newName(folder.get(), named);
    if (!file.valid()) {
        file = Descriptor(::openat(folder.get(), named.constData(),
                                   O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!file.valid())
            return refused(errno == EEXIST ? EBUSY : errno);
        newName.hold();
    }
    SaveLock::hold(file.get());

    if (old) {
        if (const Attempt taken = takeOver(file.get(), target, *old);
            taken.outcome != Outcome::Replaced)
            return taken;
    }
    if (const WholeFile::Error error = content(WriteBehind(file.get())))
        return {Outcome::Failed, error};
    if (const int error = syncFile(file.get()))
        return {Outcome::Failed, error};
    if (!newName.held()) {
        const int error = linkUnnamed(file.get(), folder.get(), named);
        if (error == ENOENT)
            return replace(target, old, content, WholeFile::Temporary::Named);
        if (error)
            return {Outcome::Failed, error == EEXIST ? EBUSY : error};
        newName.hold();
    }
    // The lock is held until the rename is done, so that no other save takes the file for
    // one left behind; what closing could report, the sync has found already.
    if (::renameat(folder.get(), named.constData(), folder.get(), name.constData()) != 0)
        return {Outcome::Failed, errno};
    newName.giveAway();
    if (const int error = syncFolder(folder.get()))
        return {Outcome::Failed, error};
    return {Outcome::Replaced};
}

} // namespace Replacement
