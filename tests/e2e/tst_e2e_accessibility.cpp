// The built editor in a real window, as a screen reader sees it over AT-SPI: the document is
// an editable text whose characters, caret and lines the reader reads, and whose edits and
// caret moves it hears of.
#include "tests/e2e/EditorSession.h"
#include "tests/e2e/ScreenReader.h"
#include "tests/e2e/XSession.h"
#include "tests/support/FileBytes.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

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
    XSession::requireTools(ScreenReading::neededTools());
}

void tst_e2e_accessibility::aScreenReaderReadsTheDocumentAndHearsItsEdits()
{
    EditorSession session;
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    QVERIFY2(ScreenReading::startAccessibleSessionBus(session), "the session bus did not answer");
    const QString mainWindow = session.startEditor();
    QVERIFY2(!mainWindow.isEmpty(), qPrintable(session.lastError()));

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
// its Japanese text, and a Japanese character typed and saved leaves it UTF-8 with LF.
void tst_e2e_accessibility::aUtf8FileComesBackAsUtf8WithItsLineFeeds()
{
    EditorSession session;
    QVERIFY2(session.start(), qPrintable(session.lastError()));
    const QString path = session.filePath(u"日本語.txt"_s);
    const QString original = u"日本語のテキスト\n二行目\n"_s;
    QVERIFY(FileBytes::write(path, original.toUtf8()));
    QVERIFY2(ScreenReading::startAccessibleSessionBus(session), "the session bus did not answer");
    QVERIFY2(!session.startEditor({path}).isEmpty(), qPrintable(session.lastError()));

    ScreenReader reader(session.display(), u"kelvora"_s);
    const QString shownText = u"日本語のテキスト\r\n二行目\r\n"_s;
    const std::optional<QJsonObject> document =
        reader.readUntil([&](const QJsonObject& told) { return told[u"text"_s] == shownText; });
    QVERIFY2(document && document->value(u"text"_s) == shownText,
             ScreenReader::shown(document).constData());

    QVERIFY(session.key({u"ctrl+Home"_s}));
    QVERIFY(session.type(u"あ"_s));
    const QString typedText = u"あ"_s + shownText;
    const std::optional<QJsonObject> typed =
        reader.readUntil([&](const QJsonObject& told) { return told[u"text"_s] == typedText; });
    QVERIFY2(typed && typed->value(u"text"_s) == typedText, ScreenReader::shown(typed).constData());
    QVERIFY(session.key({u"ctrl+s"_s}));
    QVERIFY2(
        XSession::waitForFileContent(path, (u"あ"_s + original).toUtf8()),
        qPrintable(u"the file holds "_s + QString::fromLatin1(FileBytes::read(path).toHex(' '))));
}

QTEST_GUILESS_MAIN(tst_e2e_accessibility)
#include "tst_e2e_accessibility.moc"
