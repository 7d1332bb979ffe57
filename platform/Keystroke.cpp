/*
 * Posts a key press and its release to the application's event queue, to be delivered together in
 * one later call.
 */
#include "platform/Keystroke.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace Keystroke {

void sendLater(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QMetaObject::invokeMethod(
        qApp,
        [key, modifiers] {
            // Looked up only now, because the handler that queued the key may have moved the
            // focus; without a focused widget the key is dropped.
            QWidget* target = QApplication::focusWidget();
            if (!target)
                return;
            QKeyEvent press(QEvent::KeyPress, key, modifiers);
            QKeyEvent release(QEvent::KeyRelease, key, modifiers);
            QApplication::sendEvent(target, &press);
            QApplication::sendEvent(target, &release);
        },
        Qt::QueuedConnection);
}

} // namespace Keystroke
