#include "platform/Picture.h"

#include "files/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

std::optional<Picture> Picture::load(const QString& path)
{
    QImage image;
    WholeFile::readThrough(path, [&](int descriptor) -> WholeFile::Error {
        QFile file;
        // A file opened by its descriptor has no name: the ending tells the reader which
        // format to try first, as it would for the path.
        if (file.open(descriptor, QIODevice::ReadOnly))
            image = QImageReader(&file, QFileInfo(path).suffix().toLower().toLatin1()).read();
        return 0;
    });
    if (image.isNull())
        return std::nullopt;
    return Picture{QPixmap::fromImage(image), path};
}
