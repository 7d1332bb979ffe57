/*
 * Checks strRepAll in its two modes, with hand-worked tables and against the stepwise reference on
 * random strings. Mechanical mode replaces each occurrence it comes to; guarded mode passes over
 * one that already stands inside a copy of the replacement. In both, the search goes on after the
 * replacement's length, whether or not anything was replaced. The random test also rebuilds the
 * result from the reported positions, so the returned text and the positions must tell the same
 * story.
 */
#include "tests/support/StepwiseRepAll.h"
#include "text/Parts.h"

#include <QRandomGenerator>
#include <QTest>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString crlf = u"\r\n"_s;

QString lineBreaks(int count)
{
    return crlf.repeated(count);
}

// Shows CR and LF so that a failing case can be read from the message.
QString visible(const QString& s)
{
    QString shown = s;
    // The two replacements put in only backslashes and letters, so neither can disturb the other.
    shown.replace(u'\r', u"\\r"_s).replace(u'\n', u"\\n"_s);
    return u'"' + shown + u'"';
}

// The text with replacement put in at each of the positions strRepAll said it replaced.
QString replacedAtPositions(const QString& text, const QString& find, const QString& replacement,
                            const std::vector<qsizetype>& positions)
{
    QString result;
    qsizetype copied = 0;
    for (const qsizetype position : positions) {
        // A position below copied would go backwards or overlap the occurrence before it. The
        // message returned instead cannot equal a result made of a, b, CR and LF, so the
        // comparison fails and shows the position.
        if (position < copied || text.sliced(position, find.size()) != find)
            return u"(not an occurrence at %1)"_s.arg(position);
        result += text.sliced(copied, position - copied) + replacement;
        // Positions count in the original text, so copying goes on behind the find, whatever the
        // length of the replacement.
        copied = position + find.size();
    }
    return result + text.sliced(copied);
}

class RandomStrings {
public:
    explicit RandomStrings(quint32 seed) : m_random(seed) {}

    // Up to maxLength characters over a, b, CR and LF.
    QString text(int maxLength)
    {
        static const QString alphabet = u"ab\r\n"_s;
        QString s;
        const int length = m_random.bounded(maxLength + 1);
        for (int i = 0; i < length; ++i)
            s += alphabet[m_random.bounded(int(alphabet.size()))];
        return s;
    }

    // Short random strings plus the ones that overlap themselves.
    QString find()
    {
        // Strings that can overlap themselves make the order of the search matter: in "aaa" the
        // pair "aa" stands at 0 and at 1, but only the first may be taken.
        static const QStringList overlapping = {u"aa"_s, u"aba"_s, u"\r\n\r\n"_s};
        if (m_random.bounded(3) == 0)
            return overlapping[m_random.bounded(int(overlapping.size()))];
        return text(3);
    }

    // Either any short string (often empty) or one holding find at a random place.
    QString replacement(const QString& find)
    {
        if (m_random.bounded(2) == 0)
            return text(4);
        // With find inside the replacement the guard has something to look for, and up to two
        // characters before it vary how far it must look back.
        return text(2) + find + text(2);
    }

private:
    QRandomGenerator m_random;
};

} // namespace

class tst_Parts : public QObject {
    Q_OBJECT
private slots:
    void replacesBothModes_data();
    void replacesBothModes();
    void closesUpBlankLines_data();
    void closesUpBlankLines();
    void agreesWithStepwiseAlgorithm();
};

void tst_Parts::replacesBothModes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("guarded");
    QTest::addColumn<QString>("mechanical");

    QTest::newRow("empty find") << u"abc"_s << QString() << u"x"_s << u"abc"_s << u"abc"_s;
    QTest::newRow("empty text") << QString() << u"a"_s << u"b"_s << QString() << QString();
    QTest::newRow("no occurrence") << u"abc"_s << u"x"_s << u"y"_s << u"abc"_s << u"abc"_s;
    QTest::newRow("find equals replacement")
        << u"abab"_s << u"ab"_s << u"ab"_s << u"abab"_s << u"abab"_s;
    QTest::newRow("case respected")
        << u"cat Cat"_s << u"cat"_s << u"dog"_s << u"dog Cat"_s << u"dog Cat"_s;

    // Find "b" inside "ab": the guard looks one character back.
    QTest::newRow("copy then lone find")
        << u"ab b"_s << u"b"_s << u"ab"_s << u"ab ab"_s << u"aab ab"_s;
    // Guarded, the first "b" becomes "ab", giving "abab"; the last "b" then already ends a copy of
    // "ab" and stays. Mechanical mode replaces that one too, giving "abaab".
    QTest::newRow("find then copy") << u"bab"_s << u"b"_s << u"ab"_s << u"abab"_s << u"abaab"_s;
    // Guarded, the "b" at position 2 (from 1) belongs to a copy, and the search moves on by the
    // replacement's two characters to position 4, past the last "b", which therefore stays.
    QTest::newRow("character after copy passed over")
        << u"abb"_s << u"b"_s << u"ab"_s << u"abb"_s << u"aabab"_s;
    // Looking one character back from the first would leave the text, so the look-back stops at
    // its start, finds "b" rather than "ab", and the replacement goes ahead.
    QTest::newRow("copy cannot start before text")
        << u"b"_s << u"b"_s << u"ab"_s << u"ab"_s << u"ab"_s;
    // The first "b" becomes "aba", giving "ababa". The second "b" now stands in a copy that begins
    // with the last "a" just put in, so the guard must see the changed text and not the original.
    QTest::newRow("look-back into inserted replacement")
        << u"bba"_s << u"b"_s << u"aba"_s << u"ababa"_s << u"abaabaa"_s;

    // Find at the start of its replacement: inserted text is not searched again.
    QTest::newRow("grows once") << u"a"_s << u"a"_s << u"aa"_s << u"aa"_s << u"aa"_s;
    QTest::newRow("doubled find") << u"aa"_s << u"a"_s << u"aa"_s << u"aa"_s << u"aaaa"_s;
    // Guarded, the first two characters already are a copy and stay; the third has only itself
    // left to compare with "aa", so it is replaced, giving four.
    QTest::newRow("tripled find") << u"aaa"_s << u"a"_s << u"aa"_s << u"aaaa"_s << u"aaaaaa"_s;
    QTest::newRow("suffix added") << u"ab"_s << u"ab"_s << u"abc"_s << u"abc"_s << u"abc"_s;
    QTest::newRow("suffix added again") << u"abc"_s << u"ab"_s << u"abc"_s << u"abc"_s << u"abcc"_s;

    // Empty replacement: the search goes on after the cut, never across it.
    QTest::newRow("removes all pairs")
        << u"aaaa"_s << u"aa"_s << QString() << QString() << QString();
    QTest::newRow("removes one pair") << u"aaa"_s << u"aa"_s << QString() << u"a"_s << u"a"_s;
    // Cutting the middle "ab" brings the outer "a" and "b" together, but the search goes on behind
    // the "a" and so does not take the new pair.
    QTest::newRow("occurrence formed across cut")
        << u"aabb"_s << u"ab"_s << QString() << u"ab"_s << u"ab"_s;
}

void tst_Parts::replacesBothModes()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QString, guarded);
    QFETCH(QString, mechanical);

    QCOMPARE(strRepAll(text, find, replacement, false), guarded);
    QCOMPARE(strRepAll(text, find, replacement, true), mechanical);
}

void tst_Parts::closesUpBlankLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    for (int n = 1; n <= 5; ++n) {
        // Each pair shrinks to one break and an odd one is left over, hence half of n rounded up:
        // 3 and 4 both give 2, and 5 gives 3.
        QTest::addRow("%d line breaks", n)
            << u"x"_s + lineBreaks(n) + u"y"_s << u"x"_s + lineBreaks((n + 1) / 2) + u"y"_s;
    }
    QTest::newRow("runs between lines")
        << u"a"_s + lineBreaks(2) + u"b"_s + lineBreaks(3) + u"c"_s + lineBreaks(4)
        << u"a"_s + lineBreaks(1) + u"b"_s + lineBreaks(2) + u"c"_s + lineBreaks(2);
    // The text holds just one CR LF next to each other, between a lone LF and a lone CR, so no
    // pair of line breaks exists and nothing may change.
    QTest::newRow("lone CR and LF")
        << u"a\r\r\rb\n\n\nc\n\r\n\rd"_s << u"a\r\r\rb\n\n\nc\n\r\n\rd"_s;
}

// The buffer's close-up: pairs of line breaks become one, guarded.
void tst_Parts::closesUpBlankLines()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    // A single line break cannot contain the pair searched for, so the guard never holds one back
    // here.
    QCOMPARE(strRepAll(text, lineBreaks(2), crlf, false), expected);
}

void tst_Parts::agreesWithStepwiseAlgorithm()
{
    RandomStrings random(20240611);
    for (int round = 0; round < 20000; ++round) {
        // Twelve characters over an alphabet of four are short enough to read in a message and
        // long enough for several occurrences.
        const QString text = random.text(12);
        const QString find = random.find();
        const QString replacement = random.replacement(find);
        for (const bool mechanical : {false, true}) {
            const QString expected = StepwiseRepAll::strRepAll(text, find, replacement, mechanical);
            std::vector<qsizetype> replacedAt;
            const QString actual = strRepAll(text, find, replacement, mechanical, &replacedAt);
            const QString rebuilt = replacedAtPositions(text, find, replacement, replacedAt);
            // Both comparisons are needed: the text may be right while a reported position is
            // wrong, or the other way round.
            QVERIFY2(actual == expected && rebuilt == expected,
                     qPrintable(u"text %1, find %2, replacement %3, %4: got %5, expected %6"_s.arg(
                         visible(text), visible(find), visible(replacement),
                         mechanical ? u"mechanical"_s : u"guarded"_s,
                         visible(actual) + u", from its positions "_s + visible(rebuilt),
                         visible(expected))));
        }
    }
}

QTEST_APPLESS_MAIN(tst_Parts)
#include "tst_Parts.moc"
