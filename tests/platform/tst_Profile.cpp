/*
 * Checks how one whole number is read from a settings file of sections and keys, and how one value
 * is written back without disturbing the other lines. Qt Test calls init() before each row, so
 * each starts in a fresh, empty folder. A test puts exact bytes into the settings file, makes the
 * call, and compares the result or the whole file. Tests of refused or failed writes also check
 * that the bytes stayed as they were. Those that close a file or folder to writing open the folder
 * again through a scope guard, so that it can be removed.
 */
#include "files/Codec.h"
#include "platform/Profile.h"
#include "tests/support/FileBytes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// No row's file holds this number, and it is not the 0 that a value without a number gives, so
// getting it back shows that the default was returned.
constexpr int defaultValue = 4242;

// Fixes section, key and default, so that the reading tests differ only in the file.
int readWindowLeft(const QString& path)
{
    return GetPrivateProfileInt(u"General"_s, u"WindowLeft"_s, defaultValue, path);
}

// The section, key and value stand last because only trailing parameters can have defaults; most
// rows change nothing but the bytes before and after.
void addWriteRow(const char* tag, const QByteArray& before, const QByteArray& after,
                 const QString& section = u"General"_s, const QString& key = u"WindowLeft"_s,
                 const QString& value = u"5"_s)
{
    // The order here is that of the columns in writesOnlyTheOwnedLines_data, not that of the
    // parameters: Qt Test matches values to columns by position and type.
    QTest::newRow(tag) << before << section << key << value << after;
}

} // namespace

class tst_Profile : public QObject {
    Q_OBJECT
private slots:
    void init();

    void readsValue_data();
    void readsValue();
    void readsDefaultWithoutRegularFile();

    void writesOnlyTheOwnedLines_data();
    void writesOnlyTheOwnedLines();
    void createsMissingFile();
    void sameValueLeavesFileUntouched();
    void refusesTextTheFileCannotHold_data();
    void refusesTextTheFileCannotHold();
    void refusesTextTheCodePageCannotHold();
    void failedWriteLeavesFileWhole();
    void writesInPlaceWhereANewFileWouldNotDo_data();
    void writesInPlaceWhereANewFileWouldNotDo();

private:
    // Only names the file; a test that needs it to exist writes it first.
    QString settingsPath() const { return m_dir->filePath(u"Kelvora.ini"_s); }

    // Held by pointer so that init() can replace it: the new folder is made, then the old one is
    // deleted with what it holds.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_Profile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_Profile::readsValue_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("expected");

    constexpr int intMax = std::numeric_limits<int>::max();
    constexpr int intMin = std::numeric_limits<int>::min();

    QTest::newRow("empty file") << ""_ba << defaultValue;
    // A key that stands before any section header belongs to no section, so it is not found.
    QTest::newRow("file without section header") << ";note\r\nWindowLeft=5\r\n"_ba << defaultValue;
    // The same key stands in three sections; 3 shows that the search neither starts before
    // [General] nor runs on past the next header.
    QTest::newRow("among other keys and sections")
        << "[Other]\r\nWindowLeft=1\r\n[General]\r\nBuffHeight=2\r\nWindowLeft=3\r\n"
           "WindowTop=4\r\n[Last]\r\nWindowLeft=9\r\n"_ba
        << 3;
    QTest::newRow("names without regard to case") << "[gEnErAl]\r\nwindowLEFT=7\r\n"_ba << 7;
    QTest::newRow("LF lines, last line without terminator")
        << "[General]\nWindowTop=1\nWindowLeft=6"_ba << 6;
    // Blanks and tabs are dropped inside the brackets, around the key and around the value.
    QTest::newRow("blanks around names, = and value")
        << " \t[ General\t]  \r\n \tWindowLeft \t=\t 8 \t\r\n"_ba << 8;
    // Reading stops at the first character that is not part of a whole number: 12.7 gives 12 and
    // not 13, and -15x gives -15.
    QTest::newRow("fraction") << "[General]\r\nWindowLeft=12.7\r\n"_ba << 12;
    QTest::newRow("negative, trailing text") << "[General]\r\nWindowLeft=-15x\r\n"_ba << -15;
    QTest::newRow("largest int") << "[General]\r\nWindowLeft=2147483647\r\n"_ba << intMax;
    // A number too large for an int is held at the limit and does not wrap round: 2147483648 gives
    // 2147483647. The negative side is held at the smallest int in the same way.
    QTest::newRow("one above largest") << "[General]\r\nWindowLeft=2147483648\r\n"_ba << intMax;
    QTest::newRow("huge") << "[General]\r\nWindowLeft=99999999999999999999999\r\n"_ba << intMax;
    QTest::newRow("smallest int") << "[General]\r\nWindowLeft=-2147483648\r\n"_ba << intMin;
    QTest::newRow("huge negative")
        << "[General]\r\nWindowLeft=-99999999999999999999\r\n"_ba << intMin;
    // A key that is there but whose value does not begin with a number gives 0; the default is
    // kept for a missing key or section. The next three rows hold to this as well: a plus sign, a
    // blank after the minus, and nothing at all.
    QTest::newRow("letters") << "[General]\r\nWindowLeft=abc\r\n"_ba << 0;
    QTest::newRow("plus sign") << "[General]\r\nWindowLeft=+5\r\n"_ba << 0;
    QTest::newRow("minus without digit") << "[General]\r\nWindowLeft=- 5\r\n"_ba << 0;
    QTest::newRow("empty value") << "[General]\r\nWindowLeft=\r\n"_ba << 0;
    // Bytes that form no text, a zero byte among them, and a line with [ but no ] must not hide
    // the section and key that follow.
    QTest::newRow("garbage bytes around")
        << "\xff\xfe\x81[\r\n[General]\r\nX=\x80\x9f\r\nWindowLeft=5\r\n\xfd\x00\xfc"_ba << 5;
    // The last byte is the digit 1, but the value does not begin with it, so the result is 0.
    QTest::newRow("garbage bytes as value") << "[General]\r\nWindowLeft=\x82\xa0\x31\r\n"_ba << 0;
    QTest::newRow("duplicate key: first wins")
        << "[General]\r\nWindowLeft=1\r\nwindowleft=2\r\n"_ba << 1;
    QTest::newRow("duplicate section: first wins")
        << "[General]\r\nWindowLeft=1\r\n[general]\r\nWindowLeft=2\r\n"_ba << 1;
    // The search stays in the first [General]. A second section of that name is not looked into
    // even when only it has the key, and a write follows the same rule.
    QTest::newRow("duplicate section: key only in the second")
        << "[General]\r\nWindowTop=1\r\n[General]\r\nWindowLeft=2\r\n"_ba << defaultValue;
    // A semicolon makes the line a comment even with blanks before it.
    QTest::newRow("comment lines")
        << "[General]\r\n;WindowLeft=1\r\n \t; WindowLeft=2\r\nWindowLeft=3\r\n"_ba << 3;
    QTest::newRow("commented section header")
        << "[Other]\r\n;[General]\r\nWindowLeft=1\r\n"_ba << defaultValue;
    QTest::newRow("missing section") << "[Other]\r\nWindowLeft=1\r\n"_ba << defaultValue;
    // The name has to match whole, neither as a part nor as a beginning, and a line without = is
    // no entry.
    QTest::newRow("missing key, similar names")
        << "[General]\r\nWindowLeftX=1\r\nWindow=2\r\nWindowLeft\r\n"_ba << defaultValue;
}

void tst_Profile::readsValue()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, expected);
    QVERIFY(FileBytes::write(settingsPath(), contents));

    QCOMPARE(readWindowLeft(settingsPath()), expected);
}

void tst_Profile::readsDefaultWithoutRegularFile()
{
    const QString folder = m_dir->filePath(u"folder"_s);
    QVERIFY(QDir().mkdir(folder));
    // A path to nothing and a path to a folder; on Unix a FIFO is added. Each has to give the
    // default.
    QStringList paths{settingsPath(), folder};
#ifdef Q_OS_UNIX
    // Opening a FIFO for reading would block until a writer comes.
    const QString fifo = m_dir->filePath(u"fifo"_s);
    // mkfifo returns 0 on success. Mode 0600 lets the owner read and write, so it is the kind of
    // file and not its permissions that has to stop the call.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    paths.append(fifo);
#endif
    for (const QString& path : paths) {
        QVERIFY2(readWindowLeft(path) == defaultValue, qPrintable(path));
        // The missing file is left out of the write check, because writing to it succeeds and
        // creates it, as createsMissingFile shows.
        if (path != settingsPath())
            QVERIFY2(!WritePrivateProfileString(u"General"_s, u"WindowLeft"_s, u"5"_s, path),
                     qPrintable(path));
    }
    // Reading a missing file must not create it.
    QVERIFY(!QFileInfo::exists(settingsPath()));
}

void tst_Profile::writesOnlyTheOwnedLines_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    addWriteRow("empty file", ""_ba, "[General]\r\nWindowLeft=5\r\n"_ba);
    addWriteRow("append section after header line", ";Kelvora initFile (beta)\r\n"_ba,
                ";Kelvora initFile (beta)\r\n[General]\r\nWindowLeft=5\r\n"_ba);
    // The open last line first gets a CR LF, else the new header would run on from A=1.
    addWriteRow("append section, last line without terminator", "[Other]\r\nA=1"_ba,
                "[Other]\r\nA=1\r\n[General]\r\nWindowLeft=5\r\n"_ba);
    // Added lines end in CR LF whatever the file uses; the LF of the old lines is left alone.
    addWriteRow("append section to LF file", "[Other]\nA=1\n"_ba,
                "[Other]\nA=1\n[General]\r\nWindowLeft=5\r\n"_ba);
    // A new key goes after the last line of the section that is not blank, so the blank lines that
    // set off the next section stay in front of it.
    addWriteRow("add key before blank line and next section",
                "[General]\r\nWindowTop=1\r\n\r\n \t\r\n[Other]\r\nA=1\r\n"_ba,
                "[General]\r\nWindowTop=1\r\nWindowLeft=5\r\n\r\n \t\r\n[Other]\r\nA=1\r\n"_ba);
    // A comment counts as such a line, so the key goes below it.
    addWriteRow("add key after trailing comment of section",
                "[General]\r\nWindowTop=1\r\n;end\r\n[Other]\r\n"_ba,
                "[General]\r\nWindowTop=1\r\n;end\r\nWindowLeft=5\r\n[Other]\r\n"_ba);
    addWriteRow("add key to section holding only its header", "[General]\r\n\r\n[Other]\r\n"_ba,
                "[General]\r\nWindowLeft=5\r\n\r\n[Other]\r\n"_ba);
    addWriteRow("add key, last line without terminator", "[General]\nWindowTop=1"_ba,
                "[General]\nWindowTop=1\r\nWindowLeft=5\r\n"_ba);
    addWriteRow("add key to first of duplicate sections",
                "[General]\r\nA=1\r\n[general]\r\nWindowLeft=9\r\n"_ba,
                "[General]\r\nA=1\r\nWindowLeft=5\r\n[general]\r\nWindowLeft=9\r\n"_ba);
    addWriteRow("replace value among LF lines", "[General]\nA=1\nWindowLeft=3\nB=2\n"_ba,
                "[General]\nA=1\nWindowLeft=5\nB=2\n"_ba);
    // The replaced line is written anew as key=value without its blanks, while the lines around it
    // keep every byte.
    addWriteRow("replace value among CR LF lines",
                "[General]\r\nA=1\r\n WindowLeft = 3 \r\nB=2\r\n"_ba,
                "[General]\r\nA=1\r\nWindowLeft=5\r\nB=2\r\n"_ba);
    // A replaced line keeps its own line ending, unlike an added one.
    addWriteRow("replace keeps the line's LF in a CR LF file",
                "[General]\r\nWindowLeft=3\nB=2\r\n"_ba, "[General]\r\nWindowLeft=5\nB=2\r\n"_ba);
    // No line ending is added when the replaced line had none.
    addWriteRow("replace last line without terminator", "[General]\r\nWindowLeft=-3"_ba,
                "[General]\r\nWindowLeft=5"_ba);
    addWriteRow("replace first of duplicate keys",
                "[General]\r\nWindowLeft=1\r\nWindowLeft=2\r\n"_ba,
                "[General]\r\nWindowLeft=5\r\nWindowLeft=2\r\n"_ba);
    addWriteRow("replace keeps the file's spelling of the key", "[GENERAL]\r\nwindowleft=3\r\n"_ba,
                "[GENERAL]\r\nwindowleft=5\r\n"_ba);
    // Covers bytes that are no text, a zero byte, a line without =, blanks at a line's end, mixed
    // line endings and an open last line. Only the 3 turns into 5.
    addWriteRow("lines not owned kept byte for byte",
                "\xff\x81\x00junk\r\n;comment\n[General]\r\n odd \t\r\nWindowLeft=3\r\n\r\n"
                "[Other]\nX = \xfe\xfd"_ba,
                "\xff\x81\x00junk\r\n;comment\n[General]\r\n odd \t\r\nWindowLeft=5\r\n\r\n"
                "[Other]\nX = \xfe\xfd"_ba);
    // The caller's names and value are trimmed before use, so " General\t" gives the header
    // [General] and " -7 " is written as -7.
    addWriteRow("blanks around caller's names and value", ""_ba,
                "[General]\r\nWindowLeft=-7\r\n"_ba, u" General\t"_s, u"\tWindowLeft "_s,
                u" -7 "_s);
}

void tst_Profile::writesOnlyTheOwnedLines()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    QVERIFY(FileBytes::write(settingsPath(), before));

    QVERIFY(WritePrivateProfileString(section, key, value, settingsPath()));
    // The whole file is compared, so a change to any other line fails the row as well.
    QCOMPARE(FileBytes::read(settingsPath()), after);
}

void tst_Profile::createsMissingFile()
{
    QVERIFY(WritePrivateProfileString(u"General"_s, u"WindowLeft"_s, u"5"_s, settingsPath()));
    // The second call finds the section that the first one wrote and adds its key there, so the
    // header appears once.
    QVERIFY(WritePrivateProfileString(u"General"_s, u"WindowTop"_s, u"0"_s, settingsPath()));

    QCOMPARE(FileBytes::read(settingsPath()), "[General]\r\nWindowLeft=5\r\nWindowTop=0\r\n"_ba);
    QCOMPARE(readWindowLeft(settingsPath()), 5);
}

void tst_Profile::sameValueLeavesFileUntouched()
{
    // Blanks that a rewrite would drop show whether the line was written again.
    const QByteArray contents = "[General]\r\nWindowLeft = 5 \r\n"_ba;
    // Far in the past, so that any write would show in the time, and in whole seconds, so that a
    // file system with coarse times can hold it exactly.
    const QDateTime longAgo = QDateTime::fromSecsSinceEpoch(1'000'000'000);
    {
        // The inner block closes the file before the call under test opens it.
        QFile file(settingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), contents.size());
        QVERIFY(file.flush()); // else closing would write, and stamp, the bytes again
        QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }

    // The names differ in case and the file has blanks around the value, yet both count as the
    // same entry and value, so there is nothing to write.
    QVERIFY(WritePrivateProfileString(u"general"_s, u"windowleft"_s, u"5"_s, settingsPath()));
    QCOMPARE(FileBytes::read(settingsPath()), contents);
    QCOMPARE(QFileInfo(settingsPath()).lastModified(), longAgo);
}

void tst_Profile::refusesTextTheFileCannotHold_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    const QString section = u"General"_s;
    const QString key = u"WindowLeft"_s;
    // Written as it stands, this value would open a section of its own in the file. The other line
    // breaks would split a line in the same way.
    QTest::newRow("CR LF in value") << section << key << u"5\r\n[Evil]"_s;
    QTest::newRow("LF in value") << section << key << u"5\nWindowTop=1"_s;
    QTest::newRow("CR in key") << section << u"Window\rLeft"_s << u"5"_s;
    QTest::newRow("LF in section") << u"General\n[Evil]"_s << key << u"5"_s;
    // A name that is empty, or empty once trimmed, is refused.
    QTest::newRow("empty section") << QString() << key << u"5"_s;
    QTest::newRow("blank key") << section << u" \t"_s << u"5"_s;
    // Here and in the rows below, the name holds a character that marks the structure of a line:
    // the end of a header, the end of a key, the start of a comment or the start of a header.
    QTest::newRow("section holding ]") << u"Gen]eral"_s << key << u"5"_s;
    QTest::newRow("key holding =") << section << u"Window=Left"_s << u"5"_s;
    QTest::newRow("key starting with ;") << section << u";WindowLeft"_s << u"5"_s;
    QTest::newRow("key starting with [") << section << u"[WindowLeft"_s << u"5"_s;
}

void tst_Profile::refusesTextTheFileCannotHold()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QByteArray contents = "[General]\r\nWindowLeft=3\r\n"_ba;
    // The file already has the section and key of most rows, so a write that went through would
    // show in the bytes.
    QVERIFY(FileBytes::write(settingsPath(), contents));

    QVERIFY(!WritePrivateProfileString(section, key, value, settingsPath()));
    QCOMPARE(FileBytes::read(settingsPath()), contents);
}

void tst_Profile::refusesTextTheCodePageCannotHold()
{
    const QString emoji = u"\U0001F600"_s;
    // The check depends on a codec that cannot encode the emoji, so it asks the codec first and
    // skips where there would be nothing to refuse.
    if (Codec::encode(Encoding::ShiftJis, emoji, {}, LineBreak::CrLf).ok())
        QSKIP("the codec in use encodes every character");
    const QByteArray contents = "[General]\r\nWindowLeft=3\r\n"_ba;
    QVERIFY(FileBytes::write(settingsPath(), contents));

    // The emoji stands in turn as value, key and section, as each of the three has to be encoded.
    QVERIFY(!WritePrivateProfileString(u"General"_s, u"WindowLeft"_s, emoji, settingsPath()));
    QVERIFY(!WritePrivateProfileString(u"General"_s, emoji, u"5"_s, settingsPath()));
    QVERIFY(!WritePrivateProfileString(emoji, u"WindowLeft"_s, u"5"_s, settingsPath()));
    QCOMPARE(FileBytes::read(settingsPath()), contents);
}

void tst_Profile::failedWriteLeavesFileWhole()
{
    // A folder below m_dir, so that m_dir itself stays writable and only this one is closed.
    const QString folder = m_dir->filePath(u"locked"_s);
    const QString path = folder + u"/Kelvora.ini"_s;
    const QByteArray contents = "[General]\r\nWindowLeft=3\r\n"_ba;
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(FileBytes::write(path, contents));
    // The file and its folder both closed to writing: neither a new file nor the old one
    // can take the value.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    // The execute permission stays, because without it the file inside could not be reached, and
    // the last check has to read it.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Runs on every way out, also when QVERIFY or QSKIP returns early. With the folder still
    // closed, the temporary folder could not delete the file in it.
    const auto unlock = qScopeGuard([&] {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    });
    // Tries a real write instead of asking who the user is, since permission bits do not hold root
    // back.
    if (FileBytes::write(folder + u"/probe"_s, "x"_ba))
        QSKIP("this user (root) writes into read-only folders, so no write can fail here");

    QVERIFY(!WritePrivateProfileString(u"General"_s, u"WindowLeft"_s, u"5"_s, path));
    QCOMPARE(FileBytes::read(path), contents);
}

void tst_Profile::writesInPlaceWhereANewFileWouldNotDo_data()
{
    QTest::addColumn<bool>("secondName");
    QTest::addColumn<bool>("folderClosed");
    // A new file in its place would not have the second name.
    QTest::newRow("a file with a second name (hard link)") << true << false;
    // No new file can be made beside it: a copy of the program in a read-only folder whose
    // settings file was made writable.
    QTest::newRow("a file that can be written, in a folder that cannot") << false << true;
}

void tst_Profile::writesInPlaceWhereANewFileWouldNotDo()
{
    QFETCH(bool, secondName);
    QFETCH(bool, folderClosed);
    const QString folder = m_dir->filePath(u"settings"_s);
    const QString path = folder + u"/Kelvora.ini"_s;
    const QString otherName = m_dir->filePath(u"link.ini"_s);
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(FileBytes::write(path, "[General]\r\nWindowLeft=3\r\n"_ba));
    // Both names now lead to the same file. Were a new file put in place of the first, link.ini
    // would keep the old value 3.
    if (secondName)
        QVERIFY(::link(QFile::encodeName(path).constData(),
                       QFile::encodeName(otherName).constData()) == 0);
    // Gives 0 when stat fails. The number identifies the file itself, whatever its name or
    // contents.
    const auto inode = [](const QString& file) {
        struct stat status {};
        return ::stat(QFile::encodeName(file).constData(), &status) == 0 ? status.st_ino : 0;
    };
    const auto before = inode(path);
    if (folderClosed)
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Set up for both rows; where the folder was never closed it only gives the owner the
    // permissions again.
    const auto reopen = qScopeGuard([&] {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    });

    QVERIFY(WritePrivateProfileString(u"General"_s, u"WindowLeft"_s, u"5"_s, path));
    QCOMPARE(FileBytes::read(path), "[General]\r\nWindowLeft=5\r\n"_ba);
    // The same number means that the value was written into the existing file and not into a new
    // one moved over it.
    QCOMPARE(inode(path), before);
    if (secondName)
        QCOMPARE(FileBytes::read(otherName), "[General]\r\nWindowLeft=5\r\n"_ba);
}

// No application object is made; the file and date classes used here work without one.
QTEST_APPLESS_MAIN(tst_Profile)
#include "tst_Profile.moc"
