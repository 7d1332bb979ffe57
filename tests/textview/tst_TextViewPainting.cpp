#include "tests/support/TextViewSteps.h"
#include "textview/TextView.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Something done to a view.
using Action = std::function<void(TextView&)>;

// Forty short lines, then one that wraps into several rows, then forty more.
QString mixedLines()
{
    QStringList lines;
    for (int line = 0; line < 40; ++line)
        lines.append(u"line %1 日本語"_s.arg(line));
    lines.append(u"wrapping words "_s.repeated(20));
    for (int line = 41; line < 80; ++line)
        lines.append(u"line %1"_s.arg(line));
    return lines.join(u"\r\n"_s);
}

// A view that has the focus and a caret that does not blink, so that two paints of the same
// state draw the same pixels.
void prepareFocused(TextView& view, const QString& text, qsizetype caret)
{
    QApplication::setCursorFlashTime(0);
    prepare(view, text, caret);
    view.activateWindow();
    view.setFocus();
    QTRY_VERIFY(view.hasFocus());
}

// What the screen shows of the view, once the paints it asked for are done.
QImage shown(TextView& view)
{
    QCoreApplication::processEvents();
    return view.screen()->grabWindow(view.winId()).toImage();
}

// The regions of the paints of the viewport.
class PaintedRegions : public QObject {
public:
    explicit PaintedRegions(QWidget* viewport) { viewport->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

int lineTop(TextView& view, qsizetype line)
{
    return view.cursorRect(view.buffer().lineStart(line)).top();
}

} // namespace

Q_DECLARE_METATYPE(Action)

class tst_TextViewPainting : public QObject {
    Q_OBJECT
private slots:
    void whatIsRepaintedIsWhatAWholePaintShows_data();
    void whatIsRepaintedIsWhatAWholePaintShows();
    void aKeyRepaintsOnlyTheRowsItChanges();
    void pageKeysMoveAsManyRowsAsDownDoes();
};

void tst_TextViewPainting::whatIsRepaintedIsWhatAWholePaintShows_data()
{
    QTest::addColumn<Action>("act");
    // Each key painted before the next.
    const auto keys = [](const QString& sequence) {
        return Action([sequence](TextView& view) {
            const QKeySequence pressed(sequence);
            for (int i = 0; i < pressed.count(); ++i) {
                press(view, QKeySequence(pressed[i]));
                shown(view);
            }
        });
    };
    const auto typed = [](const QString& text) {
        return Action([text](TextView& view) { QTest::keyClicks(&view, text); });
    };
    QTest::newRow("a character") << typed(u"x"_s);
    QTest::newRow("a Japanese word from an input method") << Action([](TextView& view) {
        QInputMethodEvent commit;
        commit.setCommitString(u"漢字"_s);
        QCoreApplication::sendEvent(&view, &commit);
    });
    QTest::newRow("composing, then the caret moving") << Action([](TextView& view) {
        QInputMethodEvent composing(u"かな"_s, {});
        QCoreApplication::sendEvent(&view, &composing);
        shown(view);
        press(view, QKeySequence(u"Down"_s));
    });
    QTest::newRow("enough to wrap the line") << typed(u"many more words "_s.repeated(6));
    QTest::newRow("Enter") << keys(u"Return"_s);
    QTest::newRow("Backspace at a line start") << keys(u"Home, Backspace"_s);
    QTest::newRow("Delete at a line end") << keys(u"End, Del"_s);
    QTest::newRow("caret keys") << keys(u"Right, Down, Down, Left, Up"_s);
    QTest::newRow("a selection, then typing over it") << Action([](TextView& view) {
        press(view, QKeySequence(u"Shift+Down, Shift+Right"_s));
        shown(view);
        QTest::keyClicks(&view, u"y"_s);
    });
    QTest::newRow("an edit above the caret") << Action([](TextView& view) {
        const qsizetype at = view.buffer().lineStart(2);
        view.replace(at, at + 4, u"LINE"_s);
    });
    QTest::newRow("a line taken out above the caret") << Action([](TextView& view) {
        view.replace(view.buffer().lineStart(1), view.buffer().lineStart(2), QString());
    });
    QTest::newRow("undo and redo") << Action([](TextView& view) {
        QTest::keyClicks(&view, u"abc"_s);
        for (const auto step : {&TextView::undo, &TextView::redo, &TextView::undo}) {
            shown(view);
            (view.*step)();
        }
    });
    QTest::newRow("typing in the wrapped line") << Action([](TextView& view) {
        const qsizetype middle = view.buffer().lineStart(40) + 100;
        view.setSelection(middle, middle);
        QTest::keyClicks(&view, u"zz"_s);
    });
    QTest::newRow("Page Down and Up") << keys(u"PgDown, PgDown, PgUp"_s);
}

// After any step the screen shows exactly what painting the whole view again would: the
// parts left unpainted hold no old caret, row or line.
void tst_TextViewPainting::whatIsRepaintedIsWhatAWholePaintShows()
{
    QFETCH(Action, act);
    TextView view;
    prepareFocused(view, mixedLines(), view.buffer().size());
    view.setSelection(view.buffer().lineStart(5) + 3, view.buffer().lineStart(5) + 3);
    shown(view);
    act(view);
    const QImage afterTheStep = shown(view);
    view.viewport()->repaint();
    QCOMPARE(afterTheStep, shown(view));
}

// A key that leaves its line one row repaints that row alone; Enter repaints from its line
// down, since the rows below move.
void tst_TextViewPainting::aKeyRepaintsOnlyTheRowsItChanges()
{
    TextView view;
    prepareFocused(view, mixedLines(), 0);
    const qsizetype third = view.buffer().lineStart(3);
    view.setSelection(third + 2, third + 2);
    shown(view);
    const int rowTop = lineTop(view, 3);
    const int rowBottom = lineTop(view, 4);

    PaintedRegions regions(view.viewport());
    QTest::keyClicks(&view, u"x"_s);
    shown(view);
    QVERIFY(!regions.painted.isEmpty());
    QVERIFY2(QRect(0, rowTop - 1, view.viewport()->width(), rowBottom - rowTop + 2)
                 .contains(regions.painted.boundingRect()),
             "more than the row was painted");

    regions.painted = QRegion();
    press(view, QKeySequence(u"Return"_s));
    shown(view);
    const QRect below(0, rowTop, view.viewport()->width(), view.viewport()->height() - rowTop);
    QVERIFY(regions.painted.contains(below));
}

// Page Down moves the caret as many rows as Down does a page's worth of times, over short
// lines and wrapped ones, and scrolls with it: the caret keeps its place on the screen. As
// many Page Up come back to the very place.
void tst_TextViewPainting::pageKeysMoveAsManyRowsAsDownDoes()
{
    QStringList lines;
    for (int line = 0; line < 300; ++line)
        lines.append(line % 20 == 7 ? u"wrapping words "_s.repeated(12) : u"line %1"_s.arg(line));
    const QString text = lines.join(u"\r\n"_s);
    TextView paged;
    prepareFocused(paged, text, 0);
    TextView walked;
    prepare(walked, text, 0);
    const qsizetype start = paged.buffer().lineStart(30) + 4;
    paged.setSelection(start, start);
    walked.setSelection(start, start);
    shown(paged);
    const int caretTop = paged.cursorRect(start).top();
    const int pageRows = paged.viewport()->height() / QFontMetrics(paged.font()).lineSpacing();
    for (int page = 0; page < 3; ++page) {
        press(paged, QKeySequence(u"PgDown"_s));
        shown(paged);
        for (int row = 0; row < pageRows; ++row) {
            press(walked, QKeySequence(u"Down"_s));
            shown(walked);
        }
        QCOMPARE(paged.caret(), walked.caret());
        QCOMPARE(paged.cursorRect(paged.caret()).top(), caretTop);
    }
    for (int page = 0; page < 3; ++page)
        press(paged, QKeySequence(u"PgUp"_s));
    shown(paged);
    QCOMPARE(paged.caret(), start);
    QCOMPARE(paged.cursorRect(start).top(), caretTop);
}

QTEST_MAIN(tst_TextViewPainting)
#include "tst_TextViewPainting.moc"
