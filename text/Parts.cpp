#include "text/Parts.h"

QString strRepAll(const QString& text, const QString&, const QString&, bool)
{
    return text;
}
