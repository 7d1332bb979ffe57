#pragma once

#include <QString>

// The path of a file of that name in the benchmark program's own temporary folder, made on
// the first call and removed with everything in it when the program ends.
QString temporaryPath(const QString& name);
