#include "textview/WordBoundaries.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace {

// The kinds of character that make a word of a run of themselves; Other leaves the word to
// the Unicode word boundaries.
enum class Kind { Other, Kanji, Hiragana, Katakana, HalfwidthKatakana, Joining };

constexpr char32_t longVowelMark = U'\u30FC';

Kind kindOf(char32_t character)
{
    if (character >= U'\uFF66' && character <= U'\uFF9F')
        return Kind::HalfwidthKatakana;
    if (character == longVowelMark)
        return Kind::Joining;
    switch (QChar::category(character)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return Kind::Joining;
    default:
        break;
    }
    switch (QChar::script(character)) {
    case QChar::Script_Han: // 々 and 〆 are Han too
        return Kind::Kanji;
    case QChar::Script_Hiragana:
        return Kind::Hiragana;
    case QChar::Script_Katakana:
        return Kind::Katakana;
    default:
        return Kind::Other;
    }
}

// The kind of every UTF-16 unit of text, both halves of a surrogate pair taking the kind of
// their character. A joining character takes the kind of the run before it; the long vowel
// mark with no hiragana or katakana before it is katakana, where it belongs.
std::vector<Kind> kindsOf(QStringView text)
{
    std::vector<Kind> kinds;
    kinds.reserve(size_t(text.size()));
    Kind previous = Kind::Other;
    for (qsizetype i = 0; i < text.size();) {
        const bool pair =
            i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
        const char32_t character =
            pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        Kind kind = kindOf(character);
        if (kind == Kind::Joining) {
            const bool afterKana = previous == Kind::Hiragana || previous == Kind::Katakana;
            if (character == longVowelMark && !afterKana)
                kind = Kind::Katakana;
            else
                kind = previous;
        }
        kinds.insert(kinds.end(), pair ? 2 : 1, kind);
        previous = kind;
        i += pair ? 2 : 1;
    }
    return kinds;
}

std::pair<qsizetype, qsizetype> unicodeWordAround(QStringView text, qsizetype offset)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(offset);
    const qsizetype from = finder.isAtBoundary() ? offset : finder.toPreviousBoundary();
    finder.setPosition(offset);
    const qsizetype to = finder.toNextBoundary();
    return {std::max<qsizetype>(from, 0), to < 0 ? text.size() : to};
}

} // namespace

namespace WordBoundaries {

std::pair<qsizetype, qsizetype> wordAround(QStringView text, qsizetype offset)
{
    if (text.isEmpty())
        return {0, 0};
    offset = std::clamp<qsizetype>(offset, 0, text.size() - 1);
    const std::vector<Kind> kinds = kindsOf(text);
    const Kind kind = kinds[size_t(offset)];
    if (kind == Kind::Other)
        return unicodeWordAround(text, offset);
    qsizetype from = offset;
    while (from > 0 && kinds[size_t(from - 1)] == kind)
        --from;
    qsizetype to = offset + 1;
    while (to < text.size() && kinds[size_t(to)] == kind)
        ++to;
    return {from, to};
}

} // namespace WordBoundaries
