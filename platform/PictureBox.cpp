#include "platform/PictureBox.h"

#include "platform/Twips.h"

#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

double PictureBox::Height() const
{
    return Twips::height(this);
}

bool PictureBox::setHeight(double height)
{
    if (height < 0)
        return false;
    setFixedHeight(Twips::toPixels(height));
    return true;
}

double PictureBox::Left() const
{
    return Twips::left(this);
}

double PictureBox::ScaleHeight() const
{
    return Twips::height(this);
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    emit DblClick();
}

void PictureBox::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}
