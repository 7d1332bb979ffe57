#include "textview/LineBreaks.h"

namespace {

bool breaksLine(char16_t c)
{
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator;
}

// The first character from `from` on that may break a line, or length. The text is read in
// blocks whose test has no early exit, which the compiler turns into vector instructions:
// most texts hold a line break only every few dozen characters or fewer.
qsizetype nextBreak(const char16_t* characters, qsizetype from, qsizetype length)
{
    constexpr qsizetype block = 32;
    qsizetype i = from;
    for (; i + block <= length; i += block) {
        unsigned found = 0;
        for (qsizetype k = 0; k < block; ++k) {
            const char16_t c = characters[i + k];
            found |= unsigned(c == u'\r') | unsigned(c == u'\n') |
                     unsigned(c == QChar::ParagraphSeparator);
        }
        if (found != 0)
            break;
    }
    while (i < length && !breaksLine(characters[i]))
        ++i;
    return i;
}

} // namespace

namespace LineBreaks {

QString toCrLf(const QString& text)
{
    const char16_t* characters = QStringView(text).utf16();
    const qsizetype length = text.size();
    QString result;
    qsizetype copied = 0; // characters before this one are in result, when it is in use
    for (qsizetype i = nextBreak(characters, 0, length); i < length;
         i = nextBreak(characters, i + 1, length)) {
        const char16_t c = characters[i];
        if (c == u'\r' && i + 1 < length && characters[i + 1] == u'\n') {
            ++i;
            continue;
        }
        if (copied == 0)
            result.reserve(length + length / 16);
        result.append(text.constData() + copied, i - copied).append(crLf);
        copied = i + 1;
    }
    if (copied == 0)
        return text;
    return result.append(text.constData() + copied, length - copied);
}

QString toLf(const QString& crLfText)
{
    const QStringView text(crLfText);
    QString result;
    qsizetype copied = 0; // characters before this one are in result, when it is in use
    // Searching for LF alone runs at memory speed; the CR before it is checked after.
    for (qsizetype lf = text.indexOf(u'\n', 1); lf >= 0; lf = text.indexOf(u'\n', lf + 1)) {
        if (text[lf - 1] != u'\r')
            continue;
        if (copied == 0)
            result.reserve(text.size() - 1);
        result.append(text.sliced(copied, lf - 1 - copied)).append(u'\n');
        copied = lf + 1;
    }
    if (copied == 0)
        return crLfText;
    return result.append(text.sliced(copied));
}

} // namespace LineBreaks
