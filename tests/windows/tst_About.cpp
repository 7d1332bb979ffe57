// The Help menu from the user's side: the About box centred on the frame, shown modally
// and hidden again, and F1 handing the home page to the desktop.
#include "platform/StatusBar.h"
#include "platform/Twips.h"
#include "platform/WindowList.h"
#include "tests/support/ProgramTestCase.h"
#include "windows/document/frmDocument.h"
#include "windows/main/SendURL.h"
#include "windows/main/frmMain.h"
#include "windows/splash/frmSplash.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

class tst_About : public ProgramTestCase {
    Q_OBJECT
private slots:
    void aboutIsCentredOnTheFrameAsItIsNow();
    void aboutRunsModallyUntilHiddenAndKeepsTheSplash_data();
    void aboutRunsModallyUntilHiddenAndKeepsTheSplash();
    void aboutAfterTheSplashWasClosedCreatesItAfresh();
    void f1HandsTheHomePageToTheDesktop_data();
    void f1HandsTheHomePageToTheDesktop();
};

void tst_About::aboutIsCentredOnTheFrameAsItIsNow()
{
    // Taken once for both rounds: the same box has to move along with the frame.
    frmSplash* splash = frmSplash::instance();
    struct Geometry {
        double left, top, width, height;
    };
    // The second lies partly off the screen, and so does the box on it.
    for (const Geometry& place :
         {Geometry{1500, 900, 9000, 6000}, Geometry{-2400, 300, 7200, 4800}}) {
        frame()->setLeft(Twips(place.left));
        frame()->setTop(Twips(place.top));
        frame()->setWidth(Twips(place.width));
        frame()->setHeight(Twips(place.height));
        // The window system applies a new size with a delay, so wait until it has arrived before
        // the box is centred. The two widths differ, so the second wait cannot be satisfied by the
        // first round's size.
        QTRY_COMPARE(frame()->frameGeometry().width(), Twips(place.width).toPixels());

        frame()->mnuHelpAbout->trigger();
        const QPoint offCentre =
            splash->frameGeometry().center() - frame()->frameGeometry().center();
        // Centres are whole pixels, so halves are lost for the frame and for the box; two pixels
        // in all are allowed for that.
        QVERIFY2(offCentre.manhattanLength() <= 2,
                 qPrintable(u"off by %1, %2"_s.arg(offCentre.x()).arg(offCentre.y())));
    }
    QCOMPARE(desktop().modals.size(), 2);
    QCOMPARE(desktop().modals.last().data(), splash);
    // The transient parent is what tells the window manager to keep the box above the frame.
    QCOMPARE(splash->windowHandle()->transientParent(), frame()->windowHandle());
    // isVisibleTo asks whether the button would show if the splash did, so the answer does not
    // depend on the splash being on screen at this moment.
    QVERIFY(splash->cmdClose->isVisibleTo(splash));
    QCOMPARE(splash->lblVer->text(), u"ver.2.1.1"_s);
}

void tst_About::aboutRunsModallyUntilHiddenAndKeepsTheSplash_data()
{
    QTest::addColumn<bool>("byCloseButton");
    QTest::newRow("close button") << true;
    QTest::newRow("press on the surface") << false;
}

void tst_About::aboutRunsModallyUntilHiddenAndKeepsTheSplash()
{
    QFETCH(bool, byCloseButton);
    // A QPointer turns null when its window is deleted, which is how the check after the run can
    // tell that the splash survived.
    QPointer<frmSplash> splash = frmSplash::instance();
    // The real modal run, which returns once the box is hidden.
    Desktop::install(nullptr);
    bool wasModal = false;
    // Queued before the trigger, because the modal run blocks there; the timer fires inside the
    // run's own event loop and records the state while the box is up.
    QTimer::singleShot(0, splash, [&] {
        wasModal = QApplication::activeModalWidget() == splash && splash->isVisible() &&
                   splash->cmdClose->isVisible();
        if (byCloseButton)
            QTest::mouseClick(splash->cmdClose, Qt::LeftButton);
        else
            QTest::mousePress(splash, Qt::LeftButton, {}, QPoint(2, splash->height() - 2));
        splash->hide(); // never leave the run waiting, whatever happened
    });
    frame()->mnuHelpAbout->trigger();
    // A failing check returns from the function at once, so the fake desktop is put back before
    // the first one.
    Desktop::install(&desktop());

    QVERIFY(wasModal);
    QCoreApplication::processEvents(); // a window deleted at the end of the run goes now
    QVERIFY(splash);
    QCOMPARE(frmSplash::instance(), splash.data());
    // The splash still holds the first place among the open windows, yet the panel below shows 1:
    // the splash is not in that count.
    QCOMPARE(openWindows().at(0), splash.data());
    QCOMPARE(frame()->sbar->panelText(u"numWins"_s), u"ウィンドウ数: 1"_s);
    QVERIFY(splash->cmdClose->isVisibleTo(splash));
}

void tst_About::aboutAfterTheSplashWasClosedCreatesItAfresh()
{
    QPointer<frmSplash> closed = frmSplash::instance();
    closed->show();
    closed->close(); // as the windowing system closes it
    // The closed window is deleted, possibly later from the event loop. Going on sooner could find
    // the old splash instead of a new one.
    QVERIFY(QTest::qWaitFor([&] { return closed.isNull(); }));

    frame()->mnuHelpAbout->trigger();
    frmSplash* splash = frmSplash::instance();
    QCOMPARE(desktop().modals.size(), 1);
    // The recorded box and the current instance must be the same object; had the command shown
    // some other window, the pointers would differ.
    QCOMPARE(desktop().modals.first().data(), splash);
    QVERIFY(splash->cmdClose->isVisibleTo(splash));
    QCOMPARE(splash->lblVer->text(), u"ver.2.1.1"_s);
}

void tst_About::f1HandsTheHomePageToTheDesktop_data()
{
    QTest::addColumn<bool>("withDocument");
    QTest::addColumn<bool>("opens");
    QTest::newRow("no document") << false << true;
    // A desktop that cannot open the address changes nothing in what is expected: no message box,
    // and the status bar stays as it was.
    QTest::newRow("no document, cannot open") << false << false;
    QTest::newRow("a document") << true << true;
}

void tst_About::f1HandsTheHomePageToTheDesktop()
{
    QFETCH(bool, withDocument);
    QFETCH(bool, opens);
    if (!withDocument) {
        // The program starts with one document open, so this row has to close it first.
        QPointer<frmDocument> only = frame()->ActiveForm();
        only->close();
        QVERIFY(QTest::qWaitFor([&] { return only.isNull(); }));
    }
    desktop().openUrlSucceeds = opens;
    // Read after the document has gone, since closing it changes the window count, and before the
    // key, to compare with afterwards.
    const QString caption = frame()->Caption();
    const QString count = frame()->sbar->panelText(u"numWins"_s);
    const QString message = frame()->sbar->panelText(u"msg"_s);
    frame()->activateWindow();
    // Qt matches a window's shortcuts while that window is active, so F1 sent too early could be
    // lost.
    QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == frame(); }));

    QTest::keyClick(frame(), Qt::Key_F1);
    // Comparing the whole list also shows that the address was handed over once.
    QCOMPARE(desktop().openedUrls, QStringList{SendURL::homePageAddress});
    QVERIFY(SendURL::homePageAddress.startsWith(u"https://"_s));
    QVERIFY(desktop().messageBoxes.isEmpty());
    QVERIFY(desktop().modals.isEmpty());
    QCOMPARE(frame()->Caption(), caption);
    QCOMPARE(frame()->sbar->panelText(u"numWins"_s), count);
    QCOMPARE(frame()->sbar->panelText(u"msg"_s), message);
}

QTEST_MAIN(tst_About)
#include "tst_About.moc"
