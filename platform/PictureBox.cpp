/*
 * Converts between twips and the widget's pixel geometry, and paints the stored picture behind any
 * child widgets.
 */
#include "platform/PictureBox.h"

#include "platform/Twips.h"

#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

Twips PictureBox::Height() const
{
    return TwipsGeometry::height(this);
}

bool PictureBox::setHeight(Twips height)
{
    // A negative height is refused and the old one stays; zero is accepted.
    if (height < 0_tw)
        return false;
    // Sets the minimum and maximum alike, so the parent's layout cannot stretch or shrink the box.
    setFixedHeight(height.toPixels());
    return true;
}

Twips PictureBox::Left() const
{
    return TwipsGeometry::left(this);
}

Twips PictureBox::ScaleHeight() const
{
    return TwipsGeometry::height(this);
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    emit DblClick();
}

void PictureBox::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    // Only schedules the repaint; a null picture leaves the background bare.
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}
