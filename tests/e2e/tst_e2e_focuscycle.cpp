// The built editor under a window manager: a click on the status bar's count of windows
// activates the next document, and the keys typed after it reach that document.
#include "tests/e2e/EditorSession.h"
#include "tests/e2e/XSelection.h"
#include "tests/e2e/XSession.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The middle of the count panel, the status bar's first: 18 pixels high along the frame's
// bottom, 96 pixels wide from its left.
constexpr int countPanelX = 40;
constexpr int countPanelFromBottom = 9;

} // namespace

class tst_e2e_focuscycle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void clickOnTheCountTakesTheKeysToTheNextDocument_data();
    void clickOnTheCountTakesTheKeysToTheNextDocument();
};

void tst_e2e_focuscycle::initTestCase()
{
    XSession::requireTools({u"openbox"_s, XSelection::readerProgram});
}

void tst_e2e_focuscycle::clickOnTheCountTakesTheKeysToTheNextDocument_data()
{
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("receiver");
    // From the start the cycle runs Document 1, Document 2, the frame, Document 1 again.
    QTest::newRow("one click: Document 1") << 1 << u"one"_s;
    QTest::newRow("two clicks: Document 2") << 2 << u"two"_s;
    QTest::newRow("four clicks: Document 1 again") << 4 << u"one"_s;
}

void tst_e2e_focuscycle::clickOnTheCountTakesTheKeysToTheNextDocument()
{
    QFETCH(int, clicks);
    QFETCH(QString, receiver);
    EditorSession session;
    QVERIFY2(session.start() && session.startWindowManager(), qPrintable(session.lastError()));
    const QString mainWindow = session.startEditor();
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(session.lastError()));

    // Each document is marked with its own text; File > New leaves the new one active.
    QVERIFY(session.type(u"one"_s, mainWindow));
    QVERIFY(session.key({u"alt+f"_s, u"n"_s}));
    QVERIFY2(!session.waitForWindow(u"Document 2"_s).isEmpty(), "File > New opened no document");
    QVERIFY(session.type(u"two"_s));

    const std::optional<QSize> size = session.windowSize(mainWindow);
    QVERIFY(size);
    const QString x = QString::number(countPanelX);
    const QString y = QString::number(size->height() - countPanelFromBottom);
    for (int click = 0; click < clicks; ++click) {
        QVERIFY(
            session.xdotool({u"mousemove"_s, u"--window"_s, mainWindow, x, y, u"click"_s, u"1"_s}));
    }

    // The keys go wherever the click left the keyboard; the copy tells which text has them.
    QVERIFY(session.type(u"abc"_s));
    QVERIFY(session.key({u"ctrl+a"_s, u"ctrl+c"_s}));
    QVERIFY2(XSelection::waitFor(session, u"clipboard"_s, receiver + u"abc"_s),
             qPrintable(XSelection::text(session, u"clipboard"_s).value_or(u"(no clipboard)"_s)));
}

QTEST_GUILESS_MAIN(tst_e2e_focuscycle)
#include "tst_e2e_focuscycle.moc"
