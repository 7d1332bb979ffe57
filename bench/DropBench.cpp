/*
 * Measures how the cost of a drop grows with its number of files. The parent writes the files,
 * then starts children with the folder and a count. Each child starts the program, sends a
 * drag-enter and a drop event to the main form, and prints the elapsed seconds, which become the
 * parent's runs.
 */
#include "bench/DropBench.h"

#include "app/Kelvora.h"
#include "bench/ChildProcess.h"
#include "platform/Program.h"
#include "windows/main/frmMain.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int repetitions = 3;
constexpr int manyFiles = 1000;
constexpr int quarter = manyFiles / 4;

// Parent and child both build their paths here, so the names written and the names dropped agree.
QString fileName(const QString& folder, int index)
{
    return folder + u"/file-%1.txt"_s.arg(index);
}

// A folder of small text files, written once.
const QTemporaryDir& droppedFiles()
{
    // Static, so that the folder outlives the children: a QTemporaryDir deletes its folder when
    // destroyed.
    static const QTemporaryDir folder = [] {
        QTemporaryDir made;
        for (int index = 0; index < manyFiles; ++index) {
            QFile file(fileName(made.path(), index));
            if (file.open(QIODevice::WriteOnly))
                file.write("line " + QByteArray::number(index) + "\r\n");
        }
        return made;
    }();
    return folder;
}

Runs dropSeconds(int count)
{
    const QStringList arguments = {u"drop-files"_s, droppedFiles().path(), QString::number(count)};
    return repeatedChildRuns(arguments, repetitions, 1).value(0);
}

} // namespace

Measurement dropManyFilesOnTheFrame()
{
    // Four drops of 250 make 1000 files: linear cost gives a ratio near 1, quadratic cost would
    // give 1000 x 1000 / (4 x 250 x 250) = 4.
    const Runs quarterRuns = dropSeconds(quarter);
    return {u"drop %1 files on the frame"_s.arg(manyFiles), dropSeconds(manyFiles),
            u"4 x a drop of %1 files"_s.arg(quarter),
            quarterRuns.isMeasured() ? quarterRuns.times(4) : quarterRuns,
            RatioGoal{0.0, 1.5, u"<= 1.5 (linear)"_s}};
}

int dropFilesInChild(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QTemporaryDir settings; // the settings file of a first run
    Program::overrideExecutablePath(settings.filePath(u"kelvora"_s));
    Kelvora::Main();
    const QStringList arguments = roleArguments();
    QList<QUrl> files;
    for (int index = 0; index < arguments.value(1).toInt(); ++index)
        files.append(QUrl::fromLocalFile(fileName(arguments.value(0), index)));
    QMimeData data;
    data.setUrls(files);
    // As a drag from a file manager arrives: it enters the frame, then drops there.
    const QPoint inside(10, 10);
    QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QDropEvent drop(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);

    // The clock starts after the program is up and the URLs are built, so only the two events are
    // timed.
    const qint64 start = steadyNanoseconds();
    QApplication::sendEvent(Kelvora::mainForm, &enter);
    QApplication::sendEvent(Kelvora::mainForm, &drop);
    std::printf("%.9f\n", double(steadyNanoseconds() - start) / 1e9);
    // _Exit may leave stdio buffers unwritten, so the line is flushed first.
    std::fflush(stdout);
    std::_Exit(EXIT_SUCCESS);
}
