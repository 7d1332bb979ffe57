#pragma once

#include <QImage>
#include <QString>
#include <optional>

class XSession;

// What a window of the session's display shows, as the X server gives it (xcb's GetImage):
// its inner area in device pixels, in front of whatever lies behind it. None when the
// window cannot be read.
std::optional<QImage> windowImage(const XSession& session, const QString& windowId);
