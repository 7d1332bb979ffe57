/*
 * Turns mouse presses and releases into signals, with buttons and modifiers as bit sets and
 * positions cut to whole pixels before they become twips.
 */
#include "platform/Image.h"

#include "platform/InputState.h"
#include "platform/Twips.h"

#include <QMouseEvent>

Image::Image(QWidget* parent) : QWidget(parent) {}

void Image::mousePressEvent(QMouseEvent* event)
{
    // QWidget's own handler is not called, since it would ignore the event and let the press go on
    // to the parent.
    emit MouseDown(InputState::buttonValue(event->button()),
                   InputState::shiftValue(event->modifiers()),
                   Twips::fromPixels(int(event->position().x())),
                   Twips::fromPixels(int(event->position().y())));
}

void Image::mouseReleaseEvent(QMouseEvent* event)
{
    emit MouseUp(InputState::buttonValue(event->button()),
                 InputState::shiftValue(event->modifiers()),
                 Twips::fromPixels(int(event->position().x())),
                 Twips::fromPixels(int(event->position().y())));
}
