#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace Twips {

namespace {
constexpr double twipsPerInch = 1440.0;
constexpr double defaultDpi = 96.0;

double perPixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : defaultDpi;
    return twipsPerInch / (dpi > 0 ? dpi : defaultDpi);
}

} // namespace

int toPixels(double twips)
{
    return static_cast<int>(std::lround(twips / perPixel()));
}

double fromPixels(int pixels)
{
    return pixels * perPixel();
}

bool setLeft(QWidget* widget, double left)
{
    widget->move(toPixels(left), widget->y());
    return true;
}

bool setWidth(QWidget* widget, double width)
{
    if (width < 0)
        return false;
    widget->resize(toPixels(width), widget->height());
    return true;
}

bool setHeight(QWidget* widget, double height)
{
    if (height < 0)
        return false;
    widget->resize(widget->width(), toPixels(height));
    return true;
}

bool move(QWidget* widget, double left, double top, double width, double height)
{
    if (width < 0 || height < 0)
        return false;
    widget->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
    return true;
}

double left(const QWidget* widget)
{
    return fromPixels(widget->x());
}

double width(const QWidget* widget)
{
    return fromPixels(widget->width());
}

double height(const QWidget* widget)
{
    return fromPixels(widget->height());
}

} // namespace Twips
