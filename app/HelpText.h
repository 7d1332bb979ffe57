#pragma once

#include <QString>

// The text of --help: the usage line, then each option and the argument on a line of its
// own, their explanations in one column, every line within 80 columns of a terminal, where
// a Japanese character takes two.
QString helpText(const QString& programName);
