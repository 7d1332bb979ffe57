#include "bench/StartupBench.h"

#include "app/Kelvora.h"
#include "bench/ChildProcess.h"
#include "platform/Program.h"
#include "windows/main/frmMain.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int repetitions = 7;

// Prints the moment the window is first painted and ends the process there.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            std::printf("%lld\n", static_cast<long long>(steadyNanoseconds()));
            std::fflush(stdout);
            std::_Exit(EXIT_SUCCESS);
        }
        return false;
    }
};

Runs startRuns(const QString& role)
{
    return timedChildRuns({role}, repetitions, 1).front();
}

} // namespace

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

Measurement startUpToFirstPaint()
{
    return {u"start-up to the first painted main window"_s, startRuns(u"start-editor"_s),
            u"bare Qt main window"_s, startRuns(u"start-bare-window"_s),
            RatioGoal{0.0, 3.0, u"<= 3.0 and < 150 ms"_s, 0.150}};
}
