// The built editor in a real window: its first start and its quitting from the keyboard,
// seen through the settings file beside its executable.
#include "tests/e2e/EditorSession.h"
#include "tests/e2e/XSession.h"
#include "tests/support/FileBytes.h"

#include <QRegularExpression>
#include <QTest>
#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives one run of the editor from launch to Quit and judges it by the bytes of the settings file
// beside the executable. Once the window is up, the file must hold the header line alone. After
// quitting it must hold that line, a section line and five settings in a fixed order. crlfLines
// cuts the bytes into lines and keyAndNumber takes each setting apart, both giving an empty result
// for a wrong form, which the test then turns into a failure.
const QByteArray headerLine = ";Kelvora initFile (beta)"_ba;
const QByteArray header = headerLine + "\r\n"_ba;
const QString mainWindowName = u"^Kelvora ver\\.2\\.1\\.1"_s;

// The lines of the bytes when every one of them ends with CR LF, nothing otherwise.
std::optional<QList<QByteArray>> crlfLines(QByteArray bytes)
{
    const qsizetype lineEnds = bytes.count("\r\n");
    // Each CR LF holds one CR and one LF, so equal counts rule out a stray one: "a\r\nb\n" has one
    // pair but two LFs and is refused. Empty input fails the first condition.
    if (!bytes.endsWith("\r\n") || bytes.count('\n') != lineEnds || bytes.count('\r') != lineEnds)
        return std::nullopt;
    bytes.replace("\r\n", "\n");
    // Without the last LF gone, split would add an empty line at the end: "a\r\nb\r\n" becomes
    // "a\nb", two lines.
    bytes.chop(1);
    return bytes.split('\n');
}

// The key and whole-number value of a settings line, or an empty key when the line is
// not of that form.
std::pair<QByteArray, int> keyAndNumber(const QByteArray& line)
{
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(u"([A-Za-z]+)=(-?[0-9]+)"_s));
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(line));
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toLatin1(), match.captured(2).toInt()};
}

} // namespace

class tst_e2e_startup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void firstStartWritesHeaderAndQuitWritesWindowSettings();
};

void tst_e2e_startup::initTestCase()
{
    XSession::requireTools();
}

void tst_e2e_startup::firstStartWritesHeaderAndQuitWritesWindowSettings()
{
    EditorSession session;
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    const QString settings = session.executable() + u".ini"_s;
    const QString mainWindow = session.startEditor();
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(session.lastError()));
    QVERIFY2(!session.waitForWindow(mainWindowName).isEmpty(),
             "the main window's caption does not name the version");
    const QProcess* editor = session.editor();
    QVERIFY2(XSession::waitForFileContent(settings, header),
             FileBytes::read(settings).toPercentEncoding().constData());

    QVERIFY2(session.quitFromMenu(mainWindow), qPrintable(session.lastError()));
    QCOMPARE(editor->exitStatus(), QProcess::NormalExit);

    const QByteArray written = FileBytes::read(settings);
    const std::optional<QList<QByteArray>> lines = crlfLines(written);
    QVERIFY2(lines, written.toPercentEncoding().constData());

    const QList<QByteArray> keys = {"WindowLeft"_ba, "WindowTop"_ba, "WindowWidth"_ba,
                                    "WindowHeight"_ba, "BuffHeight"_ba};
    // Checked before any at(), whose index must be in range: 2 + 5 keys make 7 lines.
    QCOMPARE(lines->size(), 2 + keys.size());
    QCOMPARE(lines->at(0), headerLine);
    QCOMPARE(lines->at(1), "[General]"_ba);
    QHash<QByteArray, int> values;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const auto [key, value] = keyAndNumber(lines->at(2 + i));
        QCOMPARE(key, keys.at(i));
        values.insert(key, value);
    }
    QCOMPARE(values.value("WindowLeft"_ba), 0);
    QCOMPARE(values.value("WindowTop"_ba), 0);
    QVERIFY(values.value("WindowWidth"_ba) > 0);
    QVERIFY(values.value("WindowHeight"_ba) > 0);
    QCOMPARE(values.value("BuffHeight"_ba), 1500);
}

QTEST_GUILESS_MAIN(tst_e2e_startup)
#include "tst_e2e_startup.moc"
