#pragma once
// CaptionBoxes: where the caption boxes of a drawn picture lie. A value of the picture
// views' state (PictureViewState keeps the last drawing's) that viewing/viewlayout computes.

namespace zv {

// Where the captions and the wallpaper band of a single drawn picture lie (pixels of the
// drawing surface). The date fields are all 0 when no date is drawn.
struct CaptionBoxes
{
    int titleLeft = 0, titleRight = 0, titleTop = 0, titleBottom = 0, titleHitBottom = 0;
    int commentLeft = 0, commentRight = 0, commentTop = 0, commentHitTop = 0, commentBottom = 0;
    int dateLeft = 0, dateRight = 0, dateTop = 0, dateHitTop = 0, dateBottom = 0;
    int wallLeft = 0, wallTop = 0, wallRight = 0, wallBottom = 0;
};

} // namespace zv
