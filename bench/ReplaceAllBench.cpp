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

// Times only the replacement, best of the given number of runs, and prints the seconds.
const QString pythonReplaceSnippet = uR"(import sys, time
with open(sys.argv[1], encoding='utf-8', newline='') as f:
    text = f.read()
find, replacement, runs = sys.argv[2], sys.argv[3], int(sys.argv[4])
best = float('inf')
for _ in range(runs):
    start = time.perf_counter()
    result = text.replace(find, replacement)
    best = min(best, time.perf_counter() - start)
    del result
print(best)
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

double strRepAllSeconds(const QString& text, bool mechanical)
{
    return bestSeconds(repetitions, [&] { return strRepAll(text, find, replacement, mechanical); });
}

// The guarded figure for the whole text appears in two rows; measured once.
double guardedFullSeconds()
{
    static const double seconds = strRepAllSeconds(fullText(), false);
    return seconds;
}

std::optional<double> measurePythonReplace()
{
    QTemporaryFile file;
    if (!file.open())
        return std::nullopt;
    file.write(fullText().toUtf8());
    file.close();
    return pythonSeconds(pythonReplaceSnippet,
                         {file.fileName(), find, replacement, QString::number(repetitions)});
}

// Both modes are compared with the same Python run.
std::optional<double> pythonReplaceSeconds()
{
    static const std::optional<double> seconds = measurePythonReplace();
    return seconds;
}

} // namespace

Measurement replaceAllMechanical()
{
    return {u"replace-all mechanical, 20 M chars"_s, strRepAllSeconds(fullText(), true), pythonBaseline,
            pythonReplaceSeconds(), asFastAsPython};
}

Measurement replaceAllGuarded()
{
    return {u"replace-all guarded, 20 M chars"_s, guardedFullSeconds(), pythonBaseline,
            pythonReplaceSeconds(), asFastAsPython};
}

Measurement replaceAllGuardedScaling()
{
    const QString half = fullText().first(fullLength / 2);
    return {u"replace-all guarded, 20 M vs 10 M chars"_s, guardedFullSeconds(),
            u"ours on 10 M chars"_s, strRepAllSeconds(half, false),
            RatioGoal{1.5, 2.5, u"1.5 .. 2.5 (linear)"_s}};
}
