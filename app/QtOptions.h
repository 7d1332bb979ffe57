#pragma once

#include <QStringList>

// The options that Qt's application object takes for itself (-platform, -display, -title,
// -style and the like, with one dash or two, a value as the next argument, or after "=" for
// -style, -stylesheet and -qmljsdebugger alone, as Qt has it). The command
// line is read before that object exists, so that it needs no display; these options are
// then passed over, and the application object takes them later.
QStringList withoutQtOptions(const QStringList& arguments);
