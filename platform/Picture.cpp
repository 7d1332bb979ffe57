#include "platform/Picture.h"

#include <QFileInfo>
#include <QImageReader>

std::optional<Picture> Picture::load(const QString& path)
{
    // Only regular files: reading a FIFO or a device would never end.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return Picture{QPixmap::fromImage(image), path};
}
