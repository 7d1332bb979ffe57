#include "bench/ChildProcess.h"

#include "app/Kelvora.h"
#include "bench/ReplaceDialogBench.h"
#include "platform/Program.h"
#include "platform/RichTextBox.h"
#include "windows/main/frmMain.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

// Steady-clock nanoseconds: the same clock in every process of the machine.
qint64 steadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Prints the moment the window is first painted and ends the process there.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            std::printf("%lld\n", static_cast<long long>(steadyNow()));
            std::fflush(stdout);
            std::_Exit(EXIT_SUCCESS);
        }
        return false;
    }
};

int startEditor(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QTemporaryDir folder; // the settings file of a first run
    Program::overrideExecutablePath(folder.filePath(u"kelvora"_s));
    FirstPaint watcher;
    Kelvora::Main();
    Kelvora::mainForm->installEventFilter(&watcher);
    return application.exec();
}

// The smallest program with a main window: what any Qt program pays to start.
int startBareWindow(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(u"ready"_s));
    FirstPaint watcher;
    window.installEventFilter(&watcher);
    window.show();
    return application.exec();
}

// Opens a file into a text box, paints it, and prints the peak memory of the process.
int openFile(int argc, char* argv[], const QString& path)
{
    QApplication application(argc, argv);
    RichTextBox box;
    box.resize(800, 600);
    if (!box.LoadFile(path))
        return EXIT_FAILURE;
    box.show();
    box.repaint();
    std::printf("%lld\n", static_cast<long long>(peakResidentBytes()));
    return EXIT_SUCCESS;
}

} // namespace

qint64 peakResidentBytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

std::optional<int> runChildRole(int argc, char* argv[])
{
    if (argc < 3 || qstrcmp(argv[1], "--child") != 0)
        return std::nullopt;
    const QByteArray role = argv[2];
    if (role == "start-editor")
        return startEditor(argc, argv);
    if (role == "start-bare-window")
        return startBareWindow(argc, argv);
    if (role == "open" && argc > 3)
        return openFile(argc, argv, QString::fromLocal8Bit(argv[3]));
    if (role == "replace-all-dialog" && argc > 3)
        return replaceAllFromDialogInChild(argc, argv, QString::fromLocal8Bit(argv[3]));
    return EXIT_FAILURE;
}

std::optional<QString> childOutput(const QStringList& roleAndArguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                QStringList{u"--child"_s} + roleAndArguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
}
