#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>

// The figures of the runs of one side of a row (seconds, or bytes): their median and their
// spread. No figures means the side could not be measured (its tool is not installed, or
// it failed); a side whose process ran past the time limit records that limit instead.
class Runs {
public:
    Runs() = default;
    explicit Runs(QList<double> values) : m_values(std::move(values))
    {
        std::sort(m_values.begin(), m_values.end());
    }
    static Runs overLimit(double limitSeconds)
    {
        Runs runs;
        runs.m_limitSeconds = limitSeconds;
        return runs;
    }

    bool isMeasured() const { return !m_values.isEmpty(); }
    bool isOverLimit() const { return m_limitSeconds > 0; }
    double limitSeconds() const { return m_limitSeconds; }

    // Only for measured runs.
    double median() const
    {
        const qsizetype middle = m_values.size() / 2;
        return m_values.size() % 2 ? m_values[middle]
                                   : (m_values[middle - 1] + m_values[middle]) / 2;
    }
    double lowest() const { return m_values.front(); }
    // The runs multiplied each by factor, such as a part measured for a whole.
    Runs times(double factor) const
    {
        return transformed([factor](double value) { return value * factor; });
    }
    // The runs less a fixed amount each, such as what a process costs before it starts its work.
    Runs less(double amount) const
    {
        return transformed([amount](double value) { return value - amount; });
    }
    double highest() const { return m_values.back(); }

    // The figures as a process prints them for another to read: numbers separated by
    // spaces. Reading anything else gives no figures.
    QString toText() const
    {
        QStringList numbers;
        for (const double value : m_values)
            numbers.append(QString::number(value, 'g', 17));
        return numbers.join(u' ');
    }
    static Runs fromText(const QString& text)
    {
        QList<double> values;
        for (const QString& word : text.simplified().split(u' ', Qt::SkipEmptyParts)) {
            bool ok = false;
            values.append(word.toDouble(&ok));
            if (!ok)
                return {};
        }
        return Runs(values);
    }

private:
    template <typename Change> Runs transformed(Change change) const
    {
        QList<double> values = m_values;
        for (double& value : values)
            value = change(value);
        return Runs(values);
    }

    QList<double> m_values; // in increasing order
    double m_limitSeconds = 0;
};
