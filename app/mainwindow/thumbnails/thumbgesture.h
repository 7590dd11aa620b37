#pragma once
// ThumbGesture: what a press in the thumbnail view means, decided when the pointer has
// moved 16 pixels with the button held or when the button is released, and the selection
// rules those gestures apply. Widget-free: the view passes the button, the modifier bits
// (1 Shift, 2 Ctrl, 4 Alt) and the hit of the point.

#include "app/mainwindow/thumbnails/thumbgeometry.h"

#include <QList>

namespace zv {

struct ThumbGesture
{
    enum class Kind {
        None,
        PictureMove, // Shift-drag of one picture inside the grid
        DragOut,     // copies of pictures to other programs; copyKind tells which
        ExpertDrag,  // pictures to another album; treeButton tells the button
        Toggle,      // the focus picture's selection mark
        RangeSelect, // Shift on a number strip
        AllOrNone,   // Alt on a number strip
        AlbumMenu,
        EditMenu,
        FileNameMenu,
        ShowPicture,
        Property,
        CameraInfo,
    };
    Kind kind = Kind::None;
    int copyKind = 0;   // DragOut: 0 mail, 1 full size, 2 small, 3 unchanged files, 4 phone
    int treeButton = 0; // ExpertDrag: 1 left, 2 right

    static constexpr int kStartDistance = 16;

    // True when the pointer at (x, y) is far enough from the press to start a gesture.
    static bool farEnough(double x, double y, int pressX, int pressY);
    // The gesture a 16-pixel move starts over the given hit (expertMode 0 disables the
    // expert drag; a read-only album gets no picture move).
    static ThumbGesture forMove(int button, int shift, const ThumbHit& hit, bool expertMode, bool readOnly);
    // The click a release completes.
    static ThumbGesture forRelease(int button, int shift, const ThumbHit& hit);
};

// Selection rules over the album's marks (index = picture number). Each returns the pictures
// whose mark changed, in the order they were changed.
struct ThumbSelection
{
    // Shift range: selects F and, when a picture before F is selected, every picture between
    // it and F. Nothing when F is selected already or out of range.
    static QList<int> range(QList<bool>& selected, int focusPicNo);
    // Alt: all selected -> none; none -> all; mixed -> none when F is selected, else all.
    static QList<int> allOrNone(QList<bool>& selected, int focusPicNo);
};

} // namespace zv
