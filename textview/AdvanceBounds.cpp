#include "textview/AdvanceBounds.h"

#include "textview/TextBuffer.h"

#include <QFontInfo>

namespace {

// More distinct characters than any text shows on a few screens: past them the bounds start
// again, so that a text of every character costs no more memory than this.
constexpr qsizetype mostBounds = 1 << 16;

// Whether a layout sets the character on its own, with its own advance: it is no mark, control
// or format character, and its script's shaping neither joins nor reorders characters.
bool isSetOnItsOwn(char32_t character)
{
    switch (QChar::category(character)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        break;
    }
    switch (QChar::script(character)) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
        return true;
    default:
        return false;
    }
}

} // namespace

void AdvanceBounds::setFont(const QFont& font)
{
    m_metrics = QFontMetricsF(font);
    m_margin = QFontInfo(font).pixelSize() / 2.0;
    m_bounds.clear();
}

bool AdvanceBounds::fitInOneRow(const TextBuffer& buffer, qsizetype from, qsizetype to, qreal width)
{
    qreal advance = 0;
    for (qsizetype position = from; position < to; ++position) {
        char32_t character = buffer.at(position).unicode();
        if (QChar::isHighSurrogate(character) && position + 1 < to &&
            buffer.at(position + 1).isLowSurrogate())
            character =
                QChar::surrogateToUcs4(char16_t(character), buffer.at(++position).unicode());
        const qreal bound = boundOf(character);
        advance += bound;
        if (bound < 0 || advance > width)
            return false;
    }
    return true;
}

qreal AdvanceBounds::boundOf(char32_t character)
{
    const auto found = m_bounds.constFind(character);
    if (found != m_bounds.constEnd())
        return *found;
    if (m_bounds.size() >= mostBounds)
        m_bounds.clear();
    qreal bound = -1;
    if (isSetOnItsOwn(character)) {
        // A character of the basic plane is measured from its glyph alone, without shaping.
        const qreal advance = QChar::requiresSurrogates(character)
                                  ? m_metrics.horizontalAdvance(QString::fromUcs4(&character, 1))
                                  : m_metrics.horizontalAdvance(QChar(char16_t(character)));
        bound = advance + m_margin;
    }
    m_bounds.insert(character, bound);
    return bound;
}
