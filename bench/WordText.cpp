/*
 * Builds its texts by appending words picked with a fixed seed until the length is reached, then
 * cuts off the excess. The same length thus gives the same text in every process.
 */
#include "bench/WordText.h"

#include <QRandomGenerator>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qsizetype lineLength = 70;
constexpr int shortTextLines = 100;

QString words(qsizetype length, bool breakLines)
{
    static const QStringList vocabulary = {
        u"the"_s,  u"quick"_s, u"brown"_s,   u"fox"_s,    u"jumps"_s,  u"over"_s,   u"lazy"_s,
        u"dog"_s,  u"notes"_s, u"meeting"_s, u"window"_s, u"editor"_s, u"line"_s,   u"of"_s,
        u"text"_s, u"and"_s,   u"a"_s,       u"buffer"_s, u"search"_s, u"replace"_s};
    QRandomGenerator random(5);
    QString text;
    text.reserve(length + lineLength);
    qsizetype lineStart = 0;
    while (text.size() < length) {
        text += vocabulary[random.bounded(int(vocabulary.size()))];
        // Checked after a whole word, so a full line has 70 to 77 characters before its CR LF; the
        // longest words have seven.
        if (breakLines && text.size() - lineStart >= lineLength) {
            text += u"\r\n"_s;
            lineStart = text.size();
        } else {
            text += u' ';
        }
    }
    text.truncate(length);
    if (text.endsWith(u'\r')) // no lone half of a line break
        text.back() = u' ';
    return text;
}

} // namespace

QString wordLine(qsizetype length)
{
    return words(length, false);
}

QString wordLines(qsizetype length)
{
    return words(length, true);
}

QString shortWordText()
{
    // 7,000 characters: a full line takes at least 72 with its break, so slightly under 100 lines.
    return wordLines(shortTextLines * lineLength);
}
