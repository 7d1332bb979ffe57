// strRepAll against the replace-all written step by step on one work string, in both
// modes, and the search under it against Qt's from every start. The input bytes spell text, find
// and replacement over a, b, CR and LF: two letters and a line break are enough for every kind of
// overlap (a find string that overlaps itself, a find inside its replacement, CR LF pairs run
// together).
#include "fuzz/Failure.h"
#include "tests/support/StepwiseRepAll.h"
#include "text/Occurrences.h"
#include "text/Parts.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace {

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

// Qt's search is quadratic on some inputs but exact on these short ones; an empty find
// string, which Qt finds everywhere, has no occurrence here.
void compareSearches(const Case& c)
{
    const Occurrences occurrences(c.find);
    for (qsizetype from = 0; from <= c.text.size(); ++from) {
        const qsizetype expected = c.find.isEmpty() ? -1 : c.text.indexOf(c.find, from);
        const qsizetype actual = occurrences.firstIn(c.text, from);
        if (actual != expected) {
            fail(u"%1 in %2 from %3 found at %4, Qt's search at %5"_s.arg(
                visible(c.find), visible(c.text), QString::number(from), QString::number(actual),
                QString::number(expected)));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Case c = caseFrom(data, size);
    compareSearches(c);
    for (const bool mechanical : {false, true}) {
        const QString expected =
            StepwiseRepAll::strRepAll(c.text, c.find, c.replacement, mechanical);
        const QString actual = strRepAll(c.text, c.find, c.replacement, mechanical);
        if (actual != expected) {
            fail(u"strRepAll(%1, %2, %3, %4) gave %5, the stepwise algorithm %6"_s.arg(
                visible(c.text), visible(c.find), visible(c.replacement),
                mechanical ? u"mechanical"_s : u"guarded"_s, visible(actual), visible(expected)));
        }
    }
    return 0;
}
