// strRepAll against the replace-all written step by step on one work string, in both
// modes. The input bytes spell text, find and replacement over a, b, CR and LF: two letters
// and a line break are enough for every kind of overlap (a find string that overlaps
// itself, a find inside its replacement, CR LF pairs run together).
#include "fuzz/Failure.h"
#include "tests/support/StepwiseRepAll.h"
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Case c = caseFrom(data, size);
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
