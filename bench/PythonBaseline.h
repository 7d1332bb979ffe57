#pragma once

#include <QStringList>
#include <optional>

// Runs a Python snippet that times its own work and prints the seconds it took. Returns
// nothing when python3 is not installed or the snippet fails.
std::optional<double> pythonSeconds(const QString& snippet, const QStringList& arguments);
