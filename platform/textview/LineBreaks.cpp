/*
 * Converts line breaks to CR LF and back to LF. On the way in, a lone CR, a lone LF and a
 * paragraph separator each become CR LF; on the way out, only whole pairs change.
 */
#include "platform/textview/LineBreaks.h"

using namespace Qt::Literals::StringLiterals;

namespace LineBreaks {

QString toCrLf(const QString& text)
{
    const QChar* characters = text.constData();
    const qsizetype length = text.size();
    QString result;
    qsizetype copied = 0; // characters before this one are in result, when it is in use
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = characters[i];
        if (c != u'\r' && c != u'\n' && c != QChar::ParagraphSeparator)
            continue;
        if (c == u'\r' && i + 1 < length && characters[i + 1] == u'\n') {
            ++i;
            continue;
        }
        if (copied == 0)
            result.reserve(length + length / 16);
        result.append(characters + copied, i - copied).append(crLf);
        copied = i + 1;
    }
    // After a replacement copied is at least 1, so 0 means nothing changed and the text is
    // returned without copying its characters.
    if (copied == 0)
        return text;
    return result.append(characters + copied, length - copied);
}

QString toLf(QString crLfText)
{
    return crLfText.replace(u"\r\n"_s, u"\n"_s);
}

} // namespace LineBreaks
