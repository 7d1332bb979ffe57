#pragma once

#include <QStringList>

#include <optional>

// The best wall-clock time of several runs of a command, its output thrown away; nothing
// when the command is not installed or fails.
std::optional<double> commandSeconds(const QString& program, const QStringList& arguments,
                                     int repetitions);
