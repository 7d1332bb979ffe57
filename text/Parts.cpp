#include "text/Parts.h"

#include "text/Occurrences.h"

#include <QStringView>
#include <algorithm>

namespace {

// The result under construction: characters are copied straight into storage sized ahead,
// which costs less per piece than QString::append for the many short pieces between
// occurrences. The storage doubles when a growing replacement outruns the estimate.
class Output {
public:
    // Sizes the storage without filling it.
    void reserve(qsizetype expectedSize) { m_storage.resize(expectedSize); }

    qsizetype size() const { return m_size; }
    QStringView last(qsizetype count) const
    {
        return QStringView(m_storage).first(m_size).last(count);
    }

    void append(QStringView piece)
    {
        if (m_size + piece.size() > m_storage.size())
            m_storage.resize(std::max(2 * m_storage.size(), m_size + piece.size()));
        std::copy(piece.begin(), piece.end(), m_storage.data() + m_size);
        m_size += piece.size();
    }

    QString take()
    {
        m_storage.truncate(m_size);
        return std::move(m_storage);
    }

private:
    QString m_storage;
    qsizetype m_size = 0;
};

// One left-to-right pass over the text. The text as rewritten so far ("work") is never held
// as one string: it is the output built so far followed by the input not yet copied. Every
// search starts at or after the end of the output, so searches read only the input; the
// guarded comparison may also read a few characters back into the tail of the output.
class ReplaceAllPass {
public:
    ReplaceAllPass(QStringView text, QStringView find, QStringView replacement,
                   std::vector<qsizetype>* replacedAt)
        : m_text(text), m_find(find), m_replacement(replacement), m_occurrences(find),
          m_findInReplacement(m_occurrences.firstIn(replacement, 0)), m_replacedAt(replacedAt)
    {
    }

    // Handles every occurrence from firstMatch on. One left unchanged moves the search on by
    // the replacement's length from its first character, as a replaced one does.
    QString run(qsizetype firstMatch, bool mechanical)
    {
        m_output.reserve(expectedOutputSize());
        for (qsizetype match = firstMatch; match >= 0; match = nextMatch()) {
            if (mechanical || !standsInsideCopy(match))
                replaceAt(match);
            else
                m_from = match + m_replacement.size();
        }
        m_output.append(m_text.sliced(m_copied));
        return m_output.take();
    }

    // Position of the first occurrence at or after m_from, or -1; linear in the text read,
    // however long the find string and however often the text nearly holds it.
    qsizetype nextMatch() const { return m_occurrences.firstIn(m_text, m_from); }

private:
    // Growing replacements leave the final size unknown; a quarter more than the text
    // covers the usual case, and the storage doubles beyond that.
    qsizetype expectedOutputSize() const
    {
        const bool grows = m_replacement.size() > m_find.size();
        return m_text.size() + (grows ? m_text.size() / 4 : 0);
    }

    // The next search starts right behind the inserted replacement; with an empty
    // replacement that is the character that followed the removed occurrence.
    void replaceAt(qsizetype match)
    {
        if (m_replacedAt)
            m_replacedAt->push_back(match);
        m_output.append(m_text.sliced(m_copied, match - m_copied));
        m_output.append(m_replacement);
        m_copied = match + m_find.size();
        m_from = m_copied;
    }

    // Whether the occurrence at match is the find string inside a copy of the replacement,
    // at the place where it first stands within the replacement. The occurrence itself is
    // already known to equal find, so only the parts of the copy before and after it are
    // compared.
    bool standsInsideCopy(qsizetype match) const
    {
        if (m_findInReplacement < 0)
            return false;
        const qsizetype workPosition = m_output.size() + (match - m_copied);
        // A copy would have to begin before the text. Comparing from the text's first
        // character instead cannot match either: the find string would then stand in the
        // replacement earlier than its first occurrence.
        if (workPosition < m_findInReplacement)
            return false;
        const QStringView head = m_replacement.first(m_findInReplacement);
        const QStringView tail = m_replacement.sliced(m_findInReplacement + m_find.size());
        const qsizetype afterMatch = match + m_find.size();
        if (m_text.size() - afterMatch < tail.size())
            return false;
        return m_text.sliced(afterMatch, tail.size()) == tail && workEndsWith(match, head);
    }

    // Whether work ends with head just before the occurrence at input position match. The
    // characters not yet copied come from the input, the others from the output's tail.
    bool workEndsWith(qsizetype match, QStringView head) const
    {
        const qsizetype fromInput = std::min(head.size(), match - m_copied);
        const qsizetype fromOutput = head.size() - fromInput;
        return m_text.sliced(match - fromInput, fromInput) == head.last(fromInput) &&
               m_output.last(fromOutput) == head.first(fromOutput);
    }

    const QStringView m_text;
    const QStringView m_find;
    const QStringView m_replacement;
    const Occurrences m_occurrences;
    const qsizetype m_findInReplacement;
    std::vector<qsizetype>* const m_replacedAt;
    Output m_output;
    qsizetype m_copied = 0; // input before this position is already in the output
    qsizetype m_from = 0;   // input position where the next search begins
};

} // namespace

QString strRepAll(const QString& text, const QString& find, const QString& replacement,
                  bool mechanical, std::vector<qsizetype>* replacedAt)
{
    if (find.isEmpty())
        return text;
    ReplaceAllPass pass(text, find, replacement, replacedAt);
    const qsizetype firstMatch = pass.nextMatch();
    if (firstMatch < 0)
        return text; // shares the text's data instead of copying it
    return pass.run(firstMatch, mechanical);
}
