#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// Folders as the tests of saving see them: every name a save may leave in one, and a folder
// closed to new files.
namespace Folders {

// Every name in the folder, hidden ones too, in order of name.
inline QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Sets or clears the folder's immutable flag; false when the file system or the user may not.
inline bool setImmutable(const QByteArray& folder, bool immutable)
{
    const int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return done;
}

// A folder that takes no new file from this process while the object lives: closed to
// writing for a user, immutable for root (who writes past permissions).
class Closed {
public:
    explicit Closed(const QString& folder) : m_folder(QFile::encodeName(folder))
    {
        m_closed =
            geteuid() == 0 ? setImmutable(m_folder, true) : chmod(m_folder.constData(), 0555) == 0;
    }
    ~Closed()
    {
        if (!m_closed)
            return;
        if (geteuid() == 0)
            setImmutable(m_folder, false);
        else
            chmod(m_folder.constData(), 0755);
    }
    Closed(const Closed&) = delete;
    Closed& operator=(const Closed&) = delete;
    bool closed() const { return m_closed; }

private:
    QByteArray m_folder;
    bool m_closed = false;
};

} // namespace Folders
