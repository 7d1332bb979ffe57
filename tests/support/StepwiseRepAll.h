#pragma once

#include <QString>
#include <algorithm>

// The replace-all written the plain way, step by step on one work string with positions
// from 1: the reference that the one-pass strRepAll must agree with, in the unit test and
// in the fuzzer.
namespace StepwiseRepAll {

// Position (from 1) of the first occurrence of find in s at or after position from, or 0;
// 0 also when from lies beyond the end of s.
inline qsizetype searchFrom(const QString& s, const QString& find, qsizetype from)
{
    if (from > s.size())
        return 0;
    return s.indexOf(find, from - 1) + 1;
}

inline QString strRepAll(const QString& text, const QString& find, const QString& replacement,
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

} // namespace StepwiseRepAll
