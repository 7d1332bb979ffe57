// The settings of the module Kelvora: the main window's geometry and the buffer's height,
// kept in the settings file from one run to the next.
#include "app/Kelvora.h"
#include "app/initFile.h"
#include "platform/PictureBox.h"
#include "windows/main/frmMain.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QSaveFile>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace Kelvora {

namespace {

const QString general = u"General"_s;

// A file that is missing or empty gets the header line; a file with content is left as
// it is, header or not.
void ensureSettingsFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && (!info.isFile() || info.size() > 0))
        return;
    // The user's configuration folder may not exist yet.
    QDir().mkpath(info.absolutePath());
    QSaveFile file(path);
    // An empty file that can be written in a folder that cannot gets its header in place.
    file.setDirectWriteFallback(true);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(";Kelvora initFile (beta)\r\n");
        file.commit();
    }
}

// A measure as the text of a single-precision number: plain digits when it is whole,
// otherwise at most seven significant digits with the user's decimal separator.
QString measureText(Twips measure)
{
    const float value = float(measure.value());
    if (value == std::trunc(value) && std::fabs(value) < 1e15f)
        return QString::number(qint64(value));
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 7);
}

// A Wayland compositor keeps the windows' positions to itself, and Qt reports one of its
// own making (the corner of the screen, less the frame): stored, it would take the place
// of the position the user had on X11.
bool windowPositionKnown()
{
    return !QGuiApplication::platformName().startsWith(u"wayland"_s);
}

} // namespace

void loadSettings()
{
    ensureSettingsFile(iniFilePath());
    const int left = iniGetInt(general, u"WindowLeft"_s, 0);
    const int top = iniGetInt(general, u"WindowTop"_s, 0);
    const int width = iniGetInt(general, u"WindowWidth"_s, 7000);
    const int height = iniGetInt(general, u"WindowHeight"_s, 5000);
    const int buffHeight = iniGetInt(general, u"BuffHeight"_s, 1500);
    mainForm->setLeft(Twips(float(left)));
    mainForm->setTop(Twips(float(top)));
    mainForm->setWidth(Twips(float(width)));
    mainForm->setHeight(Twips(float(height)));
    mainForm->PicLog->setHeight(Twips(buffHeight));
    mainForm->PicLog->hide();
    mainForm->PicLog->show();
    mainForm->p_frmResize();
}

void saveSettings()
{
    if (windowPositionKnown()) {
        iniPutStr(general, u"WindowLeft"_s, measureText(mainForm->Left()));
        iniPutStr(general, u"WindowTop"_s, measureText(mainForm->Top()));
    }
    iniPutStr(general, u"WindowWidth"_s, measureText(mainForm->Width()));
    iniPutStr(general, u"WindowHeight"_s, measureText(mainForm->Height()));
    iniPutStr(general, u"BuffHeight"_s, measureText(mainForm->PicLog->Height()));
}

} // namespace Kelvora
