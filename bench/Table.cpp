/*
 * Turns measurements into rows of text and prints them in aligned columns. Every cell is made
 * before the first line goes out, because a column is as wide as its widest cell, the header
 * included. Figures that were not measured show as n/a, so a row keeps its seven cells.
 */
#include "bench/Table.h"

#include <QStringList>
#include <QTextStream>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString notAvailable = u"n/a"_s;

QString quantity(double value, Measurement::Unit unit)
{
    if (unit == Measurement::Unit::Bytes)
        return u"%1 MB"_s.arg(value / 1e6, 0, 'f', 1);
    // Times come in seconds: 0.00123 prints as 1.23 ms, 0.0123 as 12.3 ms.
    const double milliseconds = value * 1000.0;
    return u"%1 ms"_s.arg(milliseconds, 0, 'f', milliseconds < 10.0 ? 2 : 1);
}

// The median, then the lowest and the highest run.
QString figures(const Runs& runs, Measurement::Unit unit)
{
    // Asked first, so that runs over the limit show that limit whatever isMeasured() says of them.
    if (runs.isOverLimit())
        return u"over limit (%1 s)"_s.arg(runs.limitSeconds());
    if (!runs.isMeasured())
        return notAvailable;
    return u"%1 (%2 .. %3)"_s.arg(quantity(runs.median(), unit), quantity(runs.lowest(), unit),
                                  quantity(runs.highest(), unit));
}

QString verdict(const Measurement& m)
{
    switch (m.verdict()) {
    case Measurement::Verdict::Met:
        return u"yes"_s;
    case Measurement::Verdict::Missed:
        return u"NO"_s;
    case Measurement::Verdict::NotMeasured:
        break;
    }
    return notAvailable;
}

QStringList cellsOf(const Measurement& m)
{
    const std::optional<double> ratio = m.ratio();
    // The order must match the header row in printTable.
    return {m.name,
            figures(m.ours, m.unit),
            m.baselineName,
            figures(m.baseline, m.unit),
            ratio ? QString::number(*ratio, 'f', 2) : notAvailable,
            m.goal.description,
            verdict(m)};
}

QList<qsizetype> columnWidths(const QList<QStringList>& rows)
{
    // The first row sets the number of columns: rows must not be empty, and no row may be longer
    // than the first.
    QList<qsizetype> widths(rows.first().size(), 0);
    for (const QStringList& row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    }
    return widths;
}

QString line(const QStringList& cells, const QList<qsizetype>& widths)
{
    QStringList padded;
    for (qsizetype column = 0; column < cells.size(); ++column)
        padded.append(cells[column].leftJustified(widths[column]));
    // trimmed() drops the padding after the last cell.
    return padded.join(u" | "_s).trimmed();
}

QString rule(const QList<qsizetype>& widths)
{
    QStringList dashes;
    for (const qsizetype width : widths)
        dashes.append(QString(width, u'-'));
    // As wide as the bar and its two spaces between cells, so each plus stands under a bar: widths
    // 3 and 2 give ----+---.
    return dashes.join(u"-+-"_s);
}

} // namespace

void printTable(const QList<Measurement>& measurements)
{
    QList<QStringList> rows = {{u"measurement"_s, u"ours: median (min .. max)"_s, u"baseline"_s,
                                u"baseline: median (min .. max)"_s, u"ratio"_s,
                                u"goal (ratio of medians)"_s, u"met"_s}};
    for (const Measurement& m : measurements)
        rows.append(cellsOf(m));
    const QList<qsizetype> widths = columnWidths(rows);

    QTextStream out(stdout);
    out << line(rows.first(), widths) << '\n' << rule(widths) << '\n';
    for (qsizetype row = 1; row < rows.size(); ++row)
        out << line(rows[row], widths) << '\n';
}
