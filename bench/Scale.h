#pragma once

#include <QString>
#include <algorithm>

// The sizes of the view rows times KELVORA_BENCH_SCALE: 1 by default, 0.01 for a quick
// try of the whole topic on a slow build.
inline qsizetype scaled(qsizetype fullSize)
{
    bool ok = false;
    const double scale = qEnvironmentVariable("KELVORA_BENCH_SCALE").toDouble(&ok);
    if (!ok || scale <= 0)
        return fullSize;
    return std::max<qsizetype>(1, qsizetype(double(fullSize) * scale));
}

// A size in millions for the row names: "20", "0.2".
inline QString millions(qsizetype size)
{
    return QString::number(double(size) / 1e6, 'g', 3);
}
