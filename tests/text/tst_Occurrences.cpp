/*
 * Checks Occurrences::firstIn against hand-worked rows and against plainFirstIn, a search simple
 * enough to trust by reading. The random test makes a find first and then a text built around it,
 * so that matches and near-misses are frequent, and compares both searches from every start
 * position in the text. The generator has a fixed seed, so a failing round comes back on the next
 * run.
 */
#include "text/Occurrences.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The search written the plain way: every start position in turn.
qsizetype plainFirstIn(const QString& text, const QString& find, qsizetype from)
{
    if (find.isEmpty())
        return -1;
    // The condition keeps sliced within the text: a find longer than the text, or a start too near
    // its end, ends the loop at once. A negative start counts as 0.
    for (qsizetype i = std::max<qsizetype>(from, 0); i + find.size() <= text.size(); ++i) {
        if (QStringView(text).sliced(i, find.size()) == find)
            return i;
    }
    return -1;
}

// 'a' and U+0161 share their low byte, and so a slot of the skip table.
const QString alphabet = u"ab\u0161"_s;

class RandomStrings {
public:
    explicit RandomStrings(quint32 seed) : m_random(seed) {}

    QString text(int maxLength)
    {
        QString s;
        // bounded leaves out its upper limit, so the + 1 lets maxLength itself come up; 0 gives an
        // empty string.
        const int length = m_random.bounded(maxLength + 1);
        for (int i = 0; i < length; ++i)
            s += alphabet[m_random.bounded(int(alphabet.size()))];
        return s;
    }

    // Often a short string repeated, with or without a different end: the periodic strings
    // are the ones the search must remember its matches for.
    QString find()
    {
        if (m_random.bounded(2) == 0)
            return text(8);
        // Up to three characters, one to five times, then up to two more: "ab" three times and "a"
        // gives "abababa". The unit and the end may both be empty, and then so is find, for which
        // the searches must agree on -1.
        const QString unit = text(3);
        return unit.repeated(1 + m_random.bounded(5)) + text(2);
    }

    // A text that holds find now and then among many near-misses: beginnings of find, and
    // runs of its first characters, which make the plain scan give way to Two-Way.
    QString textAround(const QString& find)
    {
        QString s = text(4);
        // Zero to eleven parts, each followed by at most one stray character.
        for (int i = m_random.bounded(12); i > 0; --i) {
            // The + 1 lets the beginning be the whole of find, which is how real occurrences get
            // into the text. It also keeps the bound above 0 when find is empty.
            const QString beginning = find.first(m_random.bounded(int(find.size()) + 1));
            s += m_random.bounded(2) == 0
                     ? beginning
                     : beginning.first(std::min<qsizetype>(beginning.size(), 3))
                           .repeated(m_random.bounded(6));
            s += text(1);
        }
        return s;
    }

private:
    QRandomGenerator m_random;
};

} // namespace

class tst_Occurrences : public QObject {
    Q_OBJECT
private slots:
    void findsFirstOccurrence_data();
    void findsFirstOccurrence();
    void agreesWithPlainSearch();
};

void tst_Occurrences::findsFirstOccurrence_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<qsizetype>("expected");

    QTest::newRow("empty find") << u"abc"_s << QString() << qsizetype(0) << qsizetype(-1);
    QTest::newRow("empty text") << QString() << u"a"_s << qsizetype(0) << qsizetype(-1);
    QTest::newRow("find longer than text") << u"ab"_s << u"abc"_s << qsizetype(0) << qsizetype(-1);
    // A negative start is taken as the start of the text, not as a position counted from its end.
    QTest::newRow("start before text") << u"xab"_s << u"ab"_s << qsizetype(-5) << qsizetype(1);
    QTest::newRow("start beyond text") << u"ab"_s << u"b"_s << qsizetype(3) << qsizetype(-1);
    QTest::newRow("one character") << u"xyzy"_s << u"y"_s << qsizetype(2) << qsizetype(3);
    QTest::newRow("at the start") << u"abcabc"_s << u"abc"_s << qsizetype(0) << qsizetype(0);
    QTest::newRow("after the start") << u"abcabc"_s << u"abc"_s << qsizetype(1) << qsizetype(3);
    QTest::newRow("at the end") << u"xxxxab"_s << u"ab"_s << qsizetype(0) << qsizetype(4);
    // Occurrences may overlap: "aa" stands at 0 and at 1, and a search from 1 must report the
    // second.
    QTest::newRow("overlapping itself") << u"aaa"_s << u"aa"_s << qsizetype(1) << qsizetype(1);
    // The find stands at 0 and again at 2, so a search from 1 must not skip a whole find length
    // ahead.
    QTest::newRow("periodic") << u"abababab"_s << u"ababab"_s << qsizetype(1) << qsizetype(2);
    // From 2 five characters match before the 'c' breaks it off; the next full occurrence begins
    // after the space, at 9.
    QTest::newRow("periodic but for its end")
        << u"abababac ababab"_s << u"ababab"_s << qsizetype(1) << qsizetype(9);
    QTest::newRow("case respected") << u"Cat cat"_s << u"cat"_s << qsizetype(0) << qsizetype(4);
    // At 1 the CR and LF match but a CR follows instead of 'b', so the answer is the second break,
    // at 3.
    QTest::newRow("line breaks") << u"a\r\n\r\nb"_s << u"\r\nb"_s << qsizetype(0) << qsizetype(3);
    // U+3063 shares its low byte with 'c': the skip table sees the same slot.
    QTest::newRow("character sharing a slot")
        << u"っat cat"_s << u"cat"_s << qsizetype(0) << qsizetype(4);
    QTest::newRow("Japanese") << u"東京から大阪へ"_s << u"大阪"_s << qsizetype(0) << qsizetype(4);

    const QString run = QString(1000, u'a');
    // Every start before 5000 matches a thousand times 'a' and fails only on the final 'b'. The
    // text holds 6000 'a' and then 'b', so the match begins at 6000 - 1000 = 5000.
    QTest::newRow("long find after its near-misses")
        << QString(5000, u'a') + run + u'b' << run + u'b' << qsizetype(0) << qsizetype(5000);
    QTest::newRow("long find that never matches")
        << QString(5000, u'a') << run + u'b' << qsizetype(0) << qsizetype(-1);
    QTest::newRow("long find with a different first character")
        << QString(5000, u'a') + u'b' + run << u'b' + run << qsizetype(0) << qsizetype(5000);
}

void tst_Occurrences::findsFirstOccurrence()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(qsizetype, from);
    QFETCH(qsizetype, expected);

    QCOMPARE(Occurrences(find).firstIn(text, from), expected);
}

void tst_Occurrences::agreesWithPlainSearch()
{
    RandomStrings random(20240612);
    for (int round = 0; round < 20000; ++round) {
        const QString find = random.find();
        const QString text = random.textAround(find);
        // One object serves all start positions of the round, so a search that left something
        // behind for the next would show up here.
        const Occurrences occurrences(find);
        // The last start is the end of the text itself, where nothing can be found.
        for (qsizetype from = 0; from <= text.size(); ++from) {
            const qsizetype expected = plainFirstIn(text, find, from);
            const qsizetype actual = occurrences.firstIn(text, from);
            QVERIFY2(actual == expected,
                     qPrintable(u"\"%1\" in \"%2\" from %3: got %4, expected %5"_s.arg(find, text)
                                    .arg(from)
                                    .arg(actual)
                                    .arg(expected)));
        }
    }
}

QTEST_APPLESS_MAIN(tst_Occurrences)
#include "tst_Occurrences.moc"
