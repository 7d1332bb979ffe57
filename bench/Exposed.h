#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWidget>
#include <QWindow>

// Shows the widget's window and waits until the platform has exposed it, which paints it
// for the first time. Before that a window is not on the screen and a repaint draws
// nothing, so a timing of it would measure nothing.
inline void showExposed(QWidget& widget)
{
    widget.show();
    const QWindow* window = widget.window()->windowHandle();
    const QDeadlineTimer deadline(5000);
    while (window && !window->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
