// Document windows from the user's side: opening, numbering, counting, closing, the focus
// cycle on the count, activation as the search target, the right button, the double click
// and the layout.
#include "platform/RichTextBox.h"
#include "platform/StatusBar.h"
#include "platform/Twips.h"
#include "platform/WindowList.h"
#include "tests/support/ProgramTestCase.h"
#include "windows/document/frmDocument.h"
#include "windows/main/frmMain.h"
#include "windows/search/frmReplace.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Opens, closes, clicks and resizes document windows inside the frame and checks which one is
// active, what the status bar counts, which box the search works on, which menu pops up and where
// the box lies. The tests start with one document open, and openWindows() lists the documents from
// position 3 on, in the order they were opened. Clicks on the count step through the frame and the
// documents, so those tests depend on the number of earlier clicks. Popups are recorded by the
// fake desktop, where the tests read them.
class tst_frmDocument : public ProgramTestCase {
    Q_OBJECT
private slots:
    void fileNewNumbersAndCounts();
    void closingCountsAndNumbersAreReused();
    void fourClicksOnTheCountVisitTheWindowsInOrder();
    void focusCycleAfterClosingUsesTheSmallerCount();
    void clickOnTheCountPutsTheKeysIntoTheBox();
    void clickOnTheMessagePanelDoesNothing();
    void newWindowOpensAtItsDesignSize_data();
    void newWindowOpensAtItsDesignSize();
    void newWindowsAreCascaded();
    void activationMakesTheBoxTheSearchTarget();
    void closingTheActiveWindowMovesTheTarget();
    void rightButtonAlonePopsUpTheEditMenu();
    void menuKeyPopsUpTheEditMenuAtTheCaret_data();
    void menuKeyPopsUpTheEditMenuAtTheCaret();
    void doubleClickOnTheBorderTogglesTheBox();
    void layoutKeepsABorderAndSkipsNegativeSizes();

private:
    QString count() const { return frame()->sbar->panelText(u"numWins"_s); }
    // Finds the label by its object name and sends it a real click, so the whole way from the
    // status bar to the frame's change of document is tested.
    void clickCount() const
    {
        QTest::mouseClick(frame()->sbar->findChild<QLabel*>(u"numWins"_s), Qt::LeftButton);
    }
};

void tst_frmDocument::fileNewNumbersAndCounts()
{
    QCOMPARE(count(), u"ウィンドウ数: 1"_s);
    frame()->mnuFileNew->trigger();
    QCOMPARE(frame()->ActiveForm()->windowTitle(), u"Document 2"_s);
    QCOMPARE(count(), u"ウィンドウ数: 2"_s);
    QCOMPARE(frame()->ActiveForm()->parentFrm, frame());
}

void tst_frmDocument::closingCountsAndNumbersAreReused()
{
    // A guarded pointer, because the closed window is deleted later by the event loop. The count
    // must fall at once on close(), while the object itself is waited for.
    QPointer<frmDocument> first = frame()->ActiveForm();
    frame()->mnuFileNew->trigger();
    first->close();
    QCOMPARE(count(), u"ウィンドウ数: 1"_s);
    QVERIFY(QTest::qWaitFor([&] { return first.isNull(); }));

    // The number is a count: the next window is "Document 2" again.
    frame()->mnuFileNew->trigger();
    QCOMPARE(frame()->ActiveForm()->windowTitle(), u"Document 2"_s);
    QCOMPARE(count(), u"ウィンドウ数: 2"_s);

    // The second call closes another window than the first: once the active document closes, the
    // remaining one becomes the active form.
    frame()->ActiveForm()->close();
    frame()->ActiveForm()->close();
    QCOMPARE(count(), u"ウィンドウ数: 0"_s);
}

// The cycle has one stop for the frame, index 0, and one for each document, index k being position
// k + 2. With two documents the index runs 1, 2, 0, 1 over four clicks: first, second, frame,
// first.
void tst_frmDocument::fourClicksOnTheCountVisitTheWindowsInOrder()
{
    frame()->mnuFileNew->trigger();
    auto* first = qobject_cast<frmDocument*>(openWindows().at(3));
    auto* second = qobject_cast<frmDocument*>(openWindows().at(4));
    // The casts give null if the positions hold something other than documents, so this stops the
    // test before the pointers are used.
    QVERIFY(first && second);
    QCOMPARE(frame()->ActiveForm(), second);

    clickCount();
    QCOMPARE(frame()->ActiveForm(), first);
    clickCount();
    QCOMPARE(frame()->ActiveForm(), second);
    clickCount(); // the frame itself: no document changes
    QCOMPARE(frame()->ActiveForm(), second);
    QTRY_COMPARE(QApplication::focusWidget(), frame());
    clickCount();
    QCOMPARE(frame()->ActiveForm(), first);
}

// The index is kept when a window closes and is only brought into range by the next click's
// modulo. Three documents and the frame make four stops, so three clicks reach index 3.
void tst_frmDocument::focusCycleAfterClosingUsesTheSmallerCount()
{
    frame()->mnuFileNew->trigger();
    frame()->mnuFileNew->trigger();
    clickCount();
    clickCount();
    clickCount(); // the third document, position 5: focusCycle is 3
    QCOMPARE(frame()->ActiveForm()->windowTitle(), u"Document 3"_s);
    // Closing an inactive document leaves the active one as it is, but moves the later ones down a
    // position: "Document 2" is now at 3 and "Document 3" at 4.
    openWindows().at(3)->close(); // "Document 1"
    QCOMPARE(frame()->ActiveForm()->windowTitle(), u"Document 3"_s);
    // Frame and two documents left: n is 3, (3 + 1) mod 3 = 1, position 3.
    clickCount();
    QCOMPARE(frame()->ActiveForm()->windowTitle(), u"Document 2"_s);
}

void tst_frmDocument::clickOnTheCountPutsTheKeysIntoTheBox()
{
    frame()->activateWindow();
    // QApplication::focusWidget() tells of the active window only, so without this wait the focus
    // checks below could find no widget at all.
    QVERIFY(QTest::qWaitForWindowActive(frame()));
    frame()->mnuFileNew->trigger();
    auto* first = qobject_cast<frmDocument*>(openWindows().at(3));
    QVERIFY(first);

    clickCount();
    QCOMPARE(frame()->ActiveForm(), first);
    QCOMPARE(QApplication::focusWidget(), first->rtfText);
    // The keys go to whichever widget has the focus and not straight to the box, so they arrive
    // only if the click moved the focus as well as the active window.
    QTest::keyClicks(QApplication::focusWidget(), u"abc"_s);
    QCOMPARE(first->rtfText->Text(), u"abc"_s);
}

void tst_frmDocument::newWindowOpensAtItsDesignSize_data()
{
    QTest::addColumn<bool>("closeAllFirst");
    QTest::addColumn<bool>("restoreFirst");
    QTest::newRow("after every document closed") << true << false;
    QTest::newRow("after the maximised one was restored") << false << true;
    QTest::newRow("behind a maximised one") << false << false;
}

void tst_frmDocument::newWindowOpensAtItsDesignSize()
{
    QFETCH(bool, closeAllFirst);
    QFETCH(bool, restoreFirst);
    // The design size is in twips, 1440 to the inch. At 96 dots per inch that is 15 to a pixel, so
    // 4680 by 3195 twips are 312 by 213 pixels.
    const QSize designInner(Twips(4680).toPixels(), Twips(3195).toPixels());
    if (closeAllFirst)
        frame()->ActiveForm()->close();
    if (restoreFirst)
        frame()->ActiveForm()->showNormal();

    frame()->mnuFileNew->trigger();
    frmDocument* document = frame()->ActiveForm();
    // A window opened behind a maximised one is maximised too; restored, it has its own
    // normal size.
    QCOMPARE(document->isMaximized(), !closeAllFirst && !restoreFirst);
    document->showNormal();
    // The design measures belong to the inner surface; designSize() is the size of the whole
    // window with its title bar and borders.
    QCOMPARE(document->widget()->size(), designInner);
    QCOMPARE(document->size(), document->designSize());
}

void tst_frmDocument::newWindowsAreCascaded()
{
    frame()->resize(800, 600);
    // A new window opens maximised behind a maximised one, so without restoring the first there
    // would be no cascade to measure.
    frame()->ActiveForm()->showNormal();
    frame()->mnuFileNew->trigger();
    frame()->mnuFileNew->trigger();
    const QPoint first = qobject_cast<frmDocument*>(openWindows().at(3))->pos();
    const QPoint second = qobject_cast<frmDocument*>(openWindows().at(4))->pos();
    const QPoint third = qobject_cast<frmDocument*>(openWindows().at(5))->pos();
    // The step's length is left open; what counts is that it goes right and down by the same
    // amount and repeats from window to window.
    const QPoint step = second - first;
    QVERIFY(step.x() > 0);
    QCOMPARE(step.y(), step.x());
    QCOMPARE(third - second, step);
}

void tst_frmDocument::clickOnTheMessagePanelDoesNothing()
{
    // A second document is needed: with only one, a click wrongly taken as a click on the count
    // would activate the same document again and go unnoticed.
    frame()->mnuFileNew->trigger();
    frmDocument* active = frame()->ActiveForm();
    QTest::mouseClick(frame()->sbar->findChild<QLabel*>(u"msg"_s), Qt::LeftButton);
    QCOMPARE(frame()->ActiveForm(), active);
}

// The search window is a single shared instance, so its TextBox has to follow each activation,
// whether it comes from a new window or from a click on the count.
void tst_frmDocument::activationMakesTheBoxTheSearchTarget()
{
    frmDocument* first = frame()->ActiveForm();
    QCOMPARE(frmReplace::instance()->TextBox.data(), first->rtfText);
    frame()->mnuFileNew->trigger();
    QCOMPARE(frmReplace::instance()->TextBox.data(), frame()->ActiveForm()->rtfText);
    clickCount();
    QCOMPARE(frmReplace::instance()->TextBox.data(), first->rtfText);
}

void tst_frmDocument::closingTheActiveWindowMovesTheTarget()
{
    frmDocument* first = frame()->ActiveForm();
    frame()->mnuFileNew->trigger();
    frame()->ActiveForm()->close();
    QCOMPARE(frame()->ActiveForm(), first);
    QCOMPARE(frmReplace::instance()->TextBox.data(), first->rtfText);

    // The last window gone, the guarded target knows that its box has gone.
    first->close();
    // The box is deleted with its window some time after close() returns, so the pointer is polled
    // until it turns null.
    QVERIFY(QTest::qWaitFor([] { return frmReplace::instance()->TextBox.isNull(); }));
}

void tst_frmDocument::rightButtonAlonePopsUpTheEditMenu()
{
    RichTextBox* box = frame()->ActiveForm()->rtfText;
    QTest::mousePress(box->viewport(), Qt::RightButton);
    QCOMPARE(desktop().popups.size(), 1);
    QCOMPARE(desktop().popups.first().data(), frame()->mnuEdit);

    // The right button while the left is held: button value 3.
    QMouseEvent both(QEvent::MouseButtonPress, QPointF(5, 5),
                     box->viewport()->mapToGlobal(QPointF(5, 5)), Qt::RightButton,
                     Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    // Left is 1 and right is 2 in Qt's button flags, which makes 3 together. The count of popups
    // staying at 1 shows that this second press opened nothing.
    QApplication::sendEvent(box->viewport(), &both);
    QCOMPARE(desktop().popups.size(), 1);
}

void tst_frmDocument::menuKeyPopsUpTheEditMenuAtTheCaret_data()
{
    QTest::addColumn<bool>("shiftF10");
    QTest::newRow("the context-menu key") << false;
    QTest::newRow("Shift+F10") << true;
}

// The key's menu stands at the caret, wherever the mouse is.
void tst_frmDocument::menuKeyPopsUpTheEditMenuAtTheCaret()
{
    QFETCH(bool, shiftF10);
    RichTextBox* box = frame()->ActiveForm()->rtfText;
    box->setText(u"one\r\ntwo three"_s);
    // CR LF counts as two characters, so position 9 is the start of "three" on the second line.
    // That is well away from the box's corner and from the (1, 1) of the key event, so a menu
    // placed at either would be noticed.
    box->setSelStart(9);
    const QPoint caret = box->viewport()->mapToGlobal(box->cursorRect(9).bottomLeft());
    if (shiftF10) {
        QTest::keyClick(box, Qt::Key_F10, Qt::ShiftModifier);
    } else {
        // What the desktop makes of the key: its place is the mouse's, which the box ignores.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(1, 1), QPoint(1, 1));
        QApplication::sendEvent(box, &menuKey);
    }
    QCOMPARE(desktop().popups.size(), 1);
    QCOMPARE(desktop().popups.first().data(), frame()->mnuEdit);
    // The menu's corner belongs at the foot of the caret; two pixels, across and down added
    // together, are allowed for rounding.
    QVERIFY((desktop().popupPositions.first() - caret).manhattanLength() <= 2);
}

void tst_frmDocument::doubleClickOnTheBorderTogglesTheBox()
{
    frmDocument* document = frame()->ActiveForm();
    RichTextBox* box = document->rtfText;
    box->setText(u"one\r\ntwo"_s);
    box->setSelStart(2);
    // Three characters from position 2 are the "e" and the CR LF after it, so the selection that
    // must outlast the hiding spans a line break.
    box->setSelLength(3);
    QWidget* surface = document->widget();

    // The first double click hits the narrow border beside the box. Once the box is hidden its
    // place belongs to the surface too, so the second one can go to the centre.
    QTest::mouseDClick(surface, Qt::LeftButton, {}, QPoint(1, 1));
    QVERIFY(!box->Visible());
    QTest::mouseDClick(surface, Qt::LeftButton, {}, surface->rect().center());
    QVERIFY(box->Visible());
    QCOMPARE(box->Text(), u"one\r\ntwo"_s);
    QCOMPARE(box->SelStart(), 2);
    QCOMPARE(box->SelLength(), 3);
}

void tst_frmDocument::layoutKeepsABorderAndSkipsNegativeSizes()
{
    frmDocument* document = frame()->ActiveForm();
    document->showNormal();
    QWidget* surface = document->widget();
    surface->resize(300, 200);
    // The expected rectangle is worked out in twips and then turned into pixels: 50 twips of
    // border on each side, so 100 off the width and the height. At 15 twips to a pixel, 300 pixels
    // are 4500 twips and leave 4400 for the box.
    const double width = TwipsGeometry::width(surface).value();
    const double height = TwipsGeometry::height(surface).value();
    const QRect laidOut(Twips(50).toPixels(), Twips(50).toPixels(), Twips(width - 100).toPixels(),
                        Twips(height - 100).toPixels());
    QCOMPARE(document->rtfText->geometry(), laidOut);

    // Four pixels are 60 twips at that scale, and 60 - 100 is negative, so the layout must leave
    // the geometry of the earlier resize in place.
    surface->resize(4, 4); // less than the border: the box keeps its size
    QCOMPARE(document->rtfText->geometry(), laidOut);
}

QTEST_MAIN(tst_frmDocument)
#include "tst_frmDocument.moc"
