#pragma once

#include <QWidget>

// A plain container whose height is set in twips and kept by the layout of its parent.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    double Height() const;
    bool setHeight(double height);
    double Left() const;
    // The inner height: the box has no border.
    double ScaleHeight() const;
};
