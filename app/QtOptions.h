#pragma once

#include <QStringList>

// The options that Qt's application object takes for itself (-platform, -display, -style
// and the like, with one dash or two, their value after them or after "="). The command
// line is read before that object exists, so that it needs no display; these options are
// then passed over, and the application object takes them later.
QStringList withoutQtOptions(const QStringList& arguments);
