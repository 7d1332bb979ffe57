// The built editor in a real window, as a screen reader sees it over AT-SPI: the document is
// an editable text whose characters, caret and lines the reader reads, and whose edits and
// caret moves it hears of.
#include "tests/e2e/EditorCopy.h"
#include "tests/e2e/ScreenReader.h"
#include "tests/e2e/XSelection.h"
#include "tests/e2e/XSession.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString mainWindowName = u"^Kelvora ver"_s;

const QString textInserted = u"object:text-changed:insert"_s;
const QString caretMoved = u"object:text-caret-moved"_s;

} // namespace

class tst_e2e_accessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aScreenReaderReadsTheDocumentAndHearsItsEdits();
    void aUtf8FileComesBackAsUtf8WithItsLineFeeds();
};

void tst_e2e_accessibility::initTestCase()
{
    const QStringList missing = XSession::missingTools(ScreenReading::neededTools() +
                                                       QStringList{XSelection::readerProgram});
    if (!missing.isEmpty())
        QSKIP(qPrintable(u"the accessibility test needs %1 installed"_s.arg(missing.join(u", "))));
}

void tst_e2e_accessibility::aScreenReaderReadsTheDocumentAndHearsItsEdits()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString executable = copyEditorInto(folder.path());
    QVERIFY(!executable.isEmpty());

    QProcess bus; // outlives the session's programs
    const auto stopBus = qScopeGuard([&bus] { XSession::stop(bus); });
    XSession session;
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    QVERIFY2(ScreenReading::startAccessibleSessionBus(bus, folder.path()),
             "the session bus did not answer");
    session.run(executable, {}, folder.path());
    const QString mainWindow = session.waitForWindow(mainWindowName);
    QVERIFY2(!mainWindow.isEmpty(), "the main window did not appear");

    // The document of a fresh start holds the keyboard. Offsets count a line break as the
    // two characters CR LF, as the view's positions do.
    QVERIFY(session.type(u"one"_s, mainWindow));
    QVERIFY(session.key({u"Return"_s}));
    QVERIFY(session.type(u"two words"_s));
    const QString typed = u"one\r\ntwo words"_s;

    ScreenReader reader(session.display(), u"kelvora"_s);
    const std::optional<QJsonObject> document =
        reader.readUntil([&](const QJsonObject& told) { return told[u"text"_s] == typed; });
    QVERIFY2(document && document->value(u"found"_s).toBool() &&
                 document->value(u"text"_s) == typed,
             ScreenReader::shown(document).constData());
    QCOMPARE(document->value(u"role"_s).toString(), u"text"_s);
    QVERIFY(document->value(u"editable"_s).toBool());
    QVERIFY(document->value(u"multiLine"_s).toBool());
    QCOMPARE(document->value(u"characterCount"_s).toInt(), typed.size());
    QCOMPARE(document->value(u"caret"_s).toInt(), typed.size());
    QCOMPARE(document->value(u"lineAtCaret"_s).toArray(), QJsonArray({u"two words"_s, 5, 14}));

    // A typed key is heard as its insertion, with the new text there to read, and then as
    // the caret's move behind it.
    QVERIFY(reader.listen());
    QVERIFY(session.type(u"!"_s));
    const std::optional<qsizetype> insertion = reader.waitForEvent(textInserted, 14);
    QVERIFY2(insertion, "no insertion was heard");
    const QJsonObject inserted = reader.heard().at(*insertion);
    QCOMPARE(inserted.value(u"detail2"_s).toInt(), 1);
    QCOMPARE(inserted.value(u"data"_s).toString(), u"!"_s);
    QCOMPARE(inserted.value(u"text"_s).toString(), typed + u"!"_s);
    const std::optional<qsizetype> move = reader.waitForEvent(caretMoved, 15);
    QVERIFY2(move, "the caret's move behind the typed key was not heard");
    QVERIFY(*insertion < *move);
    QCOMPARE(reader.heard().at(*move).value(u"caret"_s).toInt(), 15);

    // A move without an edit is heard too, and the line read is the caret's new one.
    QVERIFY(session.key({u"ctrl+Home"_s}));
    const std::optional<qsizetype> home = reader.waitForEvent(caretMoved, 0);
    QVERIFY2(home, "the caret's move to the start was not heard");
    QCOMPARE(reader.heard().at(*home).value(u"lineAtCaret"_s).toArray(),
             QJsonArray({u"one"_s, 0, 3}));
}

// A file of a Linux desktop, UTF-8 with LF, opened from the command line: the reader reads
// its Japanese text, and a Japanese character pasted in and saved leaves it UTF-8 with LF.
void tst_e2e_accessibility::aUtf8FileComesBackAsUtf8WithItsLineFeeds()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString executable = copyEditorInto(folder.path());
    QVERIFY(!executable.isEmpty());
    const QString path = QDir(folder.path()).filePath(u"日本語.txt"_s);
    const QString original = u"日本語のテキスト\n二行目\n"_s;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(original.toUtf8());
    file.close();

    QProcess bus; // outlives the session's programs
    const auto stopBus = qScopeGuard([&bus] { XSession::stop(bus); });
    XSession session;
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    QVERIFY2(ScreenReading::startAccessibleSessionBus(bus, folder.path()),
             "the session bus did not answer");
    session.run(executable, {path}, folder.path());
    QVERIFY2(!session.waitForWindow(mainWindowName).isEmpty(), "the main window did not appear");

    ScreenReader reader(session.display(), u"kelvora"_s);
    const QString shownText = u"日本語のテキスト\r\n二行目\r\n"_s;
    const std::optional<QJsonObject> document =
        reader.readUntil([&](const QJsonObject& told) { return told[u"text"_s] == shownText; });
    QVERIFY2(document && document->value(u"text"_s) == shownText,
             ScreenReader::shown(document).constData());

    // Pasted, not typed: xdotool may lose a character that no key of its keyboard carries
    // before the editor has read the keyboard's new map.
    QVERIFY(session.key({u"ctrl+Home"_s}));
    QVERIFY(XSelection::offer(session, u"clipboard"_s, u"あ"_s));
    QVERIFY(session.key({u"ctrl+v"_s}));
    const std::optional<QJsonObject> entered = reader.readUntil([](const QJsonObject& told) {
        return told[u"text"_s].toString().startsWith(u"あ日本語"_s);
    });
    QVERIFY2(entered && entered->value(u"text"_s).toString().startsWith(u"あ日本語"_s),
             ScreenReader::shown(entered).constData());
    QVERIFY(session.key({u"ctrl+s"_s}));
    QVERIFY2(XSession::waitForFileContent(path, (u"あ"_s + original).toUtf8()),
             "the saved file is not the UTF-8 text with its line feeds");
}

QTEST_GUILESS_MAIN(tst_e2e_accessibility)
#include "tst_e2e_accessibility.moc"
