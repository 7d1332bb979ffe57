#pragma once

class QWidget;

// A length or position in twips (1/1440 inch), the unit the windows measure in. It is a
// type of its own so that twips and Qt's pixels cannot be mixed by mistake: a number
// becomes twips only explicitly (Twips(1500) or 1500_tw), and pixels come only from
// toPixels() and fromPixels(), at the screen's logical resolution (15 twips to a pixel at
// 96 dpi).
class Twips {
public:
    constexpr Twips() = default;
    constexpr explicit Twips(double twips) : m_twips(twips) {}
    constexpr double value() const { return m_twips; }

    int toPixels() const;
    static Twips fromPixels(int pixels);

    friend constexpr Twips operator-(Twips a, Twips b) { return Twips(a.m_twips - b.m_twips); }
    friend constexpr bool operator<(Twips a, Twips b) { return a.m_twips < b.m_twips; }
    friend constexpr bool operator>(Twips a, Twips b) { return b < a; }

private:
    double m_twips = 0;
};

constexpr Twips operator""_tw(unsigned long long twips)
{
    return Twips(double(twips));
}

// A widget's place in twips. The setters stand in for assigning a control's Left, Width and
// Height: a negative size is refused (nothing changes and the call returns false), so that
// a layout can try each step on its own and skip the ones that cannot be done.
namespace TwipsGeometry {

void setLeft(QWidget* widget, Twips left);
bool setWidth(QWidget* widget, Twips width);
bool setHeight(QWidget* widget, Twips height);
bool move(QWidget* widget, Twips left, Twips top, Twips width, Twips height);

// One row of a window's table of places: a control and its design place.
struct Place {
    QWidget* control;
    Twips left, top, width, height;
};
bool move(const Place& place);

Twips left(const QWidget* widget);
Twips width(const QWidget* widget);
Twips height(const QWidget* widget);

// A window's outer size, frame and caption included.
Twips outerWidth(const QWidget* window);
Twips outerHeight(const QWidget* window);

} // namespace TwipsGeometry
