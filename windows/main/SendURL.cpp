/*
 * Passes a web address to the current desktop object, which opens it as a URL.
 */
#include "windows/main/SendURL.h"

#include "platform/Desktop.h"

using namespace Qt::Literals::StringLiterals;

namespace SendURL {

const QString homePageAddress = u"https://www.tarnwick.example/"_s;

void openAddress(const QString& address)
{
    Desktop::current().openUrl(address);
}

} // namespace SendURL
