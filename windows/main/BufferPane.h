#pragma once

#include "platform/PictureBox.h"
#include "platform/Twips.h"

class Image;
class RichTextBox;

// The buffer pane along the frame's bottom edge: the buffer rtfLog, and above it the
// splitter strip imgSplitter by which the user makes the pane taller or shorter. The pane
// lays out its two controls for the frame's inner size and works out the height a drag of
// the strip asks for; the frame decides when either happens.
class BufferPane : public PictureBox {
    Q_OBJECT
public:
    explicit BufferPane(QWidget* parent);

    Image* const imgSplitter;
    RichTextBox* const rtfLog;

    // Places the strip and the buffer for a frame whose inner area is width by height.
    // Each step is tried on its own: one that would set a negative size does nothing.
    void layOut(Twips width, Twips height);

    // A press on the strip at y, in the strip's own coordinates.
    void splitterPressed(Twips y);
    // The release of that press at y: the pane takes the height the drag asks for, or
    // stays as it is when that would be lower than the least height. Returns whether the
    // pane took a new height.
    bool splitterReleased(Twips y);

private:
    float splitterStartY = 0;
};
