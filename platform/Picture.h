#pragma once

#include <QPixmap>
#include <QString>
#include <optional>

// A picture loaded from a JPEG, BMP or GIF file, with the path it came from.
struct Picture {
    QPixmap pixmap;
    QString path;

    // Reads the picture; nothing when the file is not a regular file or not a valid
    // picture.
    static std::optional<Picture> load(const QString& path);
};
