#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>
#include <memory>

class QApplication;

namespace Kelvora {

// The platform plugins to ask Qt for, or an empty array to leave the choice to Qt. The
// program places its windows at stored positions, which a Wayland compositor does not
// allow; so when the user chose no platform (neither QT_QPA_PLATFORM nor -platform) and a
// Wayland session also offers an X server (XWayland, named by DISPLAY), the program runs
// on X11 there, and on what Qt would pick when that fails.
QByteArray preferredPlatform(const QProcessEnvironment& environment, const QStringList& arguments);

// The application object of the program, on the preferred platform and with Qt's texts
// in Japanese. The platform choice holds for this process only: programs it starts (the
// web browser of the home page) choose their own.
std::unique_ptr<QApplication> createApplication(int& argc, char** argv);

} // namespace Kelvora
