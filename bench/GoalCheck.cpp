/*
 * Sorts the rows by verdict, prints the missed and the unmeasured ones as two groups, and turns
 * the outcome into an exit status. A group without rows prints no heading.
 */
#include "bench/GoalCheck.h"

#include <QTextStream>

namespace {

void list(QTextStream& out, const char* heading, const QStringList& names)
{
    if (names.isEmpty())
        return;
    out << heading << '\n';
    for (const QString& name : names)
        out << "  " << name << '\n';
}

} // namespace

int checkGoals(const QList<Measurement>& measurements)
{
    QStringList missed;
    QStringList notMeasured;
    for (const Measurement& m : measurements) {
        if (m.verdict() == Measurement::Verdict::Missed)
            missed.append(m.name);
        else if (m.verdict() == Measurement::Verdict::NotMeasured)
            notMeasured.append(m.name);
    }
    QTextStream out(stderr);
    // Has to be caught separately: with no rows both groups are empty, which would otherwise
    // return 0.
    if (measurements.isEmpty()) {
        out << "No row was measured: no measurement is filed under that topic.\n";
        return 1;
    }
    list(out, "Rows that miss their goal:", missed);
    list(out, "Rows that could not be measured:", notMeasured);
    return missed.isEmpty() && notMeasured.isEmpty() ? 0 : 1;
}
