// The built editor in a real window: selecting text makes it the X11 primary selection, and
// the middle button pastes it, as other programs on the desktop see and do it.
#include "tests/e2e/EditorSession.h"
#include "tests/e2e/XSelection.h"
#include "tests/e2e/XSession.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class tst_e2e_selection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void selectingSetsThePrimarySelectionAndTheMiddleButtonPastesIt();
};

void tst_e2e_selection::initTestCase()
{
    XSession::requireTools({XSelection::readerProgram});
}

void tst_e2e_selection::selectingSetsThePrimarySelectionAndTheMiddleButtonPastesIt()
{
    EditorSession session;
    QVERIFY2(session.start(), qPrintable(session.lastError()));

    const QString mainWindow = session.startEditor();
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(session.lastError()));

    // The document of a fresh start holds the keyboard; the selection reads with LF breaks.
    QVERIFY(session.type(u"one"_s, mainWindow));
    QVERIFY(session.key({u"Return"_s}));
    QVERIFY(session.type(u"two"_s));
    QVERIFY(session.key({u"ctrl+shift+Home"_s}));
    QVERIFY2(XSelection::waitFor(session, u"primary"_s, u"one\ntwo"_s),
             "selecting with the keyboard did not set the primary selection");

    // The middle of the window is the document's empty part below the text: the paste goes
    // to the end of the text, and the primary selection stays what it was.
    QVERIFY(session.key({u"ctrl+End"_s}));
    const std::optional<QSize> size = session.windowSize(mainWindow);
    QVERIFY(size);
    const QString x = QString::number(size->width() / 2);
    const QString y = QString::number(size->height() * 2 / 5);
    QVERIFY(session.xdotool({u"mousemove"_s, u"--window"_s, mainWindow, x, y, u"click"_s, u"2"_s}));

    QVERIFY(session.key({u"ctrl+a"_s, u"ctrl+c"_s}));
    QVERIFY2(XSelection::waitFor(session, u"clipboard"_s, u"one\ntwoone\ntwo"_s),
             "the middle button did not paste the primary selection at the end of the text");
}

QTEST_GUILESS_MAIN(tst_e2e_selection)
#include "tst_e2e_selection.moc"
