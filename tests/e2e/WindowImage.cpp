/*
 * Opens an X connection of its own, asks for the window's size and depth and then its pixels, and
 * copies these row by row into a QImage. A step that fails ends in nullopt, and the owning
 * pointers release the replies and the connection on each way out.
 */
#include "tests/e2e/WindowImage.h"

#include "tests/e2e/XSession.h"

#include <QFile>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// xcb allocates replies with malloc and leaves them to the caller, hence free as the deleter.
template <typename Reply> Owned<Reply> owned(Reply* reply)
{
    return Owned<Reply>(reply, &std::free);
}

} // namespace

std::optional<QImage> windowImage(const XSession& session, const QString& windowId)
{
    bool isNumber = false;
    const xcb_window_t window = windowId.toUInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(QFile::encodeName(session.display()).constData(), nullptr), &xcb_disconnect);
    // xcb_connect returns an object even when it fails, so the error has to be asked for.
    if (xcb_connection_has_error(connection.get()))
        return std::nullopt;
    const auto geometry = owned(xcb_get_geometry_reply(
        connection.get(), xcb_get_geometry(connection.get(), window), nullptr));
    // The 24-bit screen of the session's server: 32 bits a pixel, blue first.
    if (!geometry || geometry->depth != 24)
        return std::nullopt;
    const auto image =
        owned(xcb_get_image_reply(connection.get(),
                                  xcb_get_image(connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                                0, 0, geometry->width, geometry->height, ~0u),
                                  nullptr));
    // At 4 bytes a pixel, 100 by 50 pixels need 20000 bytes; any other length would make the row
    // offsets below wrong.
    const qsizetype bytes = qsizetype(geometry->width) * geometry->height * 4;
    if (!image || xcb_get_image_data_length(image.get()) != bytes)
        return std::nullopt;
    QImage shown(geometry->width, geometry->height, QImage::Format_RGB32);
    for (int row = 0; row < shown.height(); ++row)
        std::memcpy(shown.scanLine(row), xcb_get_image_data(image.get()) + row * shown.width() * 4,
                    size_t(shown.width()) * 4);
    return shown;
}
