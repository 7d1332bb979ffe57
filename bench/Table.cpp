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
    return u"%1 ms"_s.arg(value * 1000.0, 0, 'f', 1);
}

QStringList cellsOf(const Measurement& m)
{
    std::optional<double> ratio;
    if (m.baselineValue)
        ratio = m.ours / *m.baselineValue;
    return {m.name,
            quantity(m.ours, m.unit),
            m.baselineName,
            m.baselineValue ? quantity(*m.baselineValue, m.unit) : notAvailable,
            ratio ? QString::number(*ratio, 'f', 2) : notAvailable,
            m.goal.description,
            ratio ? (m.goal.isMetBy(*ratio, m.ours) ? u"yes"_s : u"NO"_s) : notAvailable};
}

QList<qsizetype> columnWidths(const QList<QStringList>& rows)
{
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
    return padded.join(u" | "_s).trimmed();
}

QString rule(const QList<qsizetype>& widths)
{
    QStringList dashes;
    for (const qsizetype width : widths)
        dashes.append(QString(width, u'-'));
    return dashes.join(u"-+-"_s);
}

} // namespace

void printTable(const QList<Measurement>& measurements)
{
    QList<QStringList> rows = {{u"measurement"_s, u"ours"_s, u"baseline"_s, u"baseline figure"_s,
                                u"ratio"_s, u"goal (ratio)"_s, u"met"_s}};
    for (const Measurement& m : measurements)
        rows.append(cellsOf(m));
    const QList<qsizetype> widths = columnWidths(rows);

    QTextStream out(stdout);
    out << line(rows.first(), widths) << '\n' << rule(widths) << '\n';
    for (qsizetype row = 1; row < rows.size(); ++row)
        out << line(rows[row], widths) << '\n';
}
