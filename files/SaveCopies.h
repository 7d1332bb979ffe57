#pragma once

#include "files/Descriptor.h"

#include <QByteArray>
#include <QStringList>

// The copies of a file's old content that a save makes before it writes the file in place.
// A copy lies beside the file, under the file's name with ".kelvora-backup" (and a number
// when that name is taken), or where that folder takes no new file, in the spare folder;
// it is synced before the file is touched and removed once the new content is synced. A
// save cut off meanwhile leaves the old content whole in the copy, and the next open of the
// file tells the user where it is. A copy is made with a mode that lets none read it and
// given 0600 once complete, so that one cut off while it was made is told of by no open, and
// is removed by the next save.
namespace SaveCopies {

// Where the copies of files whose own folder takes none go: the folder save-copies in the
// program's settings folder, set once at start-up, before any save. Without it, copies lie
// beside their files only.
void setSpareFolder(const QString& settingsFolder);

class Copy {
public:
    // Copies what the descriptor reads from its start (the old content of the file at
    // target) and syncs the copy and its folder. Returns 0, or WholeFile::noCopyPossible when
    // no place took the copy.
    int make(const QByteArray& target, int original);
    // Writes the copy's bytes back over the file (a descriptor), for a write in place that
    // failed midway; 0 or the error number.
    int restoreInto(int file) const;
    // Removes the copy, once the file's new content is synced.
    void remove();

private:
    int makeIn(int folder, const QByteArray& name, int original);

    Descriptor m_folder;
    QByteArray m_name;
    Descriptor m_file;
    qint64 m_size = 0;
};

// The copies saves cut off while writing the file at path in place left behind, as paths,
// for the next open to tell the user of.
QStringList leftOver(const QString& path);

} // namespace SaveCopies
