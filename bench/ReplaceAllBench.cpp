#include "bench/ReplaceAllBench.h"

#include "bench/PythonBaseline.h"
#include "bench/Timing.h"
#include "text/Parts.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryFile>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype fullLength = 20'000'000; // characters
constexpr int repetitions = 7;

// "cat" is part of "tomcat" (after three characters), so the guard has something to look
// back at; the text already holds copies of "tomcat" that the guarded mode leaves alone.
const QString find = u"cat"_s;
const QString replacement = u"tomcat"_s;

const QString pythonBaseline = u"Python str.replace"_s;
const RatioGoal asFastAsPython{0.0, 1.0, u"<= 1.0"_s};

// Times only the replacement, the given number of runs, and prints their seconds.
const QString pythonReplaceSnippet = uR"(import sys, time
with open(sys.argv[1], encoding='utf-8', newline='') as f:
    text = f.read()
find, replacement, runs = sys.argv[2], sys.argv[3], int(sys.argv[4])
seconds = []
for _ in range(runs):
    start = time.perf_counter()
    result = text.replace(find, replacement)
    seconds.append(time.perf_counter() - start)
    del result
print(*seconds)
)"_s;

// Lines of mixed English and Japanese notes with CR LF endings, drawn in a fixed random
// order so that both sides hold 16-bit characters and several matches per line.
QString bilingualText(qsizetype length)
{
    static const QStringList lines = {
        u"The cat sat by the window; 猫が窓のそばに座っていた。 A tomcat and a cat met.\r\n"_s,
        u"会議のメモ: order cat food 猫の餌を注文する, ask the cat sitter about 火曜日.\r\n"_s,
        u"東京から大阪へ cat を連れて行く。 Notes: category, concatenate, tomcat.\r\n"_s,
        u"今日は晴れ。 No cat today, but the neighbour's tomcat visited 二回.\r\n"_s,
        u"\r\n"_s,
    };
    QRandomGenerator random(7);
    QString text;
    text.reserve(length + 100);
    while (text.size() < length)
        text += lines[random.bounded(int(lines.size()))];
    text.truncate(length);
    return text;
}

const QString& fullText()
{
    static const QString text = bilingualText(fullLength);
    return text;
}

Runs strRepAllRuns(const QString& text, bool mechanical)
{
    return timedRuns(repetitions, [&] { return strRepAll(text, find, replacement, mechanical); });
}

// The guarded figure for the whole text appears in two rows; measured once.
Runs guardedFullRuns()
{
    static const Runs runs = strRepAllRuns(fullText(), false);
    return runs;
}

Runs measurePythonReplace()
{
    QTemporaryFile file;
    if (!file.open())
        return {};
    file.write(fullText().toUtf8());
    file.close();
    return pythonRuns(pythonReplaceSnippet,
                      {file.fileName(), find, replacement, QString::number(repetitions)});
}

// Both modes are compared with the same Python run.
Runs pythonReplaceRuns()
{
    static const Runs runs = measurePythonReplace();
    return runs;
}

} // namespace

Measurement replaceAllMechanical()
{
    return {u"replace-all mechanical, 20 M chars"_s, strRepAllRuns(fullText(), true),
            pythonBaseline, pythonReplaceRuns(), asFastAsPython};
}

Measurement replaceAllGuarded()
{
    return {u"replace-all guarded, 20 M chars"_s, guardedFullRuns(), pythonBaseline,
            pythonReplaceRuns(), asFastAsPython};
}

Measurement replaceAllGuardedScaling()
{
    const QString half = fullText().first(fullLength / 2);
    return {u"replace-all guarded, 20 M vs 10 M chars"_s, guardedFullRuns(),
            u"ours on 10 M chars"_s, strRepAllRuns(half, false),
            RatioGoal{1.5, 2.5, u"1.5 .. 2.5 (linear)"_s}};
}
