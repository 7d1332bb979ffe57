/*
 * Tells pictures from text by the end of the path, reports text files that could not be read, and
 * walks a list of dropped paths. The loading itself happens in the callbacks that callers pass in.
 * Between files the walk lets the windows paint.
 */
#include "windows/FileIntake.h"

#include "platform/MsgBox.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace FileIntake {

namespace {
// How long an intake runs before the pointer shows that the program is busy, and how often
// it lets the windows paint.
constexpr int busyDelayMs = 500;
constexpr int paintIntervalMs = 50;
} // namespace

bool isPicture(const QString& path)
{
    // A path shorter than four characters comes back whole and matches nothing; "a.jpeg" gives
    // "jpeg" and so counts as text.
    const QString extension = path.right(4);
    return extension == u".jpg"_s || extension == u".bmp"_s || extension == u".gif"_s;
}

const QString& invalidPictureText()
{
    static const QString text = u"ピクチャーが不正です"_s;
    return text;
}

const QString& multiFilesCaption()
{
    static const QString caption = u"Document - MultiFiles"_s;
    return caption;
}

bool takeInText(QWidget* owner, const QString& path, const std::function<bool()>& read)
{
    if (read())
        return true;
    MsgBox::show(owner, u"ファイルを開けなかったり\r\n"_s + path, MsgBox::vbCritical, u"Error"_s);
    return false;
}

void tellNotice(QWidget* owner, const QString& notice)
{
    if (!notice.isEmpty())
        MsgBox::show(owner, notice, MsgBox::vbInformation);
}

void takeInEach(const QStringList& paths, const std::function<void(const QString&)>& takeIn)
{
    QElapsedTimer running;
    running.start();
    qint64 lastPaint = 0;
    bool busyShown = false;
    for (const QString& path : paths) {
        takeIn(path);
        // With files of 20 ms each, the first paint comes after the third, at 60 ms. The wait
        // cursor is set only on such a pass.
        if (running.elapsed() - lastPaint < paintIntervalMs)
            continue;
        if (!busyShown && running.elapsed() >= busyDelayMs) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            busyShown = true;
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        lastPaint = running.elapsed();
    }
    if (busyShown)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace FileIntake
