#pragma once

#include "bench/Runs.h"

#include <QString>
#include <QtNumeric>
#include <optional>

// The range the ratio ours / baseline (of the medians) must fall in for a measurement to
// meet its goal.
struct RatioGoal {
    double lowest = 0.0;
    double highest = 1.0;
    QString description;
    // A limit on our own median as well, where the goal sets one.
    std::optional<double> oursAtMost = std::nullopt;

    bool isMetBy(double ratio, double ours) const
    {
        return ratio >= lowest && ratio <= highest && (!oursAtMost || ours <= *oursAtMost);
    }
};

// The goal of a row shown without one: every ratio meets it.
inline const RatioGoal noGoal{0.0, qInf(), QStringLiteral("-")};

// One row of the benchmark table: times in seconds, or sizes in bytes. The baseline has no
// figures when its tool is not installed.
struct Measurement {
    enum class Unit { Seconds, Bytes };
    // A row meets its goal or misses it, or cannot be judged where a side has no figures.
    enum class Verdict { Met, Missed, NotMeasured };

    QString name;
    Runs ours;
    QString baselineName;
    Runs baseline;
    RatioGoal goal;
    Unit unit = Unit::Seconds;

    // The ratio of the medians, ours / baseline, where both sides have figures.
    std::optional<double> ratio() const
    {
        if (!ours.isMeasured() || !baseline.isMeasured())
            return std::nullopt;
        return ours.median() / baseline.median();
    }
    // A run of ours past the time limit misses the goal.
    Verdict verdict() const
    {
        if (ours.isOverLimit())
            return Verdict::Missed;
        const std::optional<double> r = ratio();
        if (!r)
            return Verdict::NotMeasured;
        return goal.isMetBy(*r, ours.median()) ? Verdict::Met : Verdict::Missed;
    }
};
