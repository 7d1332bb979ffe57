// Reading and saving whole files: what a save keeps of the file (owner, group, mode,
// attributes, hard links, symbolic links), what it refuses (anything but a regular file),
// what it leaves in the folder (nothing but the file, or a copy of the old content that the
// next open tells of), and the Japanese reason of every failure, a full disk and a read-only
// file system included. The mounts, the files of other users and an immutable folder need
// root; without it those cases are skipped or done another way.
#include "files/SaveCopies.h"
#include "files/TextFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Folders.h"
#include "tests/support/TextBuffers.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <future>
#include <new>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// Sets up files in a fresh temporary folder, saves over them, and compares what is left: bytes,
// inode, mode, attributes, folder entries and the exact error text. Most saves go through save()
// and so through TextFile::write(); the cases that need content failing halfway hand
// WholeFile::replace() a callback instead. The metatype lets the kind of new file travel as a
// column from the _data functions to QFETCH. The spare folder is a setting shared by the whole
// process, so cleanup() clears it between tests. Cases whose privileges or file system features
// are absent skip themselves.
Q_DECLARE_METATYPE(WholeFile::Temporary)

namespace {

// The reasons are compared as exact text, so a change of wording in the messages has to be made
// here too.
const QString fullDiskReason = u"ディスクの空き容量が足りません。"_s;
const QString notRegularReason = u"通常のファイルではありません。"_s;

// The bytes a system call takes for the path. The array is a temporary: its constData() holds
// until the end of the full expression, so pass it straight into the call and do not keep the
// pointer.
QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Uses lstat, so a symbolic link is reported as itself and not as the file it names.
// symbolicLinksStayLinks() depends on this to tell a link that survived from one replaced by a
// regular file.
struct stat statusOf(const QString& path)
{
    struct stat status {};
    lstat(native(path).constData(), &status);
    return status;
}

// Saves with a default FileFormat, under which the ASCII texts used here come out as the same
// bytes; that is why tests can compare the file with the literal they saved.
bool save(const QString& path, const QString& text, QString* error = nullptr,
          WholeFile::Temporary temporary = WholeFile::Temporary::Unnamed)
{
    return TextFile::write(path, *TextBuffers::of(text), FileFormat{}, error, temporary);
}

// One row for each way a save makes its new file: unnamed until it takes the file's place,
// or under a name of its own beside the file.
void addTemporaryRows()
{
    QTest::addColumn<WholeFile::Temporary>("temporary");
    QTest::newRow("unnamed new file") << WholeFile::Temporary::Unnamed;
    QTest::newRow("named new file") << WholeFile::Temporary::Named;
}

// The whole message a failed save gives: a fixed heading with the path as the caller gave it, then
// the reason on a second line. For a link this is the link's own path, as linkLoopIsNamed()
// expects.
QString failure(const QString& path, const QString& reason)
{
    return u"ファイルに保存できません: "_s + path + u'\n' + reason;
}

// The extended attribute's value, or nothing when the file has none of that name.
std::optional<QByteArray> attributeOf(const QString& path, const char* name)
{
    // A value longer than 256 bytes makes getxattr fail, which would read here as no attribute.
    // The longest one used is the access list, at 4 + 5 × 8 = 44 bytes.
    char value[256];
    const ssize_t size = getxattr(native(path).constData(), name, value, sizeof value);
    if (size < 0)
        return std::nullopt;
    return QByteArray(value, size);
}

// An access ACL as the kernel keeps it in system.posix_acl_access: the owner, a named user
// and the group with a mask, the others.
QByteArray accessList(uint namedUser)
{
    QByteArray list;
    // Low byte first, whatever the machine's own order: the user id 12345 is 0x3039, so put32
    // appends 39 30 00 00.
    const auto put16 = [&list](quint16 value) {
        list.append(char(value & 0xFF)).append(char(value >> 8));
    };
    const auto put32 = [&](quint32 value) {
        put16(quint16(value & 0xFFFF));
        put16(quint16(value >> 16));
    };
    put32(2); // the format's version
    // The kernel refuses a list whose entries are out of order, so keep them by rising tag: owner,
    // named user, group, mask, others. Entries that name nobody carry the id ~0u. A named user
    // makes the mask entry compulsory.
    const struct {
        quint16 tag;
        quint16 permissions;
        quint32 id;
    } entries[] = {
        {0x01, 6, ~0u}, {0x02, 6, namedUser}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 4, ~0u}};
    for (const auto& entry : entries) {
        put16(entry.tag);
        put16(entry.permissions);
        put32(entry.id);
    }
    return list;
}

// A file system mounted on a folder for one test, unmounted when it ends.
class Mount {
public:
    // Mounting can fail, above all without root, and the constructor just records that: ask
    // mounted() before relying on the file system, and skip the test if it says no.
    Mount(const QString& source, const QString& target, const char* type, unsigned long flags,
          const char* options)
        : m_target(native(target))
    {
        m_mounted =
            mount(native(source).constData(), m_target.constData(), type, flags, options) == 0;
    }
    ~Mount()
    {
        // Detaching works even while something still has a file open there. As a local of the
        // test, the object goes before cleanup() deletes the temporary folder, so the deletion
        // does not meet the mount.
        if (m_mounted)
            umount2(m_target.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

private:
    QByteArray m_target;
    bool m_mounted = false;
};

} // namespace

// QtTest calls init() before and cleanup() after each data row, not just each function, so no row
// sees the files of another.
class tst_TextFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void readFailuresNameTheReason_data();
    void readFailuresNameTheReason();
    void writeFailuresNameTheReasonAndLeaveNothing_data();
    void writeFailuresNameTheReasonAndLeaveNothing();
    void saveLeavesOnlyTheFile_data();
    void saveLeavesOnlyTheFile();
    void saveKeepsTheModeOfTheFile_data();
    void saveKeepsTheModeOfTheFile();
    void newFileTakesTheUmask();
    void saveKeepsTheOwnerAndGroup();
    void saveKeepsUserAttributes();
    void saveKeepsTheAccessList();
    void saveKeepsHardLinksLinked();
    void symbolicLinksStayLinks_data();
    void symbolicLinksStayLinks();
    void linkLoopIsNamed();
    void specialFilesAreRefusedAtOnce_data();
    void specialFilesAreRefusedAtOnce();
    void leftoverOfACutOffSaveIsRemoved_data();
    void leftoverOfACutOffSaveIsRemoved();
    void fileOfARunningSaveIsLeftAlone();
    void folderThatTakesNoFileHasTheCopyInTheSpareFolder();
    void folderThatTakesNoFileAndNoSpareFolderRefuses();
    void copiesLeftBehindAreToldOf();
    void writeInPlaceFailingMidwayPutsTheOldContentBack_data();
    void writeInPlaceFailingMidwayPutsTheOldContentBack();
    void newFileOutOfMemoryLeavesNothingBehind_data();
    void newFileOutOfMemoryLeavesNothingBehind();
    void fullDiskIsNamedAndLeavesTheFileWhole_data();
    void fullDiskIsNamedAndLeavesTheFileWhole();
    void readOnlyFileSystemIsNamed();
    void readOnlyFileIsRefusedToOtherUsersOnly();

private:
    // Takes names relative to the temporary folder. QTemporaryDir::filePath gives an empty string
    // for an absolute name, so tests that use a device must bypass this.
    QString path(const QString& name) const { return m_files->filePath(name); }
    // Held by pointer so that init() can make a new folder for every row; resetting it deletes the
    // folder with all it contains.
    std::unique_ptr<QTemporaryDir> m_files;
};

void tst_TextFile::init()
{
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(m_files->isValid());
}

void tst_TextFile::cleanup()
{
    // The setting outlives the test that made it. Left in place, it would point into a deleted
    // folder, and folderThatTakesNoFileAndNoSpareFolderRefuses() would no longer start without a
    // spare folder. This runs after a failed or skipped test as well.
    SaveCopies::setSpareFolder(QString());
    m_files.reset();
}

void tst_TextFile::readFailuresNameTheReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << u"missing.txt"_s << u"ファイルまたはフォルダーが見つかりません。"_s;
    QTest::newRow("folder") << u"folder"_s << notRegularReason;
    // The device yields bytes without end, so it has to be refused for what it is; reading it to
    // the end would not return.
    QTest::newRow("device") << u"/dev/zero"_s << notRegularReason;
    QTest::newRow("a file is no folder")
        << u"plain/inside.txt"_s << u"パスの途中にフォルダーではないファイルがあります。"_s;
}

void tst_TextFile::readFailuresNameTheReason()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QVERIFY(QDir(m_files->path()).mkpath(u"folder"_s));
    QVERIFY(FileBytes::write(path(u"plain"_s), "x"_ba));
    // Absolute names stand as they are; the others go into the temporary folder, where every row
    // finds both the folder and the plain file.
    const QString file = name.startsWith(u'/') ? name : path(name);
    TextFile::ReadText text;
    // Set beforehand so that the last check can show that a failed read leaves the caller's format
    // as it was.
    text.format.encoding = Encoding::Utf8;
    QString error;
    QVERIFY(!TextFile::read(file, &text, &error));
    QCOMPARE(error, u"ファイルを読み込めません: "_s + file + u'\n' + reason);
    QCOMPARE(text.format.encoding, Encoding::Utf8);
}

void tst_TextFile::writeFailuresNameTheReasonAndLeaveNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder that is gone")
        << u"gone/new.txt"_s << u"ファイルまたはフォルダーが見つかりません。"_s;
    // A save names the folder in its way, while a read of the same path, in
    // readFailuresNameTheReason(), just says that it is not a regular file.
    QTest::newRow("a path that is a folder")
        << u"folder"_s << u"同じ名前のフォルダーがあります。"_s;
    QTest::newRow("a file is no folder")
        << u"plain/new.txt"_s << u"パスの途中にフォルダーではないファイルがあります。"_s;
}

void tst_TextFile::writeFailuresNameTheReasonAndLeaveNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QVERIFY(QDir(m_files->path()).mkpath(u"folder"_s));
    QVERIFY(FileBytes::write(path(u"plain"_s), "x"_ba));
    QString error;
    QVERIFY(!save(path(name), u"new"_s, &error));
    QCOMPARE(error, failure(path(name), reason));
    // The two entries are the ones made above. A new file left behind, beside them or inside the
    // folder, would show up here or in the next check.
    QCOMPARE(Folders::entriesOf(m_files->path()), (QStringList{u"folder"_s, u"plain"_s}));
    QVERIFY(Folders::entriesOf(path(u"folder"_s)).isEmpty());
}

void tst_TextFile::saveLeavesOnlyTheFile_data()
{
    addTemporaryRows();
}

void tst_TextFile::saveLeavesOnlyTheFile()
{
    QFETCH(WholeFile::Temporary, temporary);
    const QString file = path(u"saved.txt"_s);
    QVERIFY(save(file, u"first"_s, nullptr, temporary));
    // The first save covers a file that did not exist yet; this puts known content in place for
    // the second, which has a file to replace.
    QVERIFY(FileBytes::write(file, "old"_ba));
    // Inode numbers are reused once a file is gone, but a new file made while the old one still
    // exists must get a different number. That makes the comparison below a sound sign of
    // replacement.
    const ino_t old = statusOf(file).st_ino;
    QVERIFY(save(file, u"new"_s, nullptr, temporary));
    QCOMPARE(FileBytes::read(file), "new"_ba);
    QVERIFY(statusOf(file).st_ino != old); // replaced by a new file, not written over
    QCOMPARE(Folders::entriesOf(m_files->path()), QStringList{u"saved.txt"_s});
}

void tst_TextFile::saveKeepsTheModeOfTheFile_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("0600") << 0600;
    QTest::newRow("0640") << 0640;
    QTest::newRow("0755") << 0755;
    QTest::newRow("0444") << 0444;
}

void tst_TextFile::saveKeepsTheModeOfTheFile()
{
    QFETCH(int, mode);
    if (mode == 0444 && geteuid() != 0)
        QSKIP("only root may write a read-only file");
    const QString file = path(u"moded.txt"_s);
    QVERIFY(FileBytes::write(file, "old"_ba));
    // Set with chmod because the mode given at creation is cut by the umask, while chmod sets
    // exactly these bits.
    QCOMPARE(chmod(native(file).constData(), mode_t(mode)), 0);
    QVERIFY(save(file, u"new"_s));
    QCOMPARE(FileBytes::read(file), "new"_ba);
    // The mask 07777 drops the file type and keeps the set-id and sticky bits, so a save that
    // added one of those would fail here too.
    QCOMPARE(int(statusOf(file).st_mode & 07777), mode);
}

// The kernel gives a new file 0666 less the umask: the save itself never changes the umask.
void tst_TextFile::newFileTakesTheUmask()
{
    // The umask belongs to the whole process, and a failing QVERIFY returns from the test at once,
    // so it is put back before anything is checked. Putting it back also returns the value in
    // force after the save, which shows whether the save touched it. The expected mode is 0666
    // without the bits of 027, which is 0640.
    const mode_t old = umask(027);
    const bool written = save(path(u"new.txt"_s), u"new"_s);
    const mode_t during = umask(old);
    QVERIFY(written);
    QCOMPARE(int(during), 027);
    QCOMPARE(int(statusOf(path(u"new.txt"_s)).st_mode & 07777), 0640);
}

void tst_TextFile::saveKeepsTheOwnerAndGroup()
{
    if (geteuid() != 0)
        QSKIP("only root may give a file to another user");
    const QString file = path(u"theirs.txt"_s);
    QVERIFY(FileBytes::write(file, "old"_ba));
    // The ids need no accounts behind them. A file newly made by root would belong to root, so
    // finding these numbers after the save means that they were carried over.
    QCOMPARE(chown(native(file).constData(), 12345, 23456), 0);
    QVERIFY(save(file, u"new"_s));
    QCOMPARE(FileBytes::read(file), "new"_ba);
    QCOMPARE(statusOf(file).st_uid, uid_t(12345));
    QCOMPARE(statusOf(file).st_gid, gid_t(23456));
}

void tst_TextFile::saveKeepsUserAttributes()
{
    const QString file = path(u"tagged.txt"_s);
    QVERIFY(FileBytes::write(file, "old"_ba));
    if (setxattr(native(file).constData(), "user.kelvora.tag", "blue", 4, 0) != 0)
        QSKIP("the file system keeps no user attributes");
    // The inode has to change below: without that, the attribute might have survived simply
    // because the old file was written over, and the test would say nothing about copying it.
    const ino_t old = statusOf(file).st_ino;
    QVERIFY(save(file, u"new"_s));
    QCOMPARE(FileBytes::read(file), "new"_ba);
    QVERIFY(statusOf(file).st_ino != old);
    QCOMPARE(attributeOf(file, "user.kelvora.tag"), std::optional<QByteArray>("blue"_ba));
}

void tst_TextFile::saveKeepsTheAccessList()
{
    const QString file = path(u"shared.txt"_s);
    QVERIFY(FileBytes::write(file, "old"_ba));
    const QByteArray list = accessList(12345);
    if (setxattr(native(file).constData(), "system.posix_acl_access", list.constData(),
                 size_t(list.size()), 0) != 0)
        QSKIP("the file system keeps no ACL");
    // Read back from the kernel, so that the comparison after the save is between two values in
    // the kernel's own form, not with the bytes built here.
    const std::optional<QByteArray> before = attributeOf(file, "system.posix_acl_access");
    // Taken after the list is set, since setting it changes the mode: the group bits then show the
    // mask. Here owner 6, mask 6 and others 4 give 0664.
    const mode_t mode = statusOf(file).st_mode;
    QVERIFY(save(file, u"new"_s));
    QCOMPARE(FileBytes::read(file), "new"_ba);
    QCOMPARE(attributeOf(file, "system.posix_acl_access"), before);
    QCOMPARE(statusOf(file).st_mode, mode);
}

// A file with a second name is written in place, after a copy of its old content that the
// save removes again.
void tst_TextFile::saveKeepsHardLinksLinked()
{
    const QString file = path(u"linked.txt"_s);
    const QString other = path(u"other name.txt"_s);
    // Longer than the new content on purpose: 17 bytes against 3. Writing in place without cutting
    // the file to its new length would leave the tail of the old text.
    QVERIFY(FileBytes::write(file, "a longer old text"_ba));
    QCOMPARE(link(native(file).constData(), native(other).constData()), 0);
    QVERIFY(save(file, u"new"_s));
    QCOMPARE(FileBytes::read(file), "new"_ba);
    QCOMPARE(FileBytes::read(other), "new"_ba);
    // Equal content alone could come from two separate files; the same inode shows that both names
    // still lead to one.
    QCOMPARE(statusOf(file).st_ino, statusOf(other).st_ino);
    QCOMPARE(Folders::entriesOf(m_files->path()),
             (QStringList{u"linked.txt"_s, u"other name.txt"_s}));
}

void tst_TextFile::symbolicLinksStayLinks_data()
{
    QTest::addColumn<QStringList>("links"); // each "name -> what it names", the first saved to
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("targetExists");

    QTest::newRow("a link") << QStringList{u"alias -> target.txt"_s} << u"target.txt"_s << true;
    QTest::newRow("a link to nothing")
        << QStringList{u"alias -> target.txt"_s} << u"target.txt"_s << false;
    QTest::newRow("a link to a link")
        << QStringList{u"alias -> middle"_s, u"middle -> target.txt"_s} << u"target.txt"_s << true;
    QTest::newRow("a link to a link to nothing")
        << QStringList{u"alias -> middle"_s, u"middle -> target.txt"_s} << u"target.txt"_s << false;
    // A relative link is resolved from the folder it lies in: sub/middle leads through
    // sub/../elsewhere to elsewhere/target.txt. Resolved from the folder of the first link, the
    // same text would lead out of the temporary folder.
    QTest::newRow("links relative to their folders")
        << QStringList{u"alias -> sub/middle"_s, u"sub/middle -> ../elsewhere/target.txt"_s}
        << u"elsewhere/target.txt"_s << true;
}

void tst_TextFile::symbolicLinksStayLinks()
{
    QFETCH(QStringList, links);
    QFETCH(QString, target);
    QFETCH(bool, targetExists);
    QVERIFY(QDir(m_files->path()).mkpath(u"sub"_s));
    QVERIFY(QDir(m_files->path()).mkpath(u"elsewhere"_s));
    if (targetExists)
        QVERIFY(FileBytes::write(path(target), "old"_ba));
    for (const QString& link : links) {
        const QStringList parts = link.split(u" -> "_s);
        // The part after the arrow is stored in the link untouched, so it stays relative; the part
        // before it is where the link is made. symlink does not mind a target that does not exist.
        QCOMPARE(symlink(native(parts[1]).constData(), native(path(parts[0])).constData()), 0);
    }
    QVERIFY(save(path(u"alias"_s), u"new"_s));
    QCOMPARE(FileBytes::read(path(target)), "new"_ba);
    for (const QString& link : links)
        QVERIFY(S_ISLNK(statusOf(path(link.split(u" -> "_s)[0])).st_mode));
    // For the rows without a target this shows that the save made the file at the end of the
    // chain, and not in place of one of the links.
    QVERIFY(S_ISREG(statusOf(path(target)).st_mode));
}

void tst_TextFile::linkLoopIsNamed()
{
    const QString alias = path(u"alias"_s);
    // The link names itself, so following it ends in the kernel's limit on links and not at a
    // file.
    QCOMPARE(symlink("alias", native(alias).constData()), 0);
    QString error;
    QVERIFY(!save(alias, u"new"_s, &error));
    QCOMPARE(error, failure(alias, u"シンボリックリンクが多すぎるか、循環しています。"_s));
    QCOMPARE(Folders::entriesOf(m_files->path()), QStringList{u"alias"_s});
}

void tst_TextFile::specialFilesAreRefusedAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << u"fifo"_s;
    QTest::newRow("socket") << u"socket"_s;
    QTest::newRow("device") << u"device"_s;
}

// Refused before anything is opened: a FIFO without a reader would otherwise hold the save
// for good.
void tst_TextFile::specialFilesAreRefusedAtOnce()
{
    QFETCH(QString, kind);
    QString file = path(u"special"_s);
    int socketFd = -1;
    if (kind == u"fifo"_s) {
        QCOMPARE(mkfifo(native(file).constData(), 0600), 0);
    } else if (kind == u"socket"_s) {
        socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = native(file);
        // The name must leave room for a closing zero, hence >= and not >. The address is zeroed
        // above, so the byte after the copied name is that zero.
        if (name.size() >= qsizetype(sizeof address.sun_path))
            QSKIP("the temporary folder's path is too long for a socket");
        memcpy(address.sun_path, name.constData(), size_t(name.size()));
        QCOMPARE(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    } else {
        file = u"/dev/null"_s;
    }
    // Shared with the thread because the test may give up first: if the save hangs, the test
    // returns after the wait while the thread still needs the promise. For the same reason the
    // thread takes the path by value.
    auto answer = std::make_shared<std::promise<QString>>();
    std::future<QString> saved = answer->get_future();
    // Detached, since joining a thread stuck in the save would hang the test too. A future from
    // std::async would not do either, as its destructor waits for the task.
    std::thread([answer, file] {
        QString error;
        save(file, u"new"_s, &error);
        answer->set_value(error);
    }).detach();
    QVERIFY2(saved.wait_for(std::chrono::seconds(10)) == std::future_status::ready,
             "the save waits on the special file");
    QCOMPARE(saved.get(), failure(file, notRegularReason));
    if (socketFd >= 0)
        close(socketFd);
    // The device lies outside the temporary folder, so there is no entry of it to look for. For
    // the others, the special file itself must still be there, with nothing beside it.
    if (kind != u"device"_s)
        QCOMPARE(Folders::entriesOf(m_files->path()), QStringList{u"special"_s});
}

void tst_TextFile::leftoverOfACutOffSaveIsRemoved_data()
{
    addTemporaryRows();
}

// A save cut off leaves its new file under a name of its own beside the file, its lock let
// go with the process: the next save removes it.
void tst_TextFile::leftoverOfACutOffSaveIsRemoved()
{
    QFETCH(WholeFile::Temporary, temporary);
    const QString file = path(u"notes.txt"_s);
    QVERIFY(FileBytes::write(file, "old"_ba));
    // Written and closed with no lock held, as after the death of its process.
    // fileOfARunningSaveIsLeftAlone() uses the same name but keeps a lock on it, and the save must
    // then refuse.
    QVERIFY(FileBytes::write(path(u".notes.txt.kelvora-save"_s), "half of a new con"_ba));
    QVERIFY(save(file, u"new"_s, nullptr, temporary));
    QCOMPARE(FileBytes::read(file), "new"_ba);
    QCOMPARE(Folders::entriesOf(m_files->path()), QStringList{u"notes.txt"_s});
}

// Another save of the file that is running now holds its new file: this save leaves it
// alone and says the file is in use.
void tst_TextFile::fileOfARunningSaveIsLeftAlone()
{
    const QString file = path(u"notes.txt"_s);
    const QString running = path(u".notes.txt.kelvora-save"_s);
    QVERIFY(FileBytes::write(file, "old"_ba));
    QVERIFY(FileBytes::write(running, "being written"_ba));
    const int held = open(native(running).constData(), O_RDONLY);
    // flock ties the lock to this opening of the file, not to the process, so it stands against
    // the save's own opening even though both happen in one process.
    QCOMPARE(flock(held, LOCK_EX), 0);
    QString error;
    const bool saved = save(file, u"new"_s, &error);
    // Closing lets go of the lock. It comes before the checks because a failing one returns at
    // once and would leave the descriptor open.
    close(held);
    QVERIFY(!saved);
    QCOMPARE(error, failure(file, u"ファイルは使用中です。"_s));
    QCOMPARE(FileBytes::read(file), "old"_ba);
    QCOMPARE(FileBytes::read(running), "being written"_ba);
}

// With no room for a new file beside it, the file can't be replaced by a rename; it is written in
// place, which the unchanged inode shows, and the copy of its old content goes to save-copies in
// the spare folder and is removed again.
void tst_TextFile::folderThatTakesNoFileHasTheCopyInTheSpareFolder()
{
    QVERIFY(QDir(m_files->path()).mkpath(u"closed"_s));
    QVERIFY(QDir(m_files->path()).mkpath(u"settings"_s));
    const QString file = path(u"closed/notes.txt"_s);
    QVERIFY(FileBytes::write(file, "old"_ba));
    const ino_t inode = statusOf(file).st_ino;
    SaveCopies::setSpareFolder(path(u"settings"_s));
    {
        // In a block of its own, so that the folder is open again before the checks and before
        // cleanup() has to delete it.
        const Folders::Closed closed(path(u"closed"_s));
        if (!closed.closed())
            QSKIP("the folder cannot be closed to new files here");
        QString error;
        QVERIFY2(save(file, u"new"_s, &error), qPrintable(error));
    }
    QCOMPARE(FileBytes::read(file), "new"_ba);
    QCOMPARE(statusOf(file).st_ino, inode);
    QCOMPARE(Folders::entriesOf(path(u"closed"_s)), QStringList{u"notes.txt"_s});
    QVERIFY(Folders::entriesOf(path(u"settings/save-copies"_s)).isEmpty());
}

// No spare folder is set here, so there is nowhere to keep the old content while the file is
// written over. The save must then refuse before it touches the file, rather than write without a
// copy.
void tst_TextFile::folderThatTakesNoFileAndNoSpareFolderRefuses()
{
    QVERIFY(QDir(m_files->path()).mkpath(u"closed"_s));
    const QString file = path(u"closed/notes.txt"_s);
    QVERIFY(FileBytes::write(file, "old"_ba));
    const Folders::Closed closed(path(u"closed"_s));
    if (!closed.closed())
        QSKIP("the folder cannot be closed to new files here");
    QString error;
    QVERIFY(!save(file, u"new"_s, &error));
    QCOMPARE(error,
             failure(file, u"上書きする前の内容の控えを、ファイルのフォルダーにも設定のフォルダー"
                           u"にも作れません。"_s));
    QCOMPARE(FileBytes::read(file), "old"_ba);
}

// Only a whole copy whose save is over is told of: not one still being made when its save
// was cut off (its mode lets none read it), nor one a running save holds.
void tst_TextFile::copiesLeftBehindAreToldOf()
{
    const QString file = path(u"notes.txt"_s);
    QVERIFY(FileBytes::write(file, "half new, half old"_ba));
    QVERIFY(TextFile::interruptedSaveNotice(file).isEmpty());
    const QString whole = path(u"notes.txt.kelvora-backup"_s);
    const QString beingMade = path(u"notes.txt.kelvora-backup-2"_s);
    const QString held = path(u"notes.txt.kelvora-backup-3"_s);
    // The three copies hold the same bytes, so mode and lock alone decide: 0600 without a lock is
    // told of, 0200 is a copy still being made, and 0600 under a lock belongs to a running save.
    for (const QString& copy : {whole, beingMade, held})
        QVERIFY(FileBytes::write(copy, "old content"_ba));
    QCOMPARE(chmod(native(whole).constData(), 0600), 0);
    QCOMPARE(chmod(native(beingMade).constData(), 0200), 0);
    QCOMPARE(chmod(native(held).constData(), 0600), 0);
    const int holder = open(native(held).constData(), O_RDONLY);
    QCOMPARE(flock(holder, LOCK_EX), 0);
    // Asked while the lock is still held. Closing the holder first would turn the third copy into
    // one that is told of, as happens at the end of this test.
    const QString notice = TextFile::interruptedSaveNotice(file);
    close(holder);
    QCOMPARE(notice, u"このファイルの前回の保存は途中で止まりました。保存する前の内容の控えが"
                     u"残っています:\n"_s +
                         whole + u"\nファイルはいまの内容のまま開きました。"_s);

    // The next save in place leaves the whole copy for the user and removes the other.
    const QString other = path(u"other name.txt"_s);
    // The second name is what makes the next save write in place, the way that deals with copies;
    // a file with one name would be replaced by a rename.
    QCOMPARE(link(native(file).constData(), native(other).constData()), 0);
    QVERIFY(save(file, u"new"_s));
    QCOMPARE(FileBytes::read(whole), "old content"_ba);
    QVERIFY(!QFile::exists(beingMade));
    // Two now, the whole copy and the one whose lock was let go above. The save's own copy would
    // make a third, so the count also shows that it was removed.
    QCOMPARE(TextFile::interruptedSaveNotice(file).count(u"kelvora-backup"_s), 2);
}

// The content fails while it is written over the old one (as a disk that breaks would): the
// copy's bytes go back into the file, and the copy goes.
void tst_TextFile::writeInPlaceFailingMidwayPutsTheOldContentBack_data()
{
    QTest::addColumn<bool>("outOfMemory");
    QTest::newRow("an error") << false;
    QTest::newRow("out of memory") << true;
}

void tst_TextFile::writeInPlaceFailingMidwayPutsTheOldContentBack()
{
    QFETCH(bool, outOfMemory);
    const QString file = path(u"linked.txt"_s);
    const QString other = path(u"other name.txt"_s);
    QVERIFY(FileBytes::write(file, "the old content, longer than the new"_ba));
    QCOMPARE(link(native(file).constData(), native(other).constData()), 0);
    // Counts the runs of the content, which the save asks for more than once when it writes in
    // place. The first run succeeds with 11 bytes, "new content"; the second puts the 4 bytes "new
    // " and then fails, when the old content is already partly overwritten.
    int made = 0;
    const auto replace = [&] {
        return WholeFile::replace(file, [&](const WholeFile::Put& put) {
            // An error from put is an errno value that counts as true, and the callback must hand
            // it on; swallowing it would let the save take a failed write for a good one.
            if (const WholeFile::Error failed = put("new "_ba))
                return failed;
            if (++made < 2)
                return put("content"_ba);
            if (outOfMemory)
                throw std::bad_alloc();
            return EIO;
        });
    };
    // The two failures leave by different ways: the exception passes through replace() to its
    // caller, the error comes back as its value. Both must restore the file first, so the checks
    // below are shared.
    if (outOfMemory)
        QVERIFY_THROWS_EXCEPTION(std::bad_alloc, replace());
    else
        QCOMPARE(replace(), EIO);
    QCOMPARE(FileBytes::read(file), "the old content, longer than the new"_ba);
    QCOMPARE(Folders::entriesOf(m_files->path()),
             (QStringList{u"linked.txt"_s, u"other name.txt"_s}));
}

void tst_TextFile::newFileOutOfMemoryLeavesNothingBehind_data()
{
    addTemporaryRows();
}

void tst_TextFile::newFileOutOfMemoryLeavesNothingBehind()
{
    QFETCH(WholeFile::Temporary, temporary);
    const QString file = path(u"saved.txt"_s);
    QVERIFY(FileBytes::write(file, "old"_ba));
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc,
                             WholeFile::replace(
                                 file,
                                 [](const WholeFile::Put& put) {
                                     if (const WholeFile::Error failed = put("new "_ba))
                                         return failed;
                                     // Thrown after the first bytes have gone into the new file,
                                     // so there is something to clean up. The old file has not
                                     // been touched at this point, and nothing needs to be put
                                     // back.
                                     throw std::bad_alloc();
                                 },
                                 temporary));
    QCOMPARE(FileBytes::read(file), "old"_ba);
    QCOMPARE(Folders::entriesOf(m_files->path()), QStringList{u"saved.txt"_s});
}

void tst_TextFile::fullDiskIsNamedAndLeavesTheFileWhole_data()
{
    QTest::addColumn<bool>("hardLinked");
    QTest::newRow("replaced beside") << false;
    QTest::newRow("written in place") << true;
}

void tst_TextFile::fullDiskIsNamedAndLeavesTheFileWhole()
{
    QFETCH(bool, hardLinked);
    const QString disk = path(u"disk"_s);
    QVERIFY(QDir(m_files->path()).mkpath(u"disk"_s));
    // 64 KiB holds the old content easily but not the 200000 bytes saved below, about three times
    // as much.
    const Mount small(u"tmpfs"_s, disk, "tmpfs", 0, "size=64k");
    if (!small.mounted())
        QSKIP("mounting a small file system needs root");
    const QString file = disk + u"/full.txt"_s;
    QVERIFY(FileBytes::write(file, "old content"_ba));
    // The second name turns the save from a rename into a write in place. There the full disk must
    // be met without losing the old content, which a rename would leave alone anyway.
    if (hardLinked)
        QVERIFY(link(native(file).constData(), native(disk + u"/second.txt"_s).constData()) == 0);
    QString error;
    QVERIFY(!save(file, QString(200000, u'x'), &error));
    QCOMPARE(error, failure(file, fullDiskReason));
    QCOMPARE(FileBytes::read(file), "old content"_ba);
    // One entry for each name of the file: neither a partly written new file nor a copy may stay
    // behind and take up the full disk.
    QCOMPARE(Folders::entriesOf(disk).size(), hardLinked ? 2 : 1);
}

void tst_TextFile::readOnlyFileSystemIsNamed()
{
    const QString folder = path(u"sealed"_s);
    QVERIFY(QDir(m_files->path()).mkpath(u"sealed"_s));
    const QString file = folder + u"/kept.txt"_s;
    QVERIFY(FileBytes::write(file, "old"_ba));
    // Binding the folder onto itself makes it a mount of its own, so that the remount below can
    // make it read-only without touching the file system around it. The file is written before,
    // while that is still possible.
    const Mount bind(folder, folder, nullptr, MS_BIND, nullptr);
    if (!bind.mounted())
        QSKIP("mounting needs root");
    // A remount changes the flags of the mount that is already there, so the source is not used
    // and may be empty.
    const Mount readOnly(QString(), folder, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr);
    QVERIFY(readOnly.mounted());
    QString error;
    QVERIFY(!save(file, u"new"_s, &error));
    QCOMPARE(error, failure(file, u"読み取り専用のファイルシステムです。"_s));
    QCOMPARE(FileBytes::read(file), "old"_ba);
}

void tst_TextFile::readOnlyFileIsRefusedToOtherUsersOnly()
{
    if (geteuid() == 0)
        QSKIP("root may write every file");
    const QString file = path(u"read only.txt"_s);
    QVERIFY(FileBytes::write(file, "old"_ba));
    // The folder stays writable, and a rename over the file asks for no right on the file itself.
    // The refusal therefore has to come from the save looking at the file's own mode, not from the
    // kernel stopping the rename.
    QCOMPARE(chmod(native(file).constData(), 0444), 0);
    QString error;
    QVERIFY(!save(file, u"new"_s, &error));
    QVERIFY(error.endsWith(u"アクセスが拒否されました。権限がありません。"_s));
    QCOMPARE(FileBytes::read(file), "old"_ba);
}

// Runs without an application object, as nothing here needs an event loop; a test that comes to
// need one has to change this macro.
QTEST_APPLESS_MAIN(tst_TextFile)
#include "tst_TextFile.moc"
