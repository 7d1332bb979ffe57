#include "text/Occurrences.h"

#include <algorithm>
#include <functional>

namespace {

struct Suffix {
    qsizetype start = 0;
    qsizetype period = 1;
};

// The lexicographically greatest suffix of s under the given order (one of < and >), and
// its period, in linear time.
template <typename Before> Suffix maximalSuffix(QStringView s, Before before)
{
    qsizetype candidate = -1; // the best suffix so far begins at candidate + 1
    qsizetype challenger = 0;
    qsizetype offset = 1;
    qsizetype period = 1;
    while (challenger + offset < s.size()) {
        const QChar a = s[candidate + offset];
        const QChar b = s[challenger + offset];
        if (a == b) {
            if (offset == period) {
                challenger += period;
                offset = 1;
            } else {
                ++offset;
            }
        } else if (before(b, a)) {
            challenger += offset;
            offset = 1;
            period = challenger - candidate;
        } else {
            candidate = challenger++;
            offset = period = 1;
        }
    }
    return {candidate + 1, period};
}

} // namespace

Occurrences::Occurrences(QStringView find) : m_find(find)
{
    for (qsizetype i = 0; i < find.size(); ++i)
        m_afterLast[slotOf(find[i].unicode())] = i + 1;
    // The critical factorization: the later of the two maximal suffixes.
    const Suffix greatest = maximalSuffix(find, std::less<QChar>());
    const Suffix least = maximalSuffix(find, std::greater<QChar>());
    const Suffix critical = greatest.start >= least.start ? greatest : least;
    m_split = critical.start;
    m_periodic = m_split + critical.period <= find.size() &&
                 find.first(m_split) == find.sliced(critical.period, m_split);
    // Without a period that holds for the whole string, two occurrences overlap by less than
    // the longer part: a window whose right part matched can move on by that much.
    m_period = m_periodic ? critical.period : std::max(m_split - 1, find.size() - m_split) + 1;
}

qsizetype Occurrences::firstIn(QStringView text, qsizetype from) const
{
    from = std::max<qsizetype>(from, 0);
    if (m_find.isEmpty() || from > text.size() - m_find.size())
        return -1;
    if (m_find.size() == 1)
        return text.indexOf(m_find.front(), from); // the vectorised scan for one character
    return plainFirstIn(text, from);
}

// The plain scan for find's first character, comparing the rest where it stands, costs
// least for the usual short find strings in the usual texts. A text that keeps nearly
// holding find makes it compare more and more characters at each place: once those outrun
// the distance scanned by find's length, the search goes on with Two-Way.
qsizetype Occurrences::plainFirstIn(QStringView text, qsizetype from) const
{
    const qsizetype length = m_find.size();
    const auto begin = text.begin();
    const auto lastWindow = text.end() - length;
    const QStringView rest = m_find.sliced(1);
    qsizetype compared = 0;
    for (auto window = begin + from;; ++window) {
        window = std::find(window, lastWindow + 1, m_find.front());
        if (window > lastWindow)
            return -1;
        const auto mismatch = std::mismatch(rest.begin(), rest.end(), window + 1).first;
        if (mismatch == rest.end())
            return window - begin;
        compared += mismatch - rest.begin();
        if (compared > (window - begin - from) + length)
            return twoWayFirstIn(text, window - begin + 1);
    }
}

// How far a window whose last character is not find's last can move: by skip, which puts
// the last place of that character in find under it, or further when the window had matched
// all of find but its last period: it then repeats find but for that character, so no
// occurrence begins before it.
qsizetype Occurrences::lastCharacterSkip(qsizetype skip, qsizetype matched) const
{
    return matched > 0 && skip < m_period ? m_find.size() - m_period : skip;
}

qsizetype Occurrences::twoWayFirstIn(QStringView text, qsizetype from) const
{
    const qsizetype length = m_find.size();
    const qsizetype lastWindow = text.size() - length;
    qsizetype window = from;
    // The characters find[0, matched) are known to stand at the window's start.
    qsizetype matched = 0;
    while (window <= lastWindow) {
        const qsizetype skip = length - m_afterLast[slotOf(text[window + length - 1].unicode())];
        if (skip > 0) {
            window += lastCharacterSkip(skip, matched);
            matched = 0;
            continue;
        }
        // The right part from left to right: a mismatch moves the window past it.
        qsizetype i = std::max(m_split, matched);
        while (i < length && m_find[i] == text[window + i])
            ++i;
        if (i < length) {
            window += i - m_split + 1;
            matched = 0;
            continue;
        }
        // The left part from right to left, down to what is known already.
        qsizetype j = m_split;
        while (j > matched && m_find[j - 1] == text[window + j - 1])
            --j;
        if (j <= matched)
            return window;
        window += m_period;
        matched = m_periodic ? length - m_period : 0;
    }
    return -1;
}
