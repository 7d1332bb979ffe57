/*
 * Converts bytes to text and back through Qt's Latin-1 functions.
 */
#include "platform/Codec.h"

namespace Codec {

QString decode(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes);
}

Encoded encode(QStringView text)
{
    return {text.toLatin1(), -1};
}

} // namespace Codec
