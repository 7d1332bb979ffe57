// Reading and saving whole files: what a save keeps of the file (owner, group, mode, hard
// links, a symbolic link), and the Japanese reason of every failure, a full disk and a
// read-only file system included. The mounts and the files of other users need root;
// without it those cases are skipped.
#include "files/TextFile.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString fullDiskReason = u"ディスクの空き容量が足りません。"_s;

struct stat statusOf(const QString& path)
{
    struct stat status {};
    lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

// A file system mounted on a folder for one test, unmounted when it ends.
class Mount {
public:
    Mount(const QString& source, const QString& target, const char* type, unsigned long flags,
          const char* options)
        : m_target(QFile::encodeName(target))
    {
        m_mounted = mount(QFile::encodeName(source).constData(), m_target.constData(), type, flags,
                          options) == 0;
    }
    ~Mount()
    {
        if (m_mounted)
            umount2(m_target.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

private:
    QByteArray m_target;
    bool m_mounted = false;
};

} // namespace

class tst_TextFile : public QObject {
    Q_OBJECT
private slots:
    void readFailuresNameTheReason_data();
    void readFailuresNameTheReason();
    void saveKeepsTheModeOfTheFile_data();
    void saveKeepsTheModeOfTheFile();
    void newFileTakesTheUmask();
    void saveKeepsTheOwnerAndGroup();
    void saveKeepsHardLinksLinked();
    void saveThroughASymbolicLinkWritesItsTarget();
    void fullDiskIsNamedAndLeavesTheFileWhole_data();
    void fullDiskIsNamedAndLeavesTheFileWhole();
    void readOnlyFileSystemIsNamed();
    void readOnlyFileIsRefusedToOtherUsersOnly();

private:
    QString path(const QString& name) const { return m_files.filePath(name); }
    QTemporaryDir m_files;
};

void tst_TextFile::readFailuresNameTheReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << u"missing.txt"_s << u"ファイルまたはフォルダーが見つかりません。"_s;
    QTest::newRow("folder") << u"folder"_s << u"通常のファイルではありません。"_s;
    QTest::newRow("device") << u"/dev/zero"_s << u"通常のファイルではありません。"_s;
    QTest::newRow("a file is no folder")
        << u"plain/inside.txt"_s << u"パスの途中にフォルダーではないファイルがあります。"_s;
}

void tst_TextFile::readFailuresNameTheReason()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QVERIFY(QDir(m_files.path()).mkpath(u"folder"_s));
    QVERIFY(FileBytes::write(path(u"plain"_s), "x"_ba));
    const QString file = name.startsWith(u'/') ? name : path(name);
    TextFile::ReadText text;
    text.format.encoding = Encoding::Utf8;
    QString error;
    QVERIFY(!TextFile::read(file, &text, &error));
    QCOMPARE(error, u"ファイルを読み込めません: "_s + file + u'\n' + reason);
    QCOMPARE(text.format.encoding, Encoding::Utf8);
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
    QCOMPARE(chmod(QFile::encodeName(file).constData(), mode_t(mode)), 0);
    QVERIFY(TextFile::write(file, u"new"_s, {}, FileFormat{}, nullptr));
    QCOMPARE(FileBytes::read(file), "new"_ba);
    QCOMPARE(int(statusOf(file).st_mode & 07777), mode);
}

void tst_TextFile::newFileTakesTheUmask()
{
    const mode_t old = umask(027);
    const bool written = TextFile::write(path(u"new.txt"_s), u"new"_s, {}, FileFormat{}, nullptr);
    umask(old);
    QVERIFY(written);
    QCOMPARE(int(statusOf(path(u"new.txt"_s)).st_mode & 07777), 0640);
}

void tst_TextFile::saveKeepsTheOwnerAndGroup()
{
    if (geteuid() != 0)
        QSKIP("only root may give a file to another user");
    const QString file = path(u"theirs.txt"_s);
    QVERIFY(FileBytes::write(file, "old"_ba));
    QCOMPARE(chown(QFile::encodeName(file).constData(), 12345, 23456), 0);
    QVERIFY(TextFile::write(file, u"new"_s, {}, FileFormat{}, nullptr));
    QCOMPARE(FileBytes::read(file), "new"_ba);
    QCOMPARE(statusOf(file).st_uid, uid_t(12345));
    QCOMPARE(statusOf(file).st_gid, gid_t(23456));
}

void tst_TextFile::saveKeepsHardLinksLinked()
{
    const QString file = path(u"linked.txt"_s);
    const QString other = path(u"other name.txt"_s);
    QVERIFY(FileBytes::write(file, "a longer old text"_ba));
    QCOMPARE(link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()), 0);
    QVERIFY(TextFile::write(file, u"new"_s, {}, FileFormat{}, nullptr));
    QCOMPARE(FileBytes::read(file), "new"_ba);
    QCOMPARE(FileBytes::read(other), "new"_ba);
    QCOMPARE(statusOf(file).st_ino, statusOf(other).st_ino);
}

void tst_TextFile::saveThroughASymbolicLinkWritesItsTarget()
{
    const QString target = path(u"target.txt"_s);
    const QString alias = path(u"alias.txt"_s);
    QVERIFY(FileBytes::write(target, "old"_ba));
    QVERIFY(QFile::link(target, alias));
    QVERIFY(TextFile::write(alias, u"new"_s, {}, FileFormat{}, nullptr));
    QVERIFY(S_ISLNK(statusOf(alias).st_mode));
    QCOMPARE(FileBytes::read(target), "new"_ba);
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
    QVERIFY(QDir(m_files.path()).mkpath(u"disk"_s));
    const Mount small(u"tmpfs"_s, disk, "tmpfs", 0, "size=64k");
    if (!small.mounted())
        QSKIP("mounting a small file system needs root");
    const QString file = disk + u"/full.txt"_s;
    QVERIFY(FileBytes::write(file, "old content"_ba));
    if (hardLinked)
        QVERIFY(link(QFile::encodeName(file).constData(),
                     QFile::encodeName(disk + u"/second.txt"_s).constData()) == 0);
    QString error;
    QVERIFY(!TextFile::write(file, QString(200000, u'x'), {}, FileFormat{}, &error));
    QCOMPARE(error, u"ファイルに保存できません: "_s + file + u'\n' + fullDiskReason);
    QCOMPARE(FileBytes::read(file), "old content"_ba);
    QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden).size(), hardLinked ? 2 : 1);
}

void tst_TextFile::readOnlyFileSystemIsNamed()
{
    const QString folder = path(u"sealed"_s);
    QVERIFY(QDir(m_files.path()).mkpath(u"sealed"_s));
    const QString file = folder + u"/kept.txt"_s;
    QVERIFY(FileBytes::write(file, "old"_ba));
    const Mount bind(folder, folder, nullptr, MS_BIND, nullptr);
    if (!bind.mounted())
        QSKIP("mounting needs root");
    const Mount readOnly(QString(), folder, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr);
    QVERIFY(readOnly.mounted());
    QString error;
    QVERIFY(!TextFile::write(file, u"new"_s, {}, FileFormat{}, &error));
    QCOMPARE(error,
             u"ファイルに保存できません: "_s + file + u"\n読み取り専用のファイルシステムです。"_s);
    QCOMPARE(FileBytes::read(file), "old"_ba);
}

void tst_TextFile::readOnlyFileIsRefusedToOtherUsersOnly()
{
    if (geteuid() == 0)
        QSKIP("root may write every file");
    const QString file = path(u"read only.txt"_s);
    QVERIFY(FileBytes::write(file, "old"_ba));
    QCOMPARE(chmod(QFile::encodeName(file).constData(), 0444), 0);
    QString error;
    QVERIFY(!TextFile::write(file, u"new"_s, {}, FileFormat{}, &error));
    QVERIFY(error.endsWith(u"アクセスが拒否されました。権限がありません。"_s));
    QCOMPARE(FileBytes::read(file), "old"_ba);
}

QTEST_APPLESS_MAIN(tst_TextFile)
#include "tst_TextFile.moc"
