// The built editor's search dialog in a real window, with and without a window manager:
// every caption shows whole, at scale 1 and 2; Replace All leaves the view and the caret
// where the user was reading, in the middle of a long document whose every line it
// changes.
#include "tests/e2e/EditorSession.h"
#include "tests/e2e/WindowImage.h"
#include "tests/e2e/XSelection.h"
#include "tests/e2e/XSession.h"
#include "tests/support/FileBytes.h"

#include <QTest>
#include <iterator>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int lineCount = 20'000;

QByteArray matchingLines()
{
    QByteArray text;
    for (int line = 0; line < lineCount; ++line)
        text += "abc line " + QByteArray::number(line) + "\r\n";
    return text;
}

// A caption of the dialog as it reads on the screen, and where it may stand: its control's
// place, and the room to its right and below where the control may grow, up to the next
// control or the dialog's edge (in twips, as the dialog's places are given).
struct Caption {
    const char* name;
    QString text;
    QRect room;
};

const Caption captions[] = {
    {"lblRep(0)", u"検索"_s, QRect(QPoint(120, 120), QPoint(599, 599))},
    {"lblRep(1)", u"置換"_s, QRect(QPoint(120, 600), QPoint(599, 1079))},
    {"lblRep(2)", u"包含関係があるときにも機械的に痴漢"_s,
     QRect(QPoint(960, 1080), QPoint(5279, 1949))},
    {"cmdRepAll", u"一括痴漢(A)"_s, QRect(QPoint(5280, 120), QPoint(6614, 599))},
    {"cmdSearch", u"検索(F)"_s, QRect(QPoint(5280, 600), QPoint(6614, 1079))},
    {"cmdRep", u"置換(R)"_s, QRect(QPoint(5280, 1080), QPoint(6614, 1559))},
    {"cmdCancel", u"キャンセル"_s, QRect(QPoint(5280, 1560), QPoint(6614, 1949))},
};
// Where the find box shows its text, clear of its frame and its arrow.
const QRect findText(QPoint(660, 150), QPoint(4800, 389));
constexpr int dialogWidth = 6615;

// The bounding box of the text in a part of the window: its dark pixels, lighter ones
// being the controls' frames, faces and the text's own smoothed edges.
QRect inkIn(const QImage& image, const QRect& part)
{
    QRect ink;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 96)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// A rectangle in twips as pixels of the window's image, whose width is the dialog's.
QRect inPixels(const QRect& twips, const QImage& image)
{
    const double scale = double(image.width()) / dialogWidth;
    return QRect(QPoint(int(twips.left() * scale), int(twips.top() * scale)),
                 QPoint(int(twips.right() * scale), int(twips.bottom() * scale)));
}

} // namespace

class tst_e2e_search : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void captionsShowWhole_data();
    void captionsShowWhole();
    void replaceAllKeepsTheViewAndTheCaret_data();
    void replaceAllKeepsTheViewAndTheCaret();

private:
    // A click on the second line of the document's view, a little way into it.
    static bool clickOnTheSecondLine(XSession& session, const QString& frame);
};

void tst_e2e_search::initTestCase()
{
    XSession::requireTools({XSelection::readerProgram});
}

bool tst_e2e_search::clickOnTheSecondLine(XSession& session, const QString& frame)
{
    return session
        .xdotool({u"windowfocus"_s, u"--sync"_s, frame, u"mousemove"_s, u"--window"_s, frame,
                  u"40"_s, u"45"_s, u"click"_s, u"1"_s})
        .has_value();
}

void tst_e2e_search::captionsShowWhole_data()
{
    QTest::addColumn<QByteArray>("scale");
    QTest::addColumn<bool>("underWindowManager");
    for (const QByteArray& scale : {"1"_ba, "2"_ba}) {
        QTest::addRow("scale %s, openbox", scale.constData()) << scale << true;
        QTest::addRow("scale %s, no window manager", scale.constData()) << scale << false;
    }
}

// Each caption is measured against the same text pasted into the find box, which has room
// for it: the same font draws both, so a caption cut short is narrower or lower.
void tst_e2e_search::captionsShowWhole()
{
    QFETCH(QByteArray, scale);
    QFETCH(bool, underWindowManager);
    if (underWindowManager && !XSession::requireTools({u"openbox"_s}))
        return;
    EditorSession session;
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    if (underWindowManager)
        QVERIFY2(session.startWindowManager(), qPrintable(session.lastError()));
    qputenv("QT_SCALE_FACTOR", scale);
    const QString frame = session.startEditor();
    qunsetenv("QT_SCALE_FACTOR");
    QVERIFY2(!frame.isEmpty(), qPrintable(session.lastError()));
    QVERIFY(session.key({u"ctrl+f"_s}, frame));
    const QString dialog = session.waitForWindow(u"^痴漢$"_s);
    QVERIFY2(!dialog.isEmpty(), "the search dialog did not appear");

    std::optional<QImage> shown;
    QVERIFY(XSession::waitFor([&] {
        shown = windowImage(session, dialog);
        return shown && !inkIn(*shown, inPixels(captions[0].room, *shown)).isEmpty();
    }));
    for (int index = 0; index < int(std::size(captions)); ++index) {
        const Caption& caption = captions[index];
        // The find box takes the text, pasted whole, and gives the keyboard on to the next
        // box, so that neither a caret nor a selection stands beside the text. The next box
        // then takes a number, selected as the primary selection: once that reads so, the
        // find box has lost the keyboard. Back in the find box, its text is selected whole.
        QVERIFY(XSelection::offer(session, u"clipboard"_s, caption.text));
        QVERIFY(session.key({u"ctrl+v"_s, u"End"_s, u"Tab"_s}, dialog));
        const QString mark = QString::number(index);
        QVERIFY(session.type(mark, dialog));
        QVERIFY(session.key({u"ctrl+a"_s}, dialog));
        QVERIFY(XSelection::waitFor(session, u"primary"_s, mark));
        QRect inFindBox;
        QVERIFY(XSession::waitFor([&] {
            const std::optional<QImage> now = windowImage(session, dialog);
            inFindBox = now ? inkIn(*now, inPixels(findText, *now)) : QRect();
            return !inFindBox.isEmpty();
        }));
        const QRect captionInk = inkIn(*shown, inPixels(caption.room, *shown));
        const QString told =
            u"%1: %2 x %3 shown, %4 x %5 in the find box"_s.arg(QLatin1String(caption.name))
                .arg(captionInk.width())
                .arg(captionInk.height())
                .arg(inFindBox.width())
                .arg(inFindBox.height());
        QVERIFY2(qAbs(captionInk.width() - inFindBox.width()) <= 1, qPrintable(told));
        // A button's access key is underlined below the text.
        QVERIFY2(captionInk.height() >= inFindBox.height() - 1, qPrintable(told));
        QVERIFY(session.key({u"shift+Tab"_s}, dialog));
    }

    QVERIFY(session.key({u"Escape"_s}, dialog));
    QVERIFY2(session.quitFromMenu(frame), qPrintable(session.lastError()));
}

void tst_e2e_search::replaceAllKeepsTheViewAndTheCaret_data()
{
    QTest::addColumn<bool>("underWindowManager");
    QTest::newRow("openbox") << true;
    QTest::newRow("no window manager") << false;
}

void tst_e2e_search::replaceAllKeepsTheViewAndTheCaret()
{
    QFETCH(bool, underWindowManager);
    if (underWindowManager && !XSession::requireTools({u"openbox"_s}))
        return;
    EditorSession session;
    const QString document = session.filePath(u"lines.txt"_s);
    QVERIFY(FileBytes::write(document, matchingLines()));
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    if (underWindowManager)
        QVERIFY2(session.startWindowManager(), qPrintable(session.lastError()));
    QVERIFY2(!session.startEditor({document}).isEmpty(), qPrintable(session.lastError()));
    const QString frame = session.waitForWindow(EditorSession::documentInFrame(document));
    QVERIFY2(!frame.isEmpty(), "the document did not open");

    // Far into the text, where Page Down leaves the caret on the top line, the user marks
    // the end of the line below it: "M" before the caret. Capitals stand in no line, and
    // xdotool types them with keys of its keyboard.
    QVERIFY(session.xdotool({u"windowfocus"_s, u"--sync"_s, frame, u"key"_s, u"--repeat"_s,
                             u"200"_s, u"--delay"_s, u"0"_s, u"Next"_s}));
    QVERIFY(session.key({u"Down"_s, u"End"_s}, frame));
    QVERIFY(session.type(u"M"_s, frame));

    // Every line matches: the last replacement stands at the very end of the text.
    QVERIFY(session.key({u"ctrl+f"_s}, frame));
    const QString dialog = session.waitForWindow(u"^痴漢$"_s);
    QVERIFY2(!dialog.isEmpty(), "the search dialog did not appear");
    QVERIFY(session.type(u"abc"_s, dialog));
    QVERIFY(session.key({u"Tab"_s}, dialog));
    QVERIFY(session.type(u"xyz"_s, dialog));
    QVERIFY(session.key({u"alt+a"_s, u"Escape"_s}, dialog));

    // The caret is still after the mark, and the same line is still the second of the
    // view: "Q" typed, then "T" typed after a click on that line, both join the mark.
    QVERIFY(session.type(u"Q"_s, frame));
    QVERIFY(clickOnTheSecondLine(session, frame));
    QVERIFY(session.type(u"T"_s, frame));
    QVERIFY(session.key({u"ctrl+s"_s}, frame));
    QByteArray saved;
    XSession::waitFor([&] {
        saved = FileBytes::read(document);
        return saved.contains('T');
    });
    const QList<QByteArray> lines = saved.split('\n');
    QCOMPARE(lines.size(), lineCount + 1);
    QList<QByteArray> marked;
    for (const QByteArray& line : lines) {
        QVERIFY2(line.isEmpty() || line.startsWith("xyz"), line.constData());
        if (line.contains('M') || line.contains('Q') || line.contains('T'))
            marked.append(line);
    }
    QCOMPARE(marked.size(), 1);
    // The click falls into the line, before the mark at its end.
    const qsizetype clicked = marked.first().indexOf('T');
    QVERIFY2(clicked >= 0 && clicked < marked.first().indexOf("MQ"), marked.first().constData());
    const qsizetype markedLine = lines.indexOf(marked.first());
    QVERIFY2(markedLine > 1'000 && markedLine < lineCount - 1'000,
             qPrintable(QString::number(markedLine)));

    QVERIFY2(session.quitFromMenu(frame), qPrintable(session.lastError()));
}

QTEST_GUILESS_MAIN(tst_e2e_search)
#include "tst_e2e_search.moc"
