// Opening a file in the editor as a user does, for the rows that measure the whole
// process. The child starts the program exactly as its main() does (the application, then
// Kelvora::Main() with the splash, the frame and the settings), then chooses File > Open
// through the menu's own action, so that the frame's open command creates the document
// window and loads the file. The one stand-in is the answer of the file dialog, given
// through the Desktop seam the tests use; everything from the command to the painted text
// is the program's own code. Driving the installed executable with synthetic input under
// an X server would measure the same code plus the input tool's delays and races, so a
// driver linking the program's libraries is the simpler and steadier way.
#include "bench/EditorOpen.h"

#include "app/Kelvora.h"
#include "bench/ChildProcess.h"
#include "platform/Desktop.h"
#include "platform/Program.h"
#include "platform/RichTextBox.h"
#include "windows/document/frmDocument.h"
#include "windows/main/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

// Answers the Open dialog with one file, as a user picking it would. A message box means
// the file did not open: the child then fails. Everything else is the real desktop's.
class FileChoosingDesktop final : public Desktop {
public:
    FileChoosingDesktop(Desktop& real, QString path) : m_real(real), m_path(std::move(path)) {}

    int messageBox(QWidget*, const QString& text, const QString&, int, int) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        std::_Exit(EXIT_FAILURE);
    }
    QString fileDialog(QWidget*, FileDialogKind, const QString&, const QString&) override
    {
        return m_path;
    }
    void popupMenu(QMenu* menu, const QPoint& globalPosition) override
    {
        m_real.popupMenu(menu, globalPosition);
    }
    void showModal(QDialog* dialog) override { m_real.showModal(dialog); }
    bool openUrl(const QString& address) override { return m_real.openUrl(address); }
    void endProcess() override { m_real.endProcess(); }

private:
    Desktop& m_real;
    QString m_path;
};

// Reports once the first paint of the watched widget has finished: the paint is done when
// the event queued during it comes up.
class AfterFirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(this, &AfterFirstPaint::report, Qt::QueuedConnection);
        return false;
    }

private:
    static void report()
    {
        std::printf("%lld %lld\n", static_cast<long long>(steadyNanoseconds()),
                    static_cast<long long>(peakResidentBytes()));
        std::fflush(stdout);
        std::_Exit(EXIT_SUCCESS);
    }
};

} // namespace

int openInEditor(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QTemporaryDir folder; // the settings file of a first run
    Program::overrideExecutablePath(folder.filePath(u"kelvora"_s));
    FileChoosingDesktop desktop(Desktop::current(), roleArguments().value(0));
    Desktop::install(&desktop);
    AfterFirstPaint watcher;
    Kelvora::Main();
    QTimer::singleShot(0, Kelvora::mainForm, [&watcher] {
        Kelvora::mainForm->mnuFileOpen->trigger();
        const frmDocument* document = Kelvora::mainForm->ActiveForm();
        if (!document)
            std::_Exit(EXIT_FAILURE);
        document->rtfText->viewport()->installEventFilter(&watcher);
    });
    return application.exec();
}
