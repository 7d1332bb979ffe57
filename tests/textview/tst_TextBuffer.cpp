#include "tests/support/BufferHistory.h"
#include "textview/ReplacedMarks.h"
#include "textview/TextBuffer.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

using Kind = TextBuffer::EditKind;

// The line starts of text, found the slow and obvious way.
QList<qsizetype> naiveLineStarts(const QString& text)
{
    QList<qsizetype> starts{0};
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) == u'\r' && text.at(i + 1) == u'\n')
            starts.append(i + 2);
    }
    return starts;
}

QList<qsizetype> lineStarts(const TextBuffer& buffer)
{
    QList<qsizetype> starts;
    for (qsizetype line = 0; line < buffer.lineCount(); ++line)
        starts.append(buffer.lineStart(line));
    return starts;
}

// The buffer's own check of its blocks, its line index and its marks; what is wrong is told.
bool holdsInvariants(const TextBuffer& buffer)
{
    const QString failure = buffer.invariantFailure();
    if (!failure.isEmpty())
        qWarning("%s", qPrintable(failure));
    return failure.isEmpty();
}

// Every query of the index agrees with the text, at every position, and the buffer holds
// its invariants.
bool indexAgrees(const TextBuffer& buffer, const QString& text)
{
    const QList<qsizetype> starts = naiveLineStarts(text);
    if (!holdsInvariants(buffer) || buffer.text() != text || lineStarts(buffer) != starts)
        return false;
    for (qsizetype position = 0; position <= text.size(); ++position) {
        const auto line = qsizetype(std::upper_bound(starts.begin(), starts.end(), position) -
                                    starts.begin() - 1);
        if (buffer.lineOf(position) != line)
            return false;
    }
    return true;
}

QString randomText(QRandomGenerator& random, int maximumLength)
{
    // Lone CRs and LFs as well, so that pairs form and break at the edges of edits.
    static const QString alphabet = u"ab\r\n\r\n日"_s;
    QString text;
    for (int i = random.bounded(maximumLength + 1); i > 0; --i)
        text += alphabet.at(random.bounded(int(alphabet.size())));
    return text;
}

TextBuffer loaded(const QString& text, qsizetype blockSize = TextBlocks::defaultBlockSize)
{
    TextBuffer buffer(blockSize);
    buffer.load(text);
    return buffer;
}

bool charactersAgree(const TextBuffer& buffer, const QString& text)
{
    for (qsizetype position = 0; position < text.size(); ++position) {
        if (buffer.at(position) != text.at(position))
            return false;
    }
    return buffer.size() == text.size();
}

// A planned block size so small that short texts span many blocks.
constexpr qsizetype tinyBlocks = 4;

// The marks after replacing [from, to) with added characters, worked out the obvious way:
// those of the removed characters go, those after them move.
TextMarks naiveMarksAfter(const TextMarks& marks, qsizetype from, qsizetype to, qsizetype added)
{
    TextMarks after;
    for (const TextMark& mark : marks) {
        if (mark.position < from)
            after.push_back(mark);
        else if (mark.position >= to)
            after.push_back({mark.position - (to - from) + added, mark.value});
    }
    return after;
}

// Something done to a buffer that may need memory.
using BufferOperation = void (*)(TextBuffer&);

// The text of the memory tests: forty lines in blocks of sixteen characters with marks on
// some breaks, the lines [1, 9) deleted and then some of what was left, the second deletion
// undone: the history has a step to undo and one to redo, each of many characters.
TextBuffer editedInSmallBlocks()
{
    QString text;
    TextMarks marks;
    for (int line = 0; line < 40; ++line) {
        text += u"line %1\r\n"_s.arg(line, 2, 10, QChar(u'0'));
        if (line % 3 == 0)
            marks.push_back({text.size() - 2, quint32(1 + line % 7)});
    }
    TextBuffer buffer(16);
    buffer.load(text, marks, 3);
    buffer.replace(9, 81, QString());
    buffer.replace(20, 120, QString());
    buffer.undo();
    return buffer;
}

} // namespace

Q_DECLARE_METATYPE(BufferOperation)

class tst_TextBuffer : public QObject {
    Q_OBJECT
private slots:
    void loadIndexesLines_data();
    void loadIndexesLines();
    void replaceKeepsTheIndex_data();
    void replaceKeepsTheIndex();
    void replaceAtBlockBordersKeepsTheIndex_data();
    void replaceAtBlockBordersKeepsTheIndex();
    void randomEditsKeepTheIndexAndUndoAll_data();
    void randomEditsKeepTheIndexAndUndoAll();
    void blocksStayNearTheirPlannedSize();
    void growingPastTheGapKeepsTheText();
    void aLongLineSpansManyBlocks_data();
    void aLongLineSpansManyBlocks();
    void sharedTextSurvivesLaterEdits();
    void loadedTextIsSharedAndNeverWrittenThrough();
    void caretNeverSplitsALineBreak_data();
    void caretNeverSplitsALineBreak();
    void undoSteps_data();
    void undoSteps();
    void redoIsDroppedByANewEdit();
    void loadStartsAFreshHistory();
    void marksFollowReplacementsOfOccurrences_data();
    void marksFollowReplacementsOfOccurrences();
    void marksFollowEdits_data();
    void marksFollowEdits();
    void randomEditsMoveMarksAndUndoBringsThemBack();
    void deletionsGroupedInOneStepBringTheirMarksBack_data();
    void deletionsGroupedInOneStepBringTheirMarksBack();
    void aReplacementWithMarksAndAttributeIsOneUndoStep();
    void replacementsWithMarksUndoToTheOldMarks_data();
    void replacementsWithMarksUndoToTheOldMarks();
    void whatCannotGetItsMemoryChangesNothing_data();
    void whatCannotGetItsMemoryChangesNothing();
    void midWithLfTurnsEachWholePairIntoLf();
    void midWithLfWritesALongRangeOnTheThreads();
};

void tst_TextBuffer::loadIndexesLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qsizetype>>("starts");
    QTest::newRow("empty") << QString() << QList<qsizetype>{0};
    QTest::newRow("one line") << u"abc"_s << QList<qsizetype>{0};
    QTest::newRow("two lines") << u"ab\r\ncd"_s << QList<qsizetype>{0, 4};
    QTest::newRow("only a break") << u"\r\n"_s << QList<qsizetype>{0, 2};
    QTest::newRow("empty lines") << u"\r\n\r\nx\r\n"_s << QList<qsizetype>{0, 2, 4, 7};
    QTest::newRow("lone CR and LF break nothing") << u"a\rb\nc\n\r"_s << QList<qsizetype>{0};
    QTest::newRow("CR before a pair") << u"\r\r\n"_s << QList<qsizetype>{0, 3};
}

void tst_TextBuffer::loadIndexesLines()
{
    QFETCH(QString, text);
    QFETCH(QList<qsizetype>, starts);
    TextBuffer buffer;
    buffer.load(u"old\r\ntext\r\n"_s);
    buffer.load(text);
    QCOMPARE(lineStarts(buffer), starts);
    QVERIFY(indexAgrees(buffer, text));
}

void tst_TextBuffer::replaceKeepsTheIndex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("type in a line") << u"ab\r\ncd"_s << 1 << 1 << u"x"_s;
    QTest::newRow("break a line") << u"ab\r\ncd"_s << 5 << 5 << u"\r\n"_s;
    QTest::newRow("join two lines") << u"ab\r\ncd\r\nef"_s << 2 << 4 << QString();
    QTest::newRow("replace across lines") << u"ab\r\ncd\r\nef"_s << 1 << 9 << u"1\r\n2"_s;
    QTest::newRow("insert at the start") << u"ab\r\ncd"_s << 0 << 0 << u"\r\n\r\n"_s;
    QTest::newRow("append") << u"ab\r\n"_s << 4 << 4 << u"c\r\nd"_s;
    QTest::newRow("remove everything") << u"a\r\nb\r\n"_s << 0 << 6 << QString();
    QTest::newRow("LF after a lone CR forms a pair") << u"a\rb"_s << 2 << 2 << u"\n"_s;
    QTest::newRow("CR before a lone LF forms a pair") << u"a\nb"_s << 1 << 1 << u"\r"_s;
    QTest::newRow("insert between CR and LF") << u"a\r\nb"_s << 2 << 2 << u"x"_s;
    QTest::newRow("remove the LF of a pair") << u"a\r\nb"_s << 2 << 3 << QString();
    QTest::newRow("removal joins CR and LF") << u"a\rx\nb"_s << 2 << 3 << QString();
    QTest::newRow("empty edit") << u"a\r\nb"_s << 1 << 1 << QString();
}

void tst_TextBuffer::replaceKeepsTheIndex()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, inserted);
    for (const qsizetype blockSize : {TextBlocks::defaultBlockSize, tinyBlocks}) {
        TextBuffer buffer = loaded(text, blockSize);
        const TextChange change = buffer.replace(from, to, inserted);
        QCOMPARE(change.removedText, text.mid(from, to - from));
        QVERIFY(indexAgrees(buffer, QString(text).replace(from, to - from, inserted)));
        const std::optional<TextChange> undone = buffer.undo();
        QVERIFY(undone);
        QCOMPARE(undone->removedText, inserted);
        QVERIFY(indexAgrees(buffer, text));
        const std::optional<TextChange> redone = buffer.redo();
        QVERIFY(redone);
        QCOMPARE(redone->removedText, text.mid(from, to - from));
    }
}

// In blocks of four characters: "aaa" CR | "bbbb" | "bbbbb" holds its CR at the end of the
// first block, and so on; each edit makes or unmakes a pair where two blocks meet.
void tst_TextBuffer::replaceAtBlockBordersKeepsTheIndex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("LF typed after a CR that ends a block")
        << u"aaa\rbbbbbbbbb"_s << 4 << 4 << u"\n"_s;
    QTest::newRow("removal brings an LF to a CR that ends a block")
        << u"aaa\rX\nbbbbbbbb"_s << 4 << 5 << QString();
    QTest::newRow("removing a whole block between CR and LF")
        << u"aaa\rXXXX\nbbbbbbbbb"_s << 4 << 8 << QString();
    QTest::newRow("CR put before a block that starts with an LF")
        << u"aaXX\nbbbbbbbb"_s << 2 << 4 << u"\r"_s;
    QTest::newRow("splitting a pair that came in whole")
        << u"aaa\r\nbbbbbbbbb"_s << 4 << 4 << u"x"_s;
    QTest::newRow("removal across many blocks")
        << u"ab\r\ncdefgh\r\nijklmnop\r\nqrstuvwx"_s << 3 << 25 << u"\r\n"_s;
    QTest::newRow("insertion of many blocks")
        << u"ab\r\ncdefgh"_s << 5 << 5 << u"0123\r\n4567\r89\n\r\nabcdefghij\r"_s;
    QTest::newRow("removing all") << u"ab\r\ncdefgh\r\nijklmnop"_s << 0 << 20 << QString();
}

void tst_TextBuffer::replaceAtBlockBordersKeepsTheIndex()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, inserted);
    TextBuffer buffer = loaded(text, tinyBlocks);
    buffer.replace(from, to, inserted);
    const QString edited = QString(text).replace(from, to - from, inserted);
    QVERIFY(indexAgrees(buffer, edited));
    QVERIFY(charactersAgree(buffer, edited));
    buffer.undo();
    QVERIFY(indexAgrees(buffer, text));
    QVERIFY(charactersAgree(buffer, text));
}

void tst_TextBuffer::randomEditsKeepTheIndexAndUndoAll_data()
{
    QTest::addColumn<qsizetype>("blockSize");
    QTest::addColumn<int>("textLength");
    QTest::addColumn<int>("insertionLength");
    QTest::newRow("within one block") << TextBlocks::defaultBlockSize << 30 << 6;
    QTest::newRow("tiny blocks") << tinyBlocks << 30 << 6;
    QTest::newRow("many small blocks") << qsizetype(16) << 400 << 40;
}

// Random replacements, each checked against the obvious model: the text, the index, and
// that the lines outside the reported change keep their text (the views re-lay out no
// other line). Undoing them all gives back the first text, redoing them the last.
void tst_TextBuffer::randomEditsKeepTheIndexAndUndoAll()
{
    QFETCH(qsizetype, blockSize);
    QFETCH(int, textLength);
    QFETCH(int, insertionLength);
    QRandomGenerator random(20240611);
    for (int round = 0; round < 40; ++round) {
        const QString first = randomText(random, textLength);
        TextBuffer buffer = loaded(first, blockSize);
        QString model = first;
        for (int step = 0; step < 60; ++step) {
            const auto from = qsizetype(random.bounded(int(model.size()) + 1));
            const auto to = from + random.bounded(int(model.size() - from) + 1) / 2;
            const QString inserted = randomText(random, insertionLength);
            const TextBuffer before = buffer;

            const TextChange change = buffer.replace(from, to, inserted);
            model.replace(from, to - from, inserted);
            QVERIFY(indexAgrees(buffer, model));
            QVERIFY(charactersAgree(buffer, model));
            const qsizetype shift = change.linesAfter - change.linesBefore;
            QCOMPARE(buffer.lineCount(), before.lineCount() + shift);
            for (qsizetype line = 0; line < change.firstLine; ++line)
                QCOMPARE(buffer.lineText(line), before.lineText(line));
            for (qsizetype line = change.firstLine + change.linesBefore; line < before.lineCount();
                 ++line)
                QCOMPARE(buffer.lineText(line + shift), before.lineText(line));

            const auto position = qsizetype(random.bounded(int(model.size()) + 1));
            const auto length = random.bounded(int(model.size() - position) + 1);
            QCOMPARE(buffer.mid(position, length), model.mid(position, length));
        }
        while (buffer.undo()) {
        }
        QVERIFY(indexAgrees(buffer, first));
        while (buffer.redo()) {
        }
        QVERIFY(indexAgrees(buffer, model));
    }
}

// Typing splits the blocks that grow too long and deleting merges those that grow too
// short: each holds between half and twice the planned size, unless it is the only one.
void tst_TextBuffer::blocksStayNearTheirPlannedSize()
{
    constexpr qsizetype blockSize = 8;
    const auto withinPlan = [](const TextBlocks& blocks) {
        const qsizetype count = blocks.blockCount();
        return count * blockSize * 2 >= blocks.size() &&
               (count == 1 || count * (blockSize / 2) <= blocks.size());
    };
    QRandomGenerator random(7);
    TextBlocks blocks(blockSize);
    QString model;
    while (model.size() < 600) {
        const auto position = qsizetype(random.bounded(int(model.size()) + 1));
        const QString typed = randomText(random, 3);
        blocks.replace(position, 0, typed);
        model.insert(position, typed);
        QVERIFY(withinPlan(blocks));
        QVERIFY2(blocks.invariantFailure().isEmpty(), qPrintable(blocks.invariantFailure()));
    }
    QCOMPARE(blocks.text(), model);
    QVERIFY(blocks.blockCount() > 600 / (blockSize * 2));
    while (!model.isEmpty()) {
        const auto position = qsizetype(random.bounded(int(model.size())));
        const qsizetype length = std::min<qsizetype>(random.bounded(1, 4), model.size() - position);
        blocks.replace(position, length, {});
        model.remove(position, length);
        QVERIFY(withinPlan(blocks));
        QVERIFY2(blocks.invariantFailure().isEmpty(), qPrintable(blocks.invariantFailure()));
    }
    QCOMPARE(blocks.blockCount(), 1);
    QCOMPARE(blocks.lineCount(), 1);
}

void tst_TextBuffer::growingPastTheGapKeepsTheText()
{
    TextBuffer buffer = loaded(u"head\r\ntail"_s);
    const QString chunk = QString(100'000, u'x') + u"\r\n"_s;
    buffer.replace(4, 4, chunk);
    buffer.replace(2, 2, chunk);
    QString expected = u"head\r\ntail"_s;
    expected.insert(4, chunk).insert(2, chunk);
    QVERIFY(indexAgrees(buffer, expected));
}

void tst_TextBuffer::aLongLineSpansManyBlocks_data()
{
    QTest::addColumn<qsizetype>("blockSize");
    QTest::newRow("small blocks") << qsizetype(16);
    QTest::newRow("planned blocks") << TextBlocks::defaultBlockSize;
}

// One line many blocks long, between two short ones: typing in it, breaking it and joining
// it again keep its text and the lines around it.
void tst_TextBuffer::aLongLineSpansManyBlocks()
{
    QFETCH(qsizetype, blockSize);
    QString line;
    for (qsizetype i = 0; line.size() < blockSize * 20; ++i)
        line += QChar(char16_t(u'a' + i % 26));
    QString model = u"first\r\n"_s + line + u"\r\nlast"_s;
    TextBuffer buffer = loaded(model, blockSize);
    QCOMPARE(buffer.lineCount(), 3);
    QCOMPARE(buffer.lineText(1), line);
    QCOMPARE(buffer.lineOf(7 + line.size()), 1);

    const qsizetype middle = 7 + line.size() / 2;
    buffer.replace(middle, middle, u"x"_s, Kind::Typing);
    buffer.replace(middle + 1, middle + 1, u"y"_s, Kind::Typing);
    buffer.replace(middle + 2, middle + 2, u"\r\n"_s, Kind::Typing);
    model.insert(middle, u"xy\r\n"_s);
    QVERIFY(indexAgrees(buffer, model));
    QCOMPARE(buffer.lineText(2), model.mid(middle + 4, buffer.lineEnd(2) - (middle + 4)));
    buffer.replace(middle + 2, middle + 4, QString(), Kind::Deleting);
    model.remove(middle + 2, 2);
    QCOMPARE(buffer.lineCount(), 3);
    QCOMPARE(buffer.lineText(1), model.mid(7, model.size() - 13));
    QVERIFY(buffer.undo());
    QVERIFY(buffer.undo());
    QVERIFY(buffer.undo());
    QCOMPARE(buffer.lineText(1), line);
}

void tst_TextBuffer::sharedTextSurvivesLaterEdits()
{
    TextBuffer buffer = loaded(u"abc\r\ndef"_s);
    buffer.replace(1, 1, u"x"_s);
    const QString taken = buffer.text();
    buffer.replace(0, 2, u"y"_s);
    buffer.replace(buffer.size(), buffer.size(), u"z"_s);
    QCOMPARE(taken, u"axbc\r\ndef"_s);
    QCOMPARE(buffer.text(), u"ybc\r\ndefz"_s);
}

// The blocks of a loaded text refer to the loaded string: reading it back copies nothing,
// and an edit copies the characters it changes rather than writing into the string.
void tst_TextBuffer::loadedTextIsSharedAndNeverWrittenThrough()
{
    const QString text = u"ab\r\ncdefgh\r\nijklmnop\r\nqrstuvwx"_s;
    const QString original(text.constData(), text.size());
    TextBuffer buffer = loaded(text, tinyBlocks);
    QCOMPARE(buffer.text().constData(), text.constData());
    buffer.replace(9, 9, u"Z"_s);
    buffer.replace(0, 3, QString());
    QCOMPARE(text, original);
    QCOMPARE(buffer.text(), u"\ncdefgZh\r\nijklmnop\r\nqrstuvwx"_s);
    while (buffer.undo()) {
    }
    QCOMPARE(buffer.text(), original);
}

void tst_TextBuffer::caretNeverSplitsALineBreak_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("caret");
    // The text is "a" CR LF "b".
    QTest::newRow("before the CR") << 1 << 1;
    QTest::newRow("between CR and LF") << 2 << 1;
    QTest::newRow("after the LF") << 3 << 3;
    QTest::newRow("before the start") << -5 << 0;
    QTest::newRow("beyond the end") << 9 << 4;
}

void tst_TextBuffer::caretNeverSplitsALineBreak()
{
    QFETCH(int, position);
    QFETCH(int, caret);
    QCOMPARE(loaded(u"a\r\nb"_s).caretPosition(position), caret);
}

namespace {

// One edit of a sequence: replace [from, to) with text, as the given kind of edit, or end
// the running group (as a caret moved by hand does) when from is -1.
struct Step {
    int from;
    int to;
    QString text;
    Kind kind;
};
using Steps = QList<Step>;
const Step endGroup{-1, -1, {}, Kind::Command};

} // namespace

void tst_TextBuffer::undoSteps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Steps>("steps");
    // The text after each undo, the last one being the first text.
    QTest::addColumn<QStringList>("undone");
    const auto type = [](int at, const QString& text) { return Step{at, at, text, Kind::Typing}; };
    const auto erase = [](int from, int to) { return Step{from, to, {}, Kind::Deleting}; };
    const auto command = [](int from, int to, const QString& text) {
        return Step{from, to, text, Kind::Command};
    };
    QTest::newRow("typing is one step")
        << u"x"_s << Steps{type(1, u"a"_s), type(2, u"b"_s), type(3, u"c"_s)}
        << QStringList{u"x"_s};
    QTest::newRow("typing over a selection is one step")
        << u"sel"_s << Steps{{0, 3, u"a"_s, Kind::Typing}, type(1, u"b"_s)}
        << QStringList{u"sel"_s};
    QTest::newRow("a moved caret starts a new step")
        << QString() << Steps{type(0, u"a"_s), endGroup, type(1, u"b"_s)}
        << QStringList{u"a"_s, QString()};
    QTest::newRow("typing elsewhere starts a new step")
        << QString() << Steps{type(0, u"ab"_s), type(0, u"c"_s)} << QStringList{u"ab"_s, QString()};
    QTest::newRow("a line break is a step of its own")
        << QString() << Steps{type(0, u"a"_s), type(1, u"\r\n"_s), type(3, u"b"_s), type(4, u"c"_s)}
        << QStringList{u"a\r\n"_s, u"a"_s, QString()};
    QTest::newRow("Backspaces are one step")
        << u"abcd"_s << Steps{erase(3, 4), erase(2, 3), erase(1, 2)} << QStringList{u"abcd"_s};
    QTest::newRow("Deletes are one step")
        << u"abcd"_s << Steps{erase(1, 2), erase(1, 2)} << QStringList{u"abcd"_s};
    QTest::newRow("deleting after typing is a new step")
        << u"x"_s << Steps{type(1, u"ab"_s), erase(2, 3)} << QStringList{u"xab"_s, u"x"_s};
    QTest::newRow("commands never merge")
        << u"x"_s << Steps{command(1, 1, u"a"_s), command(2, 2, u"b"_s)}
        << QStringList{u"xa"_s, u"x"_s};
    QTest::newRow("typing after a command is a new step")
        << u"x"_s << Steps{command(1, 1, u"a"_s), type(2, u"b"_s)} << QStringList{u"xa"_s, u"x"_s};
}

void tst_TextBuffer::undoSteps()
{
    QFETCH(QString, text);
    QFETCH(Steps, steps);
    QFETCH(QStringList, undone);
    TextBuffer buffer = loaded(text);
    for (const Step& step : steps) {
        if (step.from < 0)
            buffer.endEditGroup();
        else
            buffer.replace(step.from, step.to, step.text, step.kind);
        QVERIFY(holdsInvariants(buffer));
    }
    const QString done = buffer.text();
    for (const QString& expected : undone) {
        QVERIFY(buffer.undo());
        QCOMPARE(buffer.text(), expected);
        QVERIFY(holdsInvariants(buffer));
    }
    QVERIFY(!buffer.undo());
    while (buffer.redo()) {
    }
    QCOMPARE(buffer.text(), done);
}

void tst_TextBuffer::redoIsDroppedByANewEdit()
{
    TextBuffer buffer = loaded(u"a"_s);
    buffer.replace(1, 1, u"b"_s);
    const std::optional<TextChange> undone = buffer.undo();
    QVERIFY(undone);
    QCOMPARE(undone->position + undone->added, 1); // where the caret goes
    buffer.replace(0, 0, u"c"_s);
    QVERIFY(!buffer.redo());
    QCOMPARE(buffer.text(), u"ca"_s);
}

void tst_TextBuffer::loadStartsAFreshHistory()
{
    TextBuffer buffer = loaded(u"a"_s);
    buffer.replace(0, 1, u"b"_s);
    buffer.load(u"c"_s);
    QVERIFY(!buffer.undo());
    QCOMPARE(buffer.text(), u"c"_s);
}

// Marks at 0, 2, 3, 5 and 8 of a span from 10 on, after "xy" was replaced at 12 and 16 of the
// whole text (2 and 6 of the span).
void tst_TextBuffer::marksFollowReplacementsOfOccurrences_data()
{
    QTest::addColumn<qsizetype>("replacementLength");
    QTest::addColumn<TextMarks>("expected");
    QTest::newRow("by longer text")
        << qsizetype(5) << TextMarks{{0, 1}, {8, 4}, {14, 5}}; // those at 2 and 3 replaced
    QTest::newRow("by nothing") << qsizetype(0) << TextMarks{{0, 1}, {3, 4}, {4, 5}};
}

void tst_TextBuffer::marksFollowReplacementsOfOccurrences()
{
    QFETCH(qsizetype, replacementLength);
    QFETCH(TextMarks, expected);
    const TextMarks marks{{0, 1}, {2, 2}, {3, 3}, {5, 4}, {8, 5}};
    QCOMPARE(marksAfter(marks, 10, {{12, 16}, 2, replacementLength}), expected);
}

// "ab", a break, "cd", a break, "ef", with marks on both breaks and at the end of the text.
void tst_TextBuffer::marksFollowEdits_data()
{
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<qsizetype>("to");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<TextMarks>("expected");

    QTest::newRow("typed before a break")
        << qsizetype(2) << qsizetype(2) << u"x"_s << TextMarks{{3, 1}, {7, 2}, {11, 3}};
    QTest::newRow("typed just after a break")
        << qsizetype(4) << qsizetype(4) << u"x"_s << TextMarks{{2, 1}, {7, 2}, {11, 3}};
    QTest::newRow("a break deleted")
        << qsizetype(2) << qsizetype(4) << QString() << TextMarks{{4, 2}, {8, 3}};
    QTest::newRow("a line replaced, its break kept")
        << qsizetype(4) << qsizetype(6) << u"xyz"_s << TextMarks{{2, 1}, {7, 2}, {11, 3}};
    QTest::newRow("typed at the end")
        << qsizetype(10) << qsizetype(10) << u"!"_s << TextMarks{{2, 1}, {6, 2}, {11, 3}};
    QTest::newRow("the last characters deleted")
        << qsizetype(8) << qsizetype(10) << QString() << TextMarks{{2, 1}, {6, 2}, {8, 3}};
    QTest::newRow("everything replaced")
        << qsizetype(0) << qsizetype(10) << u"new"_s << TextMarks{};
}

void tst_TextBuffer::marksFollowEdits()
{
    QFETCH(qsizetype, from);
    QFETCH(qsizetype, to);
    QFETCH(QString, inserted);
    QFETCH(TextMarks, expected);
    const TextMarks loaded{{2, 1}, {6, 2}, {10, 3}};
    TextBuffer buffer;
    buffer.load(u"ab\r\ncd\r\nef"_s, loaded);

    buffer.replace(from, to, inserted);
    QCOMPARE(buffer.marks(0, buffer.size() + 1), expected);
    QCOMPARE(buffer.markList().countWithBit(0),
             qsizetype(std::count_if(expected.begin(), expected.end(),
                                     [](const TextMark& m) { return m.value & 1; })));
    QVERIFY(holdsInvariants(buffer));
    buffer.undo();
    QCOMPARE(buffer.marks(0, buffer.size() + 1), loaded);
    QVERIFY(holdsInvariants(buffer));
    buffer.redo();
    QCOMPARE(buffer.marks(0, buffer.size() + 1), expected);
    QVERIFY(holdsInvariants(buffer));
}

// Random typing, deleting and replacing over a text with many marks, in small blocks so
// that edits cross blocks, agree with the obvious model at every step; undoing every step
// brings back the marks that were loaded.
void tst_TextBuffer::randomEditsMoveMarksAndUndoBringsThemBack()
{
    QRandomGenerator random(20261220);
    QString text;
    TextMarks loaded;
    for (int i = 0; i < 400; ++i) {
        text += u"abc\r\n"_s;
        if (random.bounded(3) == 0)
            loaded.push_back({text.size() - 2, quint32(1 + random.bounded(7))});
    }
    TextBuffer buffer(16);
    buffer.load(text, loaded);
    TextMarks model = loaded;
    const Kind kinds[] = {Kind::Typing, Kind::Deleting, Kind::Command};
    for (int step = 0; step < 2000; ++step) {
        const qsizetype from = random.bounded(buffer.size() + 1);
        const qsizetype to = std::min(buffer.size(), from + random.bounded(8));
        const Kind kind = kinds[random.bounded(3)];
        const QString inserted =
            kind == Kind::Deleting ? QString() : u"xy"_s.left(random.bounded(3));
        model = from == 0 && to == buffer.size()
                    ? TextMarks{}
                    : naiveMarksAfter(model, from, to, inserted.size());
        buffer.replace(from, to, inserted, kind);
        if (buffer.marks(0, buffer.size() + 1) != model)
            QFAIL(qPrintable(u"marks differ after step %1"_s.arg(step)));
        QVERIFY(holdsInvariants(buffer));
    }
    while (buffer.undo())
        QVERIFY(holdsInvariants(buffer));
    QCOMPARE(buffer.text(), text);
    QCOMPARE(buffer.marks(0, buffer.size() + 1), loaded);
}

using Ranges = QList<std::pair<qsizetype, qsizetype>>;

// "abc" with a mark on each character and one at the end, deleted by Backspace or Delete
// keys that make one undo step.
void tst_TextBuffer::deletionsGroupedInOneStepBringTheirMarksBack_data()
{
    QTest::addColumn<Ranges>("deleted");
    QTest::newRow("Backspaces over part") << Ranges{{2, 3}, {1, 2}};
    QTest::newRow("Backspaces over the whole text") << Ranges{{2, 3}, {1, 2}, {0, 1}};
    QTest::newRow("Deletes over part") << Ranges{{0, 1}, {0, 1}};
    QTest::newRow("Deletes over the whole text") << Ranges{{0, 1}, {0, 1}, {0, 1}};
}

void tst_TextBuffer::deletionsGroupedInOneStepBringTheirMarksBack()
{
    QFETCH(Ranges, deleted);
    const TextMarks loaded{{0, 1}, {1, 2}, {2, 3}, {3, 4}};
    TextBuffer buffer;
    buffer.load(u"abc"_s, loaded);
    for (const auto& [from, to] : deleted)
        buffer.replace(from, to, QString(), Kind::Deleting);
    const QString left = buffer.text();
    const TextMarks marksLeft = buffer.marks(0, buffer.size() + 1);

    QVERIFY(buffer.undo());
    QCOMPARE(buffer.text(), u"abc"_s);
    QCOMPARE(buffer.marks(0, buffer.size() + 1), loaded);
    QVERIFY(holdsInvariants(buffer));
    QVERIFY(!buffer.undo());
    QVERIFY(buffer.redo());
    QCOMPARE(buffer.text(), left);
    QCOMPARE(buffer.marks(0, buffer.size() + 1), marksLeft);
    QVERIFY(holdsInvariants(buffer));
}

// Reading a file again in another encoding replaces its text, its marks and what the owner
// keeps in the attribute at once; undo takes all three back.
void tst_TextBuffer::aReplacementWithMarksAndAttributeIsOneUndoStep()
{
    TextBuffer buffer;
    buffer.load(u"old\r\n"_s, {{3, 2}}, 7);
    buffer.replace(0, buffer.size(), u"new text"_s, {{8, 5}}, 9);
    QVERIFY(holdsInvariants(buffer));
    QCOMPARE(buffer.attribute(), 9u);
    QCOMPARE(buffer.marks(0, buffer.size() + 1), (TextMarks{{8, 5}}));
    buffer.undo();
    QCOMPARE(buffer.text(), u"old\r\n"_s);
    QCOMPARE(buffer.attribute(), 7u);
    QCOMPARE(buffer.marks(0, buffer.size() + 1), (TextMarks{{3, 2}}));
    buffer.redo();
    QCOMPARE(buffer.attribute(), 9u);

    // A typing undone leaves an attribute set outside the history since.
    buffer.replace(0, 0, u"x"_s, Kind::Typing);
    buffer.setAttribute(4);
    buffer.undo();
    QCOMPARE(buffer.attribute(), 4u);
}

// A replacement that brings marks of its own, as reading a file again or appending one does:
// the marks after it, and those before it once it is undone.
void tst_TextBuffer::replacementsWithMarksUndoToTheOldMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextMarks>("marks");
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<qsizetype>("to");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<TextMarks>("insertedMarks");
    QTest::addColumn<TextMarks>("expected");
    QTest::newRow("the whole text read again, an end mark in both")
        << u"old"_s << TextMarks{{1, 2}, {3, 9}} << qsizetype(0) << qsizetype(3) << u"new text"_s
        << TextMarks{{8, 5}} << TextMarks{{8, 5}};
    // The new characters' end mark describes the new end, where the old one no longer stands.
    QTest::newRow("appended with an end mark of its own")
        << u"ab"_s << TextMarks{{2, 9}} << qsizetype(2) << qsizetype(2) << u"\r\ncd"_s
        << TextMarks{{4, 5}} << TextMarks{{6, 5}};
    QTest::newRow("appended without an end mark")
        << u"ab"_s << TextMarks{{2, 9}} << qsizetype(2) << qsizetype(2) << u"cd"_s
        << TextMarks{{0, 5}} << TextMarks{{2, 5}, {4, 9}};
    QTest::newRow("the end replaced, with an end mark of its own")
        << u"abc"_s << TextMarks{{2, 7}, {3, 9}} << qsizetype(2) << qsizetype(3) << u"z"_s
        << TextMarks{{1, 5}} << TextMarks{{3, 5}};
    // Within the text, the mark at the new characters' end takes the place of the one of the
    // character after them.
    QTest::newRow("inserted within, with a mark at its end")
        << u"abc"_s << TextMarks{{1, 7}, {3, 9}} << qsizetype(1) << qsizetype(1) << u"xy"_s
        << TextMarks{{2, 5}} << TextMarks{{3, 5}, {5, 9}};
}

void tst_TextBuffer::replacementsWithMarksUndoToTheOldMarks()
{
    QFETCH(QString, text);
    QFETCH(TextMarks, marks);
    QFETCH(qsizetype, from);
    QFETCH(qsizetype, to);
    QFETCH(QString, inserted);
    QFETCH(TextMarks, insertedMarks);
    QFETCH(TextMarks, expected);
    TextBuffer buffer;
    buffer.load(text, marks);
    buffer.replace(from, to, inserted, insertedMarks, 0);
    QCOMPARE(buffer.marks(0, buffer.size() + 1), expected);
    QVERIFY(holdsInvariants(buffer));
    QVERIFY(buffer.undo());
    QCOMPARE(buffer.text(), text);
    QCOMPARE(buffer.marks(0, buffer.size() + 1), marks);
    QVERIFY(holdsInvariants(buffer));
    QVERIFY(buffer.redo());
    QCOMPARE(buffer.marks(0, buffer.size() + 1), expected);
    QVERIFY(holdsInvariants(buffer));
}

void tst_TextBuffer::whatCannotGetItsMemoryChangesNothing_data()
{
    QTest::addColumn<BufferOperation>("operation");
    QTest::newRow("typing in a block")
        << BufferOperation([](TextBuffer& b) { b.replace(5, 5, u"x"_s, Kind::Typing); });
    QTest::newRow("deleting across blocks")
        << BufferOperation([](TextBuffer& b) { b.replace(10, 150, QString(), Kind::Deleting); });
    QTest::newRow("replacing across blocks")
        << BufferOperation([](TextBuffer& b) { b.replace(10, 150, u"new\r\nlines"_s); });
    QTest::newRow("inserting many blocks") << BufferOperation(
        [](TextBuffer& b) { b.replace(20, 20, QString(100, u'z') + u"\r\n"_s); });
    QTest::newRow("replacing the whole text")
        << BufferOperation([](TextBuffer& b) { b.replace(0, b.size(), u"all new"_s); });
    QTest::newRow("replacing with marks and an attribute") << BufferOperation([](TextBuffer& b) {
        b.replace(0, 30, u"z\r\n"_s, TextMarks{{1, 9}}, 5);
    });
    QTest::newRow("undo") << BufferOperation([](TextBuffer& b) { QVERIFY(b.undo()); });
    QTest::newRow("redo") << BufferOperation([](TextBuffer& b) { QVERIFY(b.redo()); });
    QTest::newRow("a copy") << BufferOperation([](TextBuffer& b) { b.mid(3, 150); });
    QTest::newRow("a copy with LF breaks")
        << BufferOperation([](TextBuffer& b) { b.midWithLf(3, 150); });
    QTest::newRow("the whole text") << BufferOperation([](TextBuffer& b) { b.text(); });
}

// Each request for memory of the operation fails in turn, the first, the second and so on:
// each failure leaves the text, its marks, its attribute and its history as they were, and
// once every request is granted the operation does what it does without failures.
void tst_TextBuffer::whatCannotGetItsMemoryChangesNothing()
{
    QFETCH(BufferOperation, operation);
    TextBuffer expected = editedInSmallBlocks();
    operation(expected);
    TextBuffer buffer = editedInSmallBlocks();
    int granted = 0;
    for (;; ++granted) {
        const TextBuffer before = buffer;
        buffer.failAllocations(1, granted);
        bool failed = false;
        try {
            operation(buffer);
        } catch (const std::bad_alloc&) {
            failed = true;
        }
        buffer.failAllocations(-1);
        QVERIFY(holdsInvariants(buffer));
        if (!failed)
            break;
        QVERIFY2(sameTextAndHistory(buffer, before),
                 qPrintable(u"changed when request %1 failed"_s.arg(granted + 1)));
    }
    QVERIFY2(granted > 0, "the operation asked for no memory that could fail");
    QVERIFY(sameTextAndHistory(buffer, expected));
}

// Every range of a text in blocks of four, where pairs stand whole in a block, at a block's
// end before a lone LF, and are cut by the range's ends.
void tst_TextBuffer::midWithLfTurnsEachWholePairIntoLf()
{
    const QString text = u"ab\r\n\r\ncd\refg\nh\r\nijk\r\r\nlmnopq\r\n"_s;
    const TextBuffer buffer = loaded(text, tinyBlocks);
    for (qsizetype from = 0; from <= text.size(); ++from) {
        for (qsizetype to = from; to <= text.size(); ++to) {
            const QString expected = text.mid(from, to - from).replace(u"\r\n"_s, u"\n"_s);
            if (buffer.midWithLf(from, to - from) != expected)
                QFAIL(qPrintable(u"[%1, %2) of the text differs"_s.arg(from).arg(to)));
        }
    }
}

// A text of millions of characters is written in parts, one for each thread given, which may
// run in any order.
void tst_TextBuffer::midWithLfWritesALongRangeOnTheThreads()
{
    QString text;
    QString expected;
    for (int line = 0; text.size() < 9'000'000; ++line) {
        const QString words = u"line %1 of the long text"_s.arg(line);
        text += words + u"\r\n"_s;
        expected += words + u'\n';
    }
    TextBuffer buffer;
    buffer.load(text);
    qsizetype started = 0;
    buffer.setThreads({4, [&started](qsizetype count, const TextThreads::Work& work) {
                           started = count;
                           for (qsizetype thread = count - 1; thread >= 0; --thread)
                               work(thread);
                       }});
    QCOMPARE(buffer.midWithLf(0, buffer.size()), expected);
    QCOMPARE(started, 4);
    QCOMPARE(buffer.midWithLf(7, buffer.size() - 9), expected.mid(7, expected.size() - 8));
}

QTEST_APPLESS_MAIN(tst_TextBuffer)
#include "tst_TextBuffer.moc"
