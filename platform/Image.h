#pragma once

#include "platform/Twips.h"

#include <QWidget>

// An invisible strip that reports the presses and releases of mouse buttons on it, with
// positions in twips in its own coordinates. It receives the release of every press it
// received, wherever the pointer is by then.
class Image : public QWidget {
    Q_OBJECT
public:
    explicit Image(QWidget* parent = nullptr);

signals:
    void MouseDown(int button, int shift, Twips x, Twips y);
    void MouseUp(int button, int shift, Twips x, Twips y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
