// The platform the program asks Qt for: X11 through XWayland in a Wayland session, so that
// stored window positions still hold, unless the user chose a platform.
#include "app/Application.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Checks Kelvora::preferredPlatform with a table of environments and arguments. The data function
// gives each row its variables, arguments and expected answer, where an empty answer means that no
// platform is preferred. The test builds both inputs from the row alone, so the session it runs in
// has no influence.
class tst_Application : public QObject {
    Q_OBJECT
private slots:
    void preferredPlatform_data();
    void preferredPlatform();
};

void tst_Application::preferredPlatform_data()
{
    QTest::addColumn<QStringList>("variables"); // NAME=value
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("platform");

    const QByteArray x11First = "xcb;wayland"_ba;
    const QStringList wayland{u"WAYLAND_DISPLAY=wayland-0"_s, u"DISPLAY=:0"_s};
    QTest::newRow("Wayland with XWayland") << wayland << QStringList{} << x11First;
    // The session type alone marks Wayland here: WAYLAND_DISPLAY is absent.
    QTest::newRow("Wayland session type with XWayland")
        << QStringList{u"XDG_SESSION_TYPE=wayland"_s, u"DISPLAY=:1"_s} << QStringList{} << x11First;
    QTest::newRow("Wayland without an X server")
        << QStringList{u"WAYLAND_DISPLAY=wayland-0"_s} << QStringList{} << QByteArray();
    QTest::newRow("plain X11 session")
        << QStringList{u"XDG_SESSION_TYPE=x11"_s, u"DISPLAY=:0"_s} << QStringList{} << QByteArray();
    // Takes the first row's session and adds one variable, so the changed answer can come only
    // from that variable.
    QTest::newRow("the user's variable")
        << wayland + QStringList{u"QT_QPA_PLATFORM=wayland"_s} << QStringList{} << QByteArray();
    QTest::newRow("the user's -platform")
        << wayland << QStringList{u"-platform"_s, u"wayland"_s} << QByteArray();
    QTest::newRow("the user's --platform")
        << wayland << QStringList{u"--platform"_s, u"offscreen"_s} << QByteArray();
    QTest::newRow("an empty variable chooses nothing")
        << wayland + QStringList{u"QT_QPA_PLATFORM="_s} << QStringList{} << x11First;
}

void tst_Application::preferredPlatform()
{
    QFETCH(QStringList, variables);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, platform);
    // Starts empty rather than as a copy of the system's environment.
    QProcessEnvironment environment;
    // Splits at the first "=": "QT_QPA_PLATFORM=" inserts the name with an empty value, which
    // differs from not inserting it.
    for (const QString& variable : variables)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    // The program's name goes first, as in a real argument list.
    QCOMPARE(Kelvora::preferredPlatform(environment, QStringList{u"kelvora"_s} + arguments),
             platform);
}

QTEST_APPLESS_MAIN(tst_Application)
#include "tst_Application.moc"
