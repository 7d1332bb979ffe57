// The save as a whole process (save_child.cpp): killed at random moments on each of its
// ways (a named or an unnamed new file renamed over the old one, and in place after a copy,
// beside the file or in the spare folder), it leaves the old content or the new one, whole,
// and nothing else but what the next save removes or the next open names; and it saves a
// large text under an address-space limit that leaves no room for a copy of the text.
#include "files/Codec.h"
#include "files/SaveCopies.h"
#include "files/TextFile.h"
#include "tests/files/SaveChildTexts.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Folders.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kLines = 60000; // about 3.4 MB in Shift_JIS
constexpr int kKills = 25;
constexpr int kWaitMs = 30000;

QByteArray bytesOf(QChar kind)
{
    return Codec::encode(Encoding::ShiftJis, SaveChildTexts::text(kind, kLines), {},
                         LineBreak::CrLf)
        .bytes;
}

mode_t modeOf(const QString& path)
{
    struct stat status {};
    stat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 07777;
}

// One of the ways a save goes, set up in a folder of its own.
struct Way {
    QString name;
    QString temporary; // the new file's kind, as the child takes it
    bool hardLinked = false;
    bool closedFolder = false;
};

class Folder {
public:
    explicit Folder(const Way& way) : m_way(way)
    {
        QDir(m_root.path()).mkpath(u"files"_s);
        QDir(m_root.path()).mkpath(u"settings"_s);
    }
    QString files() const { return m_root.filePath(u"files"_s); }
    QString file() const { return files() + u"/notes.txt"_s; }
    QString spare() const { return m_root.filePath(u"settings"_s); }
    QStringList childArguments(const QString& mode) const
    {
        return {mode, file(), QString::number(kLines), m_way.temporary, spare()};
    }
    // The names in the folder of the file, and the copies in the spare folder.
    QStringList entries() const
    {
        QStringList names = Folders::entriesOf(files());
        for (const QString& copy : Folders::entriesOf(spare() + u"/save-copies"_s))
            names.append(u"spare/"_s + copy);
        return names;
    }
    QString pathOf(const QString& entry) const
    {
        if (entry.startsWith(u"spare/"_s))
            return spare() + u"/save-copies/"_s + entry.mid(6);
        return files() + u'/' + entry;
    }

private:
    Way m_way;
    QTemporaryDir m_root;
};

// Runs the child to its end; its output, or an empty array when it failed.
QByteArray runChild(const QStringList& arguments)
{
    QProcess child;
    child.start(QStringLiteral(KELVORA_SAVE_CHILD), arguments);
    if (!child.waitForFinished(kWaitMs) || child.exitCode() != 0) {
        qWarning() << "the child failed:" << child.readAll();
        return {};
    }
    return child.readAll();
}

} // namespace

Q_DECLARE_METATYPE(Way)

class tst_SaveProcess : public QObject {
    Q_OBJECT
private slots:
    void killedSaveLeavesTheOldOrTheNewContent_data();
    void killedSaveLeavesTheOldOrTheNewContent();
    void saveNeedsNoRoomForACopyOfTheText();
};

void tst_SaveProcess::killedSaveLeavesTheOldOrTheNewContent_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("unnamed new file, renamed") << Way{u"unnamed"_s, u"unnamed"_s};
    QTest::newRow("named new file, renamed") << Way{u"named"_s, u"named"_s};
    QTest::newRow("in place, the copy beside") << Way{u"in place"_s, u"unnamed"_s, true};
    QTest::newRow("in place, the copy in the spare folder")
        << Way{u"in place, spare"_s, u"unnamed"_s, false, true};
}

void tst_SaveProcess::killedSaveLeavesTheOldOrTheNewContent()
{
    QFETCH(Way, way);
    const Folder folder(way);
    const QByteArray a = bytesOf(u'A');
    const QByteArray b = bytesOf(u'B');
    QVERIFY(!runChild(folder.childArguments(u"once"_s)).isEmpty());
    QCOMPARE(FileBytes::read(folder.file()), a);
    QStringList settled{u"notes.txt"_s};
    if (way.hardLinked) {
        const QString other = folder.files() + u"/other name.txt"_s;
        QCOMPARE(link(QFile::encodeName(folder.file()).constData(),
                      QFile::encodeName(other).constData()),
                 0);
        settled.append(u"other name.txt"_s);
    }
    // Made after the folder, so that it opens the folder again before the folder goes.
    std::optional<Folders::Closed> closed;
    if (way.closedFolder && !closed.emplace(folder.files()).closed())
        QSKIP("the folder cannot be closed to new files here");
    const QByteArray timed = runChild(folder.childArguments(u"once"_s));
    QVERIFY(!timed.isEmpty());
    const int saveMs = std::max(1, timed.trimmed().toInt());

    QRandomGenerator random(QRandomGenerator::global()->generate());
    int leftovers = 0;
    int halfWritten = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        QProcess child;
        child.start(QStringLiteral(KELVORA_SAVE_CHILD), folder.childArguments(u"loop"_s));
        QVERIFY(child.waitForReadyRead(kWaitMs));
        QCOMPARE(child.readLine(), "ready\n"_ba);
        QTest::qSleep(random.bounded(3 * saveMs + 1));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(kWaitMs));

        const QByteArray content = FileBytes::read(folder.file());
        const bool whole = content == a || content == b;
        halfWritten += whole ? 0 : 1;
        QStringList copies;
        for (const QString& entry : folder.entries()) {
            if (settled.contains(entry))
                continue;
            const QString path = folder.pathOf(entry);
            ++leftovers;
            if (entry.contains(u"kelvora-backup"_s) && modeOf(path) == 0600) {
                // A whole copy, which the next open names.
                const QByteArray copy = FileBytes::read(path);
                QVERIFY2(copy == a || copy == b, qPrintable(entry));
                copies.append(path);
            } else {
                // A file the cut-off save was still making: the old file is whole, and the
                // next save removes it.
                QVERIFY2(entry == u".notes.txt.kelvora-save"_s ||
                             (entry.contains(u"kelvora-backup"_s) && modeOf(path) == 0200),
                         qPrintable(entry));
                QVERIFY2(whole, qPrintable(entry));
            }
        }
        QVERIFY2(whole || !copies.isEmpty(), "the old content is nowhere whole");
        SaveCopies::setSpareFolder(folder.spare());
        const QString notice = TextFile::interruptedSaveNotice(folder.file());
        SaveCopies::setSpareFolder(QString());
        for (const QString& copy : copies) {
            QVERIFY2(notice.contains(copy), qPrintable(notice));
            QVERIFY(QFile::remove(copy)); // as the user would, having read it
        }
        QCOMPARE(notice.isEmpty(), copies.isEmpty());

        QVERIFY(!runChild(folder.childArguments(u"once"_s)).isEmpty());
        QCOMPARE(folder.entries(), settled);
        QCOMPARE(FileBytes::read(folder.file()), a);
    }
    qInfo("%s: %d kills left %d files behind for the next save or open, %d a half-written file",
          qPrintable(way.name), kKills, leftovers, halfWritten);
}

// The save adds a few runs of the text to the memory, never a copy of it: with the address
// space limited to what the child holds and less than the text's size more, it saves, and a
// copy of the text is refused.
void tst_SaveProcess::saveNeedsNoRoomForACopyOfTheText()
{
#ifdef __SANITIZE_ADDRESS__
    QSKIP("the sanitizer's shadow memory and its abort on a failed allocation leave no "
          "address-space limit to measure");
#endif
    constexpr qsizetype characters = 40'000'000; // 80 MB as UTF-16
    constexpr qint64 room = 40 * 1024 * 1024;
    QTemporaryDir folder;
    const QString file = folder.filePath(u"large.txt"_s);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"KELVORA_THREADS"_s, u"4"_s);
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(KELVORA_SAVE_CHILD),
                {u"bound"_s, file, QString::number(characters)});
    QVERIFY(child.waitForReadyRead(kWaitMs));
    const QList<QByteArray> ready = child.readLine().trimmed().split(' ');
    QCOMPARE(ready.value(0), "ready"_ba);
    const qint64 limit = ready.value(1).toLongLong() + room;
    QCOMPARE(QProcess::execute(u"prlimit"_s, {u"--pid"_s, QString::number(child.processId()),
                                              u"--as=%1"_s.arg(limit)}),
             0);
    child.write("go\n");
    QVERIFY(child.waitForFinished(kWaitMs));
    QCOMPARE(child.readAll(), "saved\nno room for a copy\n"_ba);
    QCOMPARE(QFileInfo(file).size(), characters);
}

QTEST_GUILESS_MAIN(tst_SaveProcess)
#include "tst_SaveProcess.moc"
