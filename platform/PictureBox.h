#pragma once

#include <QWidget>

// A plain container whose height is set in twips and kept by the layout of its parent. It
// reports a double click on its own surface, the part that no child covers.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    double Height() const;
    bool setHeight(double height);
    double Left() const;
    // The inner height: the box has no border.
    double ScaleHeight() const;

signals:
    void DblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
