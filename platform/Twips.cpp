/*
 * Converts between twips and pixels at the primary screen's vertical logical resolution, and
 * places and measures widgets through that conversion. The resolution is read anew at each
 * conversion, so no factor is kept that could go stale. The setters check sizes before they touch
 * the widget.
 */
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {

constexpr double twipsPerInch = 1440.0;
constexpr double defaultDpi = 96.0;

double perPixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : defaultDpi;
    // A missing screen or a resolution of zero or less counts as 96 dpi, which keeps the divisions
    // sound. At 144 dpi a pixel is 1440 / 144 = 10 twips.
    return twipsPerInch / (dpi > 0 ? dpi : defaultDpi);
}

} // namespace

int Twips::toPixels() const
{
    // Rounding loses the remainder: at 96 dpi 1510 twips give 101 pixels, which read back as 1515
    // twips.
    return static_cast<int>(std::lround(m_twips / perPixel()));
}

Twips Twips::fromPixels(int pixels)
{
    return Twips(pixels * perPixel());
}

namespace TwipsGeometry {

void setLeft(QWidget* widget, Twips left)
{
    widget->move(left.toPixels(), widget->y());
}

bool setWidth(QWidget* widget, Twips width)
{
    // The test is on twips, so -1 is refused although it would round to 0 pixels.
    if (width < 0_tw)
        return false;
    widget->resize(width.toPixels(), widget->height());
    return true;
}

bool setHeight(QWidget* widget, Twips height)
{
    if (height < 0_tw)
        return false;
    widget->resize(widget->width(), height.toPixels());
    return true;
}

bool move(QWidget* widget, Twips left, Twips top, Twips width, Twips height)
{
    if (width < 0_tw || height < 0_tw)
        return false;
    widget->setGeometry(left.toPixels(), top.toPixels(), width.toPixels(), height.toPixels());
    return true;
}

bool move(const Place& place)
{
    return move(place.control, place.left, place.top, place.width, place.height);
}

Twips left(const QWidget* widget)
{
    return Twips::fromPixels(widget->x());
}

Twips width(const QWidget* widget)
{
    return Twips::fromPixels(widget->width());
}

Twips height(const QWidget* widget)
{
    return Twips::fromPixels(widget->height());
}

Twips outerWidth(const QWidget* window)
{
    return Twips::fromPixels(window->frameGeometry().width());
}

Twips outerHeight(const QWidget* window)
{
    return Twips::fromPixels(window->frameGeometry().height());
}

} // namespace TwipsGeometry
