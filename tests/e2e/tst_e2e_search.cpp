// The built editor's search dialog in a real window, with and without a window manager:
// Replace All leaves the view and the caret where the user was reading, in the middle of
// a long document whose every line it changes.
#include "tests/e2e/EditorCopy.h"
#include "tests/e2e/XSession.h"
#include "tests/support/FileBytes.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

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

// The frame's title shows the caption of the maximised document after its own.
QString documentInFrame(const QString& caption)
{
    return u"^Kelvora ver.* - \\[%1\\]$"_s.arg(QRegularExpression::escape(caption));
}

} // namespace

class tst_e2e_search : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void replaceAllKeepsTheViewAndTheCaret_data();
    void replaceAllKeepsTheViewAndTheCaret();

private:
    // A click near the top-left corner of the document's text, below the menu bar.
    static bool clickNearTheTop(XSession& session, const QString& frame);
};

void tst_e2e_search::initTestCase()
{
    const QStringList missing = XSession::missingTools();
    if (!missing.isEmpty())
        QSKIP(qPrintable(u"the real-window tests need %1 installed"_s.arg(missing.join(u", "))));
}

bool tst_e2e_search::clickNearTheTop(XSession& session, const QString& frame)
{
    return session
        .xdotool({u"mousemove"_s, u"--sync"_s, u"--window"_s, frame, u"40"_s, u"45"_s, u"click"_s,
                  u"1"_s})
        .has_value();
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
    if (underWindowManager && !XSession::missingTools({u"openbox"_s}).isEmpty())
        QSKIP("this case needs openbox installed");
    QTemporaryDir folder;
    const QString executable = copyEditorInto(folder.path());
    QVERIFY(!executable.isEmpty());
    const QString document = folder.filePath(u"lines.txt"_s);
    QVERIFY(FileBytes::write(document, matchingLines()));
    XSession session;
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    if (underWindowManager)
        QVERIFY2(session.startWindowManager(), qPrintable(session.lastError()));
    const QProcess* editor = session.run(executable, {document}, folder.path());
    const QString frame = session.waitForWindow(documentInFrame(document));
    QVERIFY2(!frame.isEmpty(), "the document did not open");

    // Far into the text, the user clicks a line near the top of the view and marks the
    // place: "<" before the caret.
    QVERIFY(session.xdotool({u"windowfocus"_s, u"--sync"_s, frame, u"key"_s, u"--repeat"_s,
                             u"600"_s, u"--delay"_s, u"0"_s, u"Next"_s}));
    QVERIFY(clickNearTheTop(session, frame));
    QVERIFY(session.type(u"<"_s, frame));

    // Every line matches: the last replacement stands at the very end of the text.
    QVERIFY(session.key({u"ctrl+f"_s}, frame));
    const QString dialog = session.waitForWindow(u"^痴漢$"_s);
    QVERIFY2(!dialog.isEmpty(), "the search dialog did not appear");
    QVERIFY(session.type(u"abc"_s, dialog));
    QVERIFY(session.key({u"Tab"_s}, dialog));
    QVERIFY(session.type(u"xyz"_s, dialog));
    QVERIFY(session.key({u"alt+a"_s, u"Escape"_s}, dialog));

    // The caret is still after the mark, and the same line is still at the top: "Q"
    // typed, then "T" typed after a click at the same place, both join the mark.
    QVERIFY(session.type(u"Q"_s, frame));
    QVERIFY(clickNearTheTop(session, frame));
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
        if (line.contains('<') || line.contains('Q') || line.contains('T'))
            marked.append(line);
    }
    QCOMPARE(marked.size(), 1);
    QVERIFY2(marked.first().contains("<Q") && marked.first().contains('T'),
             marked.first().constData());
    const qsizetype markedLine = lines.indexOf(marked.first());
    QVERIFY2(markedLine > 1'000 && markedLine < lineCount - 1'000,
             qPrintable(QString::number(markedLine)));

    QVERIFY(session.key({u"alt+f"_s}, frame));
    QVERIFY(session.key({u"q"_s}));
    QVERIFY(XSession::waitForExit(*editor));
}

QTEST_GUILESS_MAIN(tst_e2e_search)
#include "tst_e2e_search.moc"
