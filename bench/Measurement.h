#pragma once

#include <QString>
#include <optional>

// The range the ratio ours / baseline must fall in for a measurement to meet its goal.
struct RatioGoal {
    double lowest = 0.0;
    double highest = 1.0;
    QString description;

    bool isMetBy(double ratio) const { return ratio >= lowest && ratio <= highest; }
};

// One row of the benchmark table. The baseline is missing when its tool is not installed.
struct Measurement {
    QString name;
    double oursSeconds = 0.0;
    QString baselineName;
    std::optional<double> baselineSeconds;
    RatioGoal goal;
};
