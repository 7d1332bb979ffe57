#include "files/SaveCopies.h"

#include "files/LinkChain.h"
#include "files/SaveLock.h"
#include "files/WholeFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace SaveCopies {

namespace {

constexpr mode_t kBeingMade = 0200;
constexpr mode_t kComplete = 0600;
// How many copies of one file may be left over in one place.
constexpr int kNamesInAPlace = 10;

QByteArray& spareFolder()
{
    static QByteArray folder;
    return folder;
}

// A folder a copy may lie in, and the names it may take there, the first free one first.
struct Place {
    QByteArray folder;
    std::vector<QByteArray> names;
};

std::vector<QByteArray> namesAfter(const QByteArray& base)
{
    std::vector<QByteArray> names;
    const QByteArray first = base + ".kelvora-backup";
    for (int number = 1; number <= kNamesInAPlace; ++number) {
        QByteArray name = number == 1 ? first : first + '-' + QByteArray::number(number);
        if (name.size() <= NAME_MAX)
            names.push_back(std::move(name));
    }
    return names;
}

// Beside the file, then in the spare folder under a name that tells the file's folder too
// (a short hash of its real path) and as much of its name as fits.
std::vector<Place> placesFor(const QByteArray& target)
{
    const QByteArray folder = LinkChain::folderOf(target);
    const QByteArray name = LinkChain::nameOf(target);
    std::vector<Place> places{{folder, namesAfter(name)}};
    if (!spareFolder().isEmpty()) {
        char resolved[PATH_MAX];
        const QByteArray real =
            (::realpath(folder.constData(), resolved) ? QByteArray(resolved) : folder) + '/' + name;
        const QByteArray hash =
            QCryptographicHash::hash(real, QCryptographicHash::Sha1).toHex().left(16);
        places.push_back({spareFolder(), namesAfter(hash + '-' + name.left(NAME_MAX / 2))});
    }
    return places;
}

Descriptor openFolder(const QByteArray& folder)
{
    return Descriptor(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// Copies from offset 0 of one descriptor to the other until the end; 0 or the error number.
int copyBytes(int from, int to)
{
    loff_t in = 0;
    loff_t out = 0;
    for (;;) {
        const ssize_t copied = ::copy_file_range(from, &in, to, &out, 1 << 30, 0);
        if (copied == 0)
            return 0;
        if (copied > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return errno;
        break; // the system cannot copy between these files: read and write instead
    }
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::pread(from, buffer.data(), buffer.size(), in);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        if (::lseek(to, out, SEEK_SET) < 0)
            return errno;
        if (const int error = writeAll(to, QByteArrayView(buffer.data(), got)))
            return error;
        in += got;
        out += got;
    }
}

} // namespace

void setSpareFolder(const QString& settingsFolder)
{
    spareFolder() = settingsFolder.isEmpty() ? QByteArray()
                                             : QFile::encodeName(settingsFolder) + "/save-copies";
}

int Copy::make(const QByteArray& target, int original)
{
    struct stat status;
    if (::fstat(original, &status) != 0)
        return errno;
    m_size = status.st_size;
    for (const Place& place : placesFor(target)) {
        if (place.folder == spareFolder())
            ::mkdir(place.folder.constData(), 0700);
        Descriptor folder = openFolder(place.folder);
        if (!folder.valid())
            continue;
        for (const QByteArray& name : place.names) {
            const int made = makeIn(folder.get(), name, original);
            if (made == 0) {
                m_folder = std::move(folder);
                m_name = name;
                return 0;
            }
            if (made != EEXIST)
                break; // this folder takes no copy: the next place
        }
    }
    return WholeFile::noCopyPossible;
}

// Makes the copy under name, giving the name back first where a copy cut off while it was
// made holds it; EEXIST when another copy holds the name.
int Copy::makeIn(int folder, const QByteArray& name, int original)
{
    struct stat found;
    if (SaveLock::look(folder, name, &found) == SaveLock::Found::LeftBehind &&
        (found.st_mode & 07777) == kBeingMade) {
        if (const int error = SaveLock::removeLeftBehind(folder, name))
            return error;
    }
    Descriptor file(::openat(folder, name.constData(),
                             O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, kBeingMade));
    if (!file.valid())
        return errno;
    SaveLock::hold(file.get());
    int error = copyBytes(original, file.get());
    if (!error)
        error = syncFile(file.get());
    // Complete only once its bytes are on the disk.
    if (!error)
        error = ::fchmod(file.get(), kComplete) != 0 ? errno : syncFile(file.get(), true);
    if (!error)
        error = syncFolder(folder);
    if (error) {
        ::unlinkat(folder, name.constData(), 0);
        return error == EEXIST ? EIO : error;
    }
    m_file = std::move(file);
    return 0;
}

int Copy::restoreInto(int file) const
{
    if (const int error = copyBytes(m_file.get(), file))
        return error;
    if (::ftruncate(file, off_t(m_size)) != 0)
        return errno;
    return syncFile(file);
}

void Copy::remove()
{
    ::unlinkat(m_folder.get(), m_name.constData(), 0);
    m_file = Descriptor();
}

QStringList leftOver(const QString& path)
{
    QByteArray target;
    if (LinkChain::end(QFile::encodeName(path), &target) != 0)
        return {};
    QStringList copies;
    for (const Place& place : placesFor(target)) {
        const Descriptor folder = openFolder(place.folder);
        if (!folder.valid())
            continue;
        for (const QByteArray& name : place.names) {
            struct stat found;
            if (SaveLock::look(folder.get(), name, &found) == SaveLock::Found::LeftBehind &&
                (found.st_mode & 07777) == kComplete)
                copies.append(QFile::decodeName(place.folder + '/' + name));
        }
    }
    return copies;
}

} // namespace SaveCopies
