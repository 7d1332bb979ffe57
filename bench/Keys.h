#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

// A key pressed and released on the widget, as the user types it.
inline void press(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                  const QString& text = QString())
{
    QKeyEvent pressed(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&widget, &pressed);
    QKeyEvent released(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&widget, &released);
}

// A character typed at the caret.
inline void typeCharacter(QWidget& widget)
{
    press(widget, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
}
