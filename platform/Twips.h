#pragma once

class QWidget;

// The one place that turns twips (1/1440 inch) into pixels and back, at the screen's
// logical resolution: 15 twips to a pixel at 96 dpi.
//
// The setters stand in for assigning a control's Left, Top, Width and Height: a negative
// size is refused (nothing changes and the call returns false), so that a layout can try
// each step on its own and skip the ones that cannot be done.
namespace Twips {

int toPixels(double twips);
double fromPixels(int pixels);

bool setLeft(QWidget* widget, double left);
bool setWidth(QWidget* widget, double width);
bool setHeight(QWidget* widget, double height);
bool move(QWidget* widget, double left, double top, double width, double height);

double left(const QWidget* widget);
double width(const QWidget* widget);
double height(const QWidget* widget);

} // namespace Twips
