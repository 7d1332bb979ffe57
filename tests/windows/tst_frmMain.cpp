// The frame as start-up leaves it: caption, menus, panels, the buffer pane and its
// splitter, the layout, the buffer's context menu and the keys between the panes.
#include "platform/Image.h"
#include "platform/PictureBox.h"
#include "platform/RichTextBox.h"
#include "platform/StatusBar.h"
#include "platform/Twips.h"
#include "platform/WindowList.h"
#include "tests/support/ProgramTestCase.h"
#include "windows/document/frmDocument.h"
#include "windows/main/frmMain.h"
#include "windows/search/frmReplace.h"
#include "windows/splash/frmSplash.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Checks the main frame against the state start-up leaves it in, partly by reading widgets and
// partly by driving them. ProgramTestCase supplies the running program through frame(),
// openWindows() and desktop(). Input arrives in two ways: handlers such as imgSplitter_MouseDown
// are called directly where a test needs exact twips or button values, and QTest events go through
// the widgets where the wiring itself matters. Expected sizes are written in twips and converted
// to pixels before comparing. The tests assume start-up values, such as a single document and a
// pane 1500 twips high, so each data row needs the program back in that state.
class tst_frmMain : public ProgramTestCase {
    Q_OBJECT
private slots:
    void startUpOpensTheWindowsInOrder();
    void captionCarriesVersionAndFace();
    // Qt Test calls a slot ending in _data first, then runs the slot of the same name without the
    // suffix once for each row added.
    void menuTable_data();
    void menuTable();
    void statusPanels();
    void statusPanelsKeepTheirWidth_data();
    void statusPanelsKeepTheirWidth();
    void splitterRelease_data();
    void splitterRelease();
    void splitterDraggedWithTheMouse();
    void splitterLeavesTheFrameSize_data();
    void splitterLeavesTheFrameSize();
    void frameShrinksAsFarAsAsked();
    void layoutOfTheBufferPane();
    void minimisedFrameSkipsNegativeSizes();
    void bufferContextMenuOnlyForTheRightButtonAlone_data();
    void bufferContextMenuOnlyForTheRightButtonAlone();
    void rightClickOnTheBufferPopsUpTheBufferMenu();
    void f6MovesTheFocusBetweenTheDocumentAndTheBuffer_data();
    void f6MovesTheFocusBetweenTheDocumentAndTheBuffer();
    void f6WithoutADocumentFocusesTheBuffer();
    void f6ToADocumentShowingAPictureFocusesItsWindow();

private:
    // Each of the four values is converted by itself, so a width is rounded as a width and not as
    // the difference of two rounded edges.
    QRect rectInTwips(double left, double top, double width, double height) const
    {
        return QRect(Twips(left).toPixels(), Twips(top).toPixels(), Twips(width).toPixels(),
                     Twips(height).toPixels());
    }
};

void tst_frmMain::startUpOpensTheWindowsInOrder()
{
    // A failed QCOMPARE leaves the function, so checking the count first keeps the at() calls
    // below within range.
    QCOMPARE(openWindows().count(), 4);
    QCOMPARE(openWindows().at(0), frmSplash::instance());
    QCOMPARE(openWindows().at(1), frmReplace::instance());
    QCOMPARE(openWindows().at(2), frame());
    QCOMPARE(openWindows().at(3), frame()->ActiveForm());
    QCOMPARE(frame()->ActiveForm()->windowTitle(), u"Document 1"_s);
    QVERIFY(frame()->ActiveForm()->isMaximized());
    // Both windows are hidden yet hold places 0 and 1 above: the list keeps loaded windows, not
    // just visible ones.
    QVERIFY(!frmSplash::instance()->isVisible());
    QVERIFY(!frmReplace::instance()->isVisible());
    QCOMPARE(frmReplace::instance()->parentForm, frame());
    QVERIFY(frame()->isVisible());
}

void tst_frmMain::captionCarriesVersionAndFace()
{
    QCOMPARE(frame()->Caption(), u"Kelvora ver.2.1.1(\uFF9F\u0414\uFF9F;)"_s);
    // An icon without any image reports no sizes, so this tells a loaded icon from an empty one.
    QVERIFY(!frame()->windowIcon().availableSizes().isEmpty());
    QVERIFY(!frame()->ActiveForm()->windowIcon().availableSizes().isEmpty());
}

void tst_frmMain::menuTable_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("items"); // caption, or "-" for a separator
    // Runs parallel to "items": one entry for each item, separators included, with an empty string
    // where there is no shortcut.
    QTest::addColumn<QStringList>("shortcuts");

    QTest::newRow("file") << u"ファイル(&F)"_s
                          << QStringList{u"新規作成(&N)"_s,
                                         u"開く(&O)..."_s,
                                         u"閉じる(&C)"_s,
                                         u"-"_s,
                                         u"保存(&S)"_s,
                                         u"名前を付けて保存(&A)..."_s,
                                         u"全て保存(&L)"_s,
                                         u"-"_s,
                                         u"終了(&Q)"_s,
                                         u"-"_s,
                                         u"文字コードと改行(&E)"_s}
                          << QStringList{u"Ctrl+N"_s, u"Ctrl+O"_s, {}, {}, u"Ctrl+S"_s, {},
                                         {},          {},          {}, {}, {}};
    // The Ctrl+Alt keys at the end of two captions are part of the text only; the actions
    // themselves carry no shortcut, hence the empty entries.
    QTest::newRow("edit") << u"編集(&E)"_s
                          << QStringList{u"切り取り(&T)"_s,
                                         u"コピー(&C)"_s,
                                         u"貼り付け(&P)"_s,
                                         u"検索/置換"_s,
                                         u"-"_s,
                                         u"選択範囲をバッファへ送る(&S) Ctrl+Alt+V"_s,
                                         u"現在の行をバッファへ送る(&L) Ctrl+Alt+C"_s}
                          << QStringList{{}, {}, {}, u"Ctrl+F"_s, {}, {}, {}};
    // This title has full-width parentheses. The menu is looked up by its exact text, so ASCII
    // ones would not find it.
    QTest::newRow("buffer") << u"バッファ（&B）"_s
                            << QStringList{u"改行を詰める(&E)"_s, u"クリア(&C)"_s}
                            << QStringList{{}, {}};
    QTest::newRow("help") << u"ヘルプ(&H)"_s << QStringList{u"Tarnwick"_s, u"About..."_s}
                          << QStringList{u"F1"_s, {}};
}

void tst_frmMain::menuTable()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, items);
    QFETCH(QStringList, shortcuts);

    const QList<QAction*> titles = frame()->menuBar()->actions();
    const auto title = std::find_if(titles.begin(), titles.end(),
                                    [&](QAction* action) { return action->text() == menu; });
    // Must come before the dereference below, as an unmatched title leaves the end iterator.
    QVERIFY(title != titles.end());
    const QList<QAction*> actions = (*title)->menu()->actions();
    // Equal sizes make items.at(i) valid for every action in the loop.
    QCOMPARE(actions.size(), items.size());
    for (int i = 0; i < actions.size(); ++i) {
        const QAction* action = actions.at(i);
        QCOMPARE(action->isSeparator() ? u"-"_s : action->text(), items.at(i));
        QCOMPARE(action->shortcut().toString(), shortcuts.at(i));
        // Save All is the one entry expected to be disabled with the program just started;
        // separators count as enabled.
        QCOMPARE(action->isEnabled(), action != frame()->mnuFileSaveAll);
    }
}

void tst_frmMain::statusPanels()
{
    StatusBar* bar = frame()->sbar;
    QCOMPARE(bar->panelCount(), 3);
    QCOMPARE(bar->panelText(u"numWins"_s), u"ウィンドウ数: 1"_s);
    QCOMPARE(bar->panelText(u"msg"_s), u"KelvoraRuns..."_s);
    QCOMPARE(bar->panelText(u"format"_s), u"Shift_JIS CRLF"_s);
    QCOMPARE(bar->height(), Twips(270).toPixels());

    QSignalSpy clicks(bar, &StatusBar::PanelClick);
    // Clicked out of order on purpose: "msg" first must report 2 and "numWins" second 1, which
    // shows that panels are numbered from 1 by position and not by click.
    QTest::mouseClick(bar->findChild<QLabel*>(u"msg"_s), Qt::LeftButton);
    QTest::mouseClick(bar->findChild<QLabel*>(u"numWins"_s), Qt::LeftButton);
    QCOMPARE(clicks.size(), 2);
    QCOMPARE(clicks.at(0).at(0).toInt(), 2);
    QCOMPARE(clicks.at(1).at(0).toInt(), 1);
}

void tst_frmMain::statusPanelsKeepTheirWidth_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("one window") << u"numWins"_s << u"ウィンドウ数: 1"_s;
    QTest::newRow("eleven windows") << u"numWins"_s << u"ウィンドウ数: 11"_s;
    QTest::newRow("long search result") << u"msg"_s << u"検索文字列が見つかりません: abcdefghij"_s;
    QTest::newRow("long format") << u"format"_s << u"UTF-16LE BOM 付き 改行混在"_s;
}

void tst_frmMain::statusPanelsKeepTheirWidth()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    // The "long format" row fills the third panel, whose own width is not checked; it shows that a
    // long text there does not squeeze the other two.
    frame()->sbar->setPanelText(key, text);
    // Lets a layout request posted by the new text take effect, so that the widths are read after
    // it.
    QApplication::processEvents();
    for (const QString& panel : {u"numWins"_s, u"msg"_s})
        QCOMPARE(frame()->sbar->findChild<QLabel*>(panel)->width(), Twips(1440).toPixels());
}

// The expected height is 1500 - (releaseY - pressY), since the strip lies at the pane's top edge.
// Pressing at 50 and releasing at -950 gives 1500 + 1000 = 2500; releasing at 650 gives 1500 - 600
// = 900. A result of 500 is still accepted, while 499.5 leaves everything as it was.
void tst_frmMain::splitterRelease_data()
{
    QTest::addColumn<double>("pressY");
    QTest::addColumn<double>("releaseY");
    QTest::addColumn<double>("expectedHeight"); // twips; -1 when nothing changes

    // The pane starts 1500 twips high.
    QTest::newRow("exactly 500") << 0.0 << 1000.0 << 500.0;
    QTest::newRow("499.5 is below the floor") << 0.0 << 1000.5 << -1.0;
    QTest::newRow("release above the press grows") << 50.0 << -950.0 << 2500.0;
    QTest::newRow("release below the press shrinks") << 50.0 << 650.0 << 900.0;
    QTest::newRow("same point lays out again") << 30.0 << 30.0 << 1500.0;
    QTest::newRow("no upper bound") << 0.0 << -60000.0 << 61500.0;
}

void tst_frmMain::splitterRelease()
{
    QFETCH(double, pressY);
    QFETCH(double, releaseY);
    QFETCH(double, expectedHeight);
    const QRect layout = frame()->rtfLog->geometry();
    frame()->rtfLog->Move(0_tw, 0_tw, 300_tw, 300_tw); // undone only when the layout runs

    // Called directly because a real mouse event has whole pixels and could not express half a
    // twip.
    frame()->imgSplitter_MouseDown(1, 0, 0_tw, Twips(pressY));
    frame()->imgSplitter_MouseUp(1, 0, 0_tw, Twips(releaseY));

    // The box still has its 300 by 300 marker size, so a refused drag does not run the layout
    // either. The "same point" row also ends at 1500 twips, and only the marker tells the two
    // apart.
    if (expectedHeight < 0) {
        QCOMPARE(frame()->PicLog->height(), Twips(1500).toPixels());
        QCOMPARE(frame()->rtfLog->geometry(), rectInTwips(0, 0, 300, 300));
        return;
    }
    QCOMPARE(frame()->PicLog->height(), Twips(expectedHeight).toPixels());
    QVERIFY(frame()->PicLog->isVisible());
    // Only the corner is compared, as the size of the box follows the new pane height.
    QCOMPARE(frame()->rtfLog->geometry().topLeft(), layout.topLeft());
}

void tst_frmMain::splitterDraggedWithTheMouse()
{
    Image* splitter = frame()->imgSplitter;
    const int before = frame()->PicLog->height();
    // Positions are pixels relative to the strip: from 3 to -37 is 40 up, so the pane must grow by
    // exactly 40 once converted to twips and back. No move is sent, so the release alone has to
    // apply the change.
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(10, 3));
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(10, -37));
    QCOMPARE(frame()->PicLog->height(), before + 40);
}

void tst_frmMain::splitterLeavesTheFrameSize_data()
{
    QTest::addColumn<double>("releaseY"); // twips above the press point when negative
    QTest::newRow("far up") << -90000.0;
    QTest::newRow("a little up") << -300.0;
    QTest::newRow("down") << 900.0;
}

void tst_frmMain::splitterLeavesTheFrameSize()
{
    QFETCH(double, releaseY);
    // Set before the drag, so that a pane of 1500 + 90000 = 91500 twips, far taller than the
    // frame, would show up as a changed frame size.
    frame()->resize(467, 333);
    QApplication::processEvents();
    frame()->imgSplitter_MouseDown(1, 0, 0_tw, 0_tw);
    frame()->imgSplitter_MouseUp(1, 0, 0_tw, Twips(releaseY));
    // A frame resized by its layout would change only when posted events run, so they are handled
    // before the size is read.
    QApplication::processEvents();
    QCOMPARE(frame()->PicLog->height(), Twips(1500 - releaseY).toPixels());
    QCOMPARE(frame()->size(), QSize(467, 333));
}

void tst_frmMain::frameShrinksAsFarAsAsked()
{
    frame()->resize(120, 60);
    QApplication::processEvents();
    QCOMPARE(frame()->size(), QSize(120, 60));
    // Qt's window layouts normally raise a window's minimum to what the contents need; zero shows
    // that this is not happening here.
    QCOMPARE(frame()->minimumSize(), QSize(0, 0));
}

void tst_frmMain::layoutOfTheBufferPane()
{
    frame()->resize(600, 450);
    const double W = Twips::fromPixels(frame()->width()).value();
    const double paneHeight = frame()->PicLog->Height().value();

    QCOMPARE(frame()->imgSplitter->geometry(), rectInTwips(0, 0, W, 100));
    // The box is inset by 50 twips at each side and 100 at top and bottom, the top 100 being the
    // strip. In a pane 1500 high it starts at 100, is 1300 high and ends at 1400.
    QCOMPARE(frame()->rtfLog->geometry(), rectInTwips(50, 100, W - 100, paneHeight - 200));
    QCOMPARE(frame()->PicLog->width(), frame()->width());
}

void tst_frmMain::minimisedFrameSkipsNegativeSizes()
{
    // With an inner width of 0 the box would get 0 - 100 = -100 twips, which must be skipped,
    // whereas the strip's width of 0 is valid and is applied.
    const QRect normal = frame()->rtfLog->geometry();
    frame()->showMinimized();
    QVERIFY(frame()->isMinimized());
    // A minimised frame has no inner area: the box keeps its place and size, the strip
    // shrinks to nothing.
    QCOMPARE(frame()->rtfLog->geometry(), normal);
    QCOMPARE(frame()->imgSplitter->width(), 0);

    frame()->showNormal();
    QCOMPARE(frame()->imgSplitter->width(), frame()->width());
    QCOMPARE(frame()->rtfLog->geometry(), normal);
}

// The buttons are bits: 1 left, 2 right, 4 middle. The rows 3 (2 + 1) and 6 (2 + 4) contain the
// right button's bit but must not open the menu, so the handler has to compare with 2 and not test
// the bit.
void tst_frmMain::bufferContextMenuOnlyForTheRightButtonAlone_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("popsUp");
    QTest::newRow("right") << 2 << true;
    QTest::newRow("left") << 1 << false;
    QTest::newRow("right with left held") << 3 << false;
    QTest::newRow("middle") << 4 << false;
    QTest::newRow("right with middle held") << 6 << false;
}

void tst_frmMain::bufferContextMenuOnlyForTheRightButtonAlone()
{
    QFETCH(int, button);
    QFETCH(bool, popsUp);
    frame()->rtfLog_MouseDown(button, 0, 100_tw, 100_tw);
    QCOMPARE(desktop().popups.size(), popsUp ? 1 : 0);
    if (popsUp)
        QCOMPARE(desktop().popups.first().data(), frame()->mnuBuff);
}

void tst_frmMain::rightClickOnTheBufferPopsUpTheBufferMenu()
{
    // A scroll area receives its mouse events on the viewport, so the press is sent there. No
    // release follows: the menu has to open on the press.
    QTest::mousePress(frame()->rtfLog->viewport(), Qt::RightButton);
    QCOMPARE(desktop().popups.size(), 1);
    QCOMPARE(desktop().popups.first().data(), frame()->mnuBuff);
}

void tst_frmMain::f6MovesTheFocusBetweenTheDocumentAndTheBuffer_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::newRow("F6") << QKeyCombination(Qt::Key_F6);
    // With just two places to go, backwards and forwards lead to the same one, so both rows share
    // their expectations.
    QTest::newRow("Shift+F6") << (Qt::ShiftModifier | Qt::Key_F6);
}

void tst_frmMain::f6MovesTheFocusBetweenTheDocumentAndTheBuffer()
{
    QFETCH(QKeyCombination, key);
    RichTextBox* document = frame()->ActiveForm()->rtfText;
    frame()->activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, so the keys
    // below would have no receiver.
    QVERIFY(QTest::qWaitForWindowActive(frame()));
    document->setFocus();
    QTest::keyClicks(document, u"doc"_s);

    // Each press goes to whatever has the focus, as the keyboard's would.
    QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    QCOMPARE(QApplication::focusWidget(), frame()->rtfLog);
    QTest::keyClicks(QApplication::focusWidget(), u"buf"_s);
    QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    QCOMPARE(QApplication::focusWidget(), document);
    QTest::keyClicks(QApplication::focusWidget(), u"x"_s);

    // "docx" shows more than the return of the focus: the caret is still behind "doc". A caret
    // sent to the start would give "xdoc", and selected text would have been replaced by "x".
    QCOMPARE(document->Text(), u"docx"_s);
    QCOMPARE(frame()->rtfLog->Text(), u"buf"_s);
}

void tst_frmMain::f6WithoutADocumentFocusesTheBuffer()
{
    frame()->ActiveForm()->close();
    // The active form may be cleared only once the event loop has run, hence the retry.
    QTRY_VERIFY(!frame()->ActiveForm());
    frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame()));
    frame()->setFocus();
    QCOMPARE(QApplication::focusWidget(), frame());
    // The first press starts from the frame itself, the second from the buffer, which must keep
    // the focus when there is nowhere else to go.
    for (int press = 0; press < 2; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), frame()->rtfLog);
    }
}

void tst_frmMain::f6ToADocumentShowingAPictureFocusesItsWindow()
{
    QTemporaryDir files;
    const QString path = files.filePath(u"p.bmp"_s);
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(path, "BMP"));
    frmDocument* document = frame()->ActiveForm();
    // With a picture shown, the first F6 below must reach the document window itself and not its
    // text box, and the second, pressed in that window, must lead back to the buffer.
    QVERIFY(document->showPicture(path));
    frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame()));
    frame()->rtfLog->setFocus();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), document);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), frame()->rtfLog);
}

// Supplies main() with a QApplication and runs the test slots. The .moc include has to follow
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_frmMain)
#include "tst_frmMain.moc"
