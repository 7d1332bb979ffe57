#pragma once

#include "platform/Twips.h"

#include <QWidget>

// A plain container whose height is set in twips and kept by the layout of its parent. It
// can show a background picture, drawn at its top-left corner unscaled, and reports a
// double click on its own surface, the part that no child covers.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    Twips Height() const;
    bool setHeight(Twips height);
    Twips Left() const;
    // The inner height: the box has no border.
    Twips ScaleHeight() const;
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }

signals:
    void DblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};
