#include "textview/ForeignText.h"

#include "textview/LineBreaks.h"

#include <algorithm>

namespace ForeignText {

namespace {

bool isLoneSurrogateAt(QStringView text, qsizetype index)
{
    const QChar c = text[index];
    if (c.isHighSurrogate())
        return index + 1 == text.size() || !text[index + 1].isLowSurrogate();
    if (c.isLowSurrogate())
        return index == 0 || !text[index - 1].isHighSurrogate();
    return false;
}

} // namespace

QString toText(const QString& text)
{
    QString result = LineBreaks::toCrLf(text);
    const QStringView view(result);
    const auto surrogate =
        std::find_if(view.begin(), view.end(), [](QChar c) { return c.isSurrogate(); });
    if (surrogate == view.end())
        return result; // the usual case: nothing copied
    // Replaced in place: replacing a lone surrogate changes no later answer, as it never was
    // the high half of a pair.
    for (qsizetype index = surrogate - view.begin(); index < result.size(); ++index) {
        if (isLoneSurrogateAt(result, index))
            result[index] = QChar::ReplacementCharacter;
    }
    return result;
}

} // namespace ForeignText
