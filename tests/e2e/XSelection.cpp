/*
 * Runs xclip on the session's display to read a selection or to hold one. offer starts the holder
 * and then relies on waitFor, which polls text until the selection reads back as offered.
 */
#include "tests/e2e/XSelection.h"

#include "tests/e2e/XSession.h"

#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace XSelection {

std::optional<QString> text(const XSession& session, const QString& selection)
{
    QProcess xclip;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The test's own display may be another one, so the session's replaces it.
    environment.insert(u"DISPLAY"_s, session.display());
    xclip.setProcessEnvironment(environment);
    xclip.start(readerProgram, {u"-o"_s, u"-selection"_s, selection});
    if (!xclip.waitForFinished(int(XSession::defaultTimeout.count()))) {
        xclip.kill();
        xclip.waitForFinished();
        return std::nullopt;
    }
    if (xclip.exitStatus() != QProcess::NormalExit || xclip.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

bool waitFor(const XSession& session, const QString& selection, const QString& expected)
{
    // A selection without a holder gives nullopt, which equals no text, so polling goes on.
    return XSession::waitFor([&] { return text(session, selection) == expected; });
}

bool offer(XSession& session, const QString& selection, const QString& text)
{
    // -quiet keeps xclip in the foreground, a process of the session's own.
    QProcess* xclip =
        session.run(readerProgram, {u"-quiet"_s, u"-selection"_s, selection, u"-i"_s});
    if (!xclip->waitForStarted())
        return false;
    xclip->write(text.toUtf8());
    // xclip reads its input to the end before it offers the text, so the channel must be closed
    // first.
    xclip->closeWriteChannel();
    return waitFor(session, selection, text);
}

} // namespace XSelection
