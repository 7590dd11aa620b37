#pragma once
// The captions of one shown picture, shared by the fitted view and the full-screen single
// picture: the title at the top, the shooting date and time at the bottom right, the
// comment (optionally with the file name) at the bottom, all as outlined text within the
// text frame. Returns the boxes the mouse handling reads. UI thread.

#include "app/mainwindow/viewing/viewlayout.h"
#include "control/base/pictureinfo.h"

namespace zv {

class DrawingSurface;
struct MainSettings;

// True when a per-picture switch (OpPicInfo0, OpPicInfo1) is on: anything but 0 or empty.
bool pictureSwitchOn(const QVariant& value);

// The date and time lines shown for the picture ("" when none) and the widest line's width.
QString captionDateText(DrawingSurface& surface, const orvi::PictureInfo& rec, const MainSettings& settings,
                        int& width);

// The captions printed over the picture drawn at `picture`, in the frame around it. A small
// picture's frame reaches past it onto the background: a line of its captions there is drawn
// in the colour that reads on the background, black or white, not in the colour set for
// writing on pictures. A notice (why a picture shows only in part) is the first line of the
// comment's box (kept where a long comment is cut), shown whether comments are or not. A
// title whose first line would run under keepClear (the counter box) starts below it.
CaptionBoxes drawSingleCaptions(DrawingSurface& surface, const orvi::PictureInfo& rec, const MainSettings& settings,
                                int frameLeft, int frameTop, int frameWidth, int frameHeight, int margin,
                                const QRect& picture, const QString& notice = {}, const QRect& keepClear = {});

} // namespace zv
