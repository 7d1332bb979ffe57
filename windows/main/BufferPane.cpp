#include "windows/main/BufferPane.h"

#include "platform/Image.h"
#include "platform/RichTextBox.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr Twips designHeight = 1815_tw;
// The strip covers the top of the pane, and the buffer starts right under it.
constexpr Twips splitterHeight = 100_tw;
// The buffer keeps 50 twips clear of the pane's left edge and ends 50 twips short of the
// frame's inner width.
constexpr Twips bufferLeft = 50_tw;
constexpr Twips bufferWidthShortfall = 100_tw;
// The height the buffer is moved to, short of the frame's inner height; it stays only when
// the pane is too low to give the buffer its room below.
constexpr Twips bufferHeightShortfall = 100_tw;
// Lines wrap this far short of the buffer's width.
constexpr Twips rightMarginShortfall = 200_tw;
// The room left free below the buffer.
constexpr Twips bottomRoom = 200_tw;
// A drag of the splitter never makes the pane lower than this, in twips.
constexpr float leastHeight = 500;

} // namespace

BufferPane::BufferPane(QWidget* parent)
    : PictureBox(parent), imgSplitter(new Image(this)), rtfLog(new RichTextBox(this))
{
    setObjectName(u"PicLog"_s);
    setHeight(designHeight);
    rtfLog->setObjectName(u"rtfLog"_s);
    imgSplitter->setObjectName(u"imgSplitter"_s);
    imgSplitter->setCursor(Qt::SizeVerCursor);
    const TwipsGeometry::Place places[] = {
        {rtfLog, 120_tw, 240_tw, 6015_tw, 1455_tw},
        {imgSplitter, 0_tw, 0_tw, 3030_tw, 105_tw},
    };
    for (const TwipsGeometry::Place& place : places)
        TwipsGeometry::move(place);
}

void BufferPane::layOut(Twips width, Twips height)
{
    TwipsGeometry::setLeft(imgSplitter, Left());
    TwipsGeometry::setWidth(imgSplitter, width);
    TwipsGeometry::setHeight(imgSplitter, splitterHeight);
    rtfLog->Move(bufferLeft, splitterHeight, width - bufferWidthShortfall,
                 height - bufferHeightShortfall);
    rtfLog->setRightMargin(rtfLog->Width() - rightMarginShortfall);
    rtfLog->setHeight(ScaleHeight() - bottomRoom);
}

void BufferPane::splitterPressed(Twips y)
{
    splitterStartY = float(y.value());
}

bool BufferPane::splitterReleased(Twips y)
{
    // Worked out in single precision, the precision the press was kept in.
    const float v = float(Height().value()) + splitterStartY - float(y.value());
    if (v < leastHeight)
        return false;
    setHeight(Twips(v));
    hide();
    show();
    return true;
}
