// strRepAll against the replace-all written step by step on one work string, in both
// modes. The input bytes spell text, find and replacement over a, b, CR and LF: two letters
// and a line break are enough for every kind of overlap (a find string that overlaps
// itself, a find inside its replacement, CR LF pairs run together).
#include "fuzz/Failure.h"
#include "text/Parts.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace {

// Position (from 1) of the first occurrence of find in s at or after position from, or 0;
// 0 also when from lies beyond the end of s.
qsizetype searchFrom(const QString& s, const QString& find, qsizetype from)
{
    if (from > s.size())
        return 0;
    return s.indexOf(find, from - 1) + 1;
}

// The plain algorithm, positions from 1, exactly as the unit test's reference has it.
QString stepwiseRepAll(const QString& text, const QString& find, const QString& replacement,
                       bool mechanical)
{
    const qsizetype lenF = find.size();
    const qsizetype lenR = replacement.size();
    if (lenF == 0)
        return text;
    const qsizetype pos = searchFrom(replacement, find, 1);
    QString work = text;
    qsizetype start = 1;
    for (qsizetype found; (found = searchFrom(work, find, start)) != 0;) {
        start = found;
        bool replace = true;
        if (!mechanical) {
            const qsizetype c = std::max<qsizetype>(start - pos + 1, 1);
            replace = !(pos >= 1 && work.mid(c - 1, lenR) == replacement);
        }
        if (replace)
            work = work.left(start - 1) + replacement + work.mid(start - 1 + lenF);
        start += lenR;
    }
    return work;
}

struct Case {
    QString text;
    QString find;
    QString replacement;
};

// Each byte is one character of the alphabet or, as the fifth symbol, the end of the
// current part; ends past the third part are ignored.
Case caseFrom(const uint8_t* data, size_t size)
{
    static constexpr std::array<char16_t, 4> alphabet{u'a', u'b', u'\r', u'\n'};
    std::array<QString, 3> parts;
    size_t part = 0;
    for (size_t i = 0; i < size; ++i) {
        const size_t symbol = data[i] % (alphabet.size() + 1);
        if (symbol == alphabet.size())
            part = std::min(part + 1, parts.size() - 1);
        else
            parts[part] += QChar(alphabet[symbol]);
    }
    return {parts[0], parts[1], parts[2]};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Case c = caseFrom(data, size);
    for (const bool mechanical : {false, true}) {
        const QString expected = stepwiseRepAll(c.text, c.find, c.replacement, mechanical);
        const QString actual = strRepAll(c.text, c.find, c.replacement, mechanical);
        if (actual != expected) {
            fail(u"strRepAll(%1, %2, %3, %4) gave %5, the stepwise algorithm %6"_s.arg(
                visible(c.text), visible(c.find), visible(c.replacement),
                mechanical ? u"mechanical"_s : u"guarded"_s, visible(actual), visible(expected)));
        }
    }
    return 0;
}
