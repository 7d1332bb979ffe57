/*
 * Checks which stretch of a text wordAround picks for an offset. A table row gives the text, an
 * offset counted in UTF-16 units and the word expected there, and one test function slices the
 * text by the returned pair and compares. The rows cover Japanese script runs, Latin words and
 * numbers, single marks, surrogate pairs and the end of the text.
 */
#include "textview/WordBoundaries.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class tst_WordBoundaries : public QObject {
    Q_OBJECT
private slots:
    void wordAround_data();
    void wordAround();
};

void tst_WordBoundaries::wordAround_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("word");
    QTest::newRow("kanji run") << u"これは日本語です"_s << 4 << u"日本語"_s;
    QTest::newRow("hiragana run after kanji") << u"日本語ですね。"_s << 3 << u"ですね"_s;
    QTest::newRow("hiragana run before kanji") << u"これは日本"_s << 0 << u"これは"_s;
    QTest::newRow("katakana run") << u"新しいコンピューターを"_s << 4 << u"コンピューター"_s;
    // Offset 8 is タ, between the long vowel marks at 7 and 9; both belong to the run from 3 to 10.
    QTest::newRow("long vowel mark in katakana")
        << u"新しいコンピューターを"_s << 8 << u"コンピューター"_s;
    QTest::newRow("long vowel mark after hiragana") << u"すごーい!"_s << 2 << u"すごーい"_s;
    QTest::newRow("long vowel mark alone is katakana") << u"日ーカナ"_s << 1 << u"ーカナ"_s;
    QTest::newRow("iteration mark is kanji") << u"人々は"_s << 0 << u"人々"_s;
    QTest::newRow("half-width katakana") << u"全角ｶﾀｶﾅ123"_s << 3 << u"ｶﾀｶﾅ"_s;
    QTest::newRow("half-width voiced mark") << u"ｶﾞｷﾞ。"_s << 0 << u"ｶﾞｷﾞ"_s;
    QTest::newRow("Latin beside kanji") << u"漢字abc123漢字"_s << 3 << u"abc123"_s;
    QTest::newRow("kanji beside Latin") << u"漢字abc"_s << 1 << u"漢字"_s;
    QTest::newRow("full-width letters and digits")
        << u"かなＡＢＣ１２３。"_s << 4 << u"ＡＢＣ１２３"_s;
    QTest::newRow("English keeps its apostrophe") << u"I don't know"_s << 3 << u"don't"_s;
    // Offset 7 is the inner point, which has digits on both sides; the closing one at 10 stays
    // out.
    QTest::newRow("a decimal number stays whole") << u"pi is 3.14."_s << 7 << u"3.14"_s;
    QTest::newRow("punctuation is its own") << u"a, b"_s << 1 << u","_s;
    QTest::newRow("a space is its own") << u"one two"_s << 3 << u" "_s;
    QTest::newRow("Japanese full stop is its own") << u"です。ます"_s << 2 << u"。"_s;
    QTest::newRow("kanji beyond the basic plane") << u"の𠮷野家の"_s << 1 << u"𠮷野家"_s;
    // 𠮷 takes units 1 and 2, so the word must start at 1, or the slice would cut the pair.
    QTest::newRow("on the second half of a pair") << u"の𠮷野家の"_s << 2 << u"𠮷野家"_s;
    // Offset 7 is the length of the text, with no character there.
    QTest::newRow("at the end, the last word") << u"one two"_s << 7 << u"two"_s;
    QTest::newRow("Cyrillic follows the Unicode words") << u"да нет"_s << 4 << u"нет"_s;
    QTest::newRow("a combining mark joins its letter")
        << u"cafe\u0301 noir"_s << 1 << u"cafe\u0301"_s;
}

void tst_WordBoundaries::wordAround()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(QString, word);
    const auto [from, to] = WordBoundaries::wordAround(text, offset);
    // The end is exclusive.
    QCOMPARE(text.sliced(from, to - from), word);
}

QTEST_APPLESS_MAIN(tst_WordBoundaries)
#include "tst_WordBoundaries.moc"
