#include "app/mainwindow/thumbnails/wheeltarget.h"

namespace zv {

WheelTargetChoice WheelTargetChoice::choose(const WheelTargetInput& in)
{
    WheelTargetChoice c;
    if (in.pane < 0 || in.pane > 2) {
        c.ignored = true;
        return c;
    }
    // The first rule that applies decides.
    if (in.magnifiedFrameShown) {
        c.target = 3;
    } else if (in.pane == 0 || in.fullScreenShown || in.fullFrameShown) {
        c.target = 0;
    } else if (!in.listDisplay) {
        c.target = 1;
    } else if (in.listOverlay) {
        if (in.listIndexNo == 0) {
            // The folder tree scrolls itself: the window lets the wheel go to it.
            c.target = in.paneVisible ? 0 : 1;
            c.focus = in.paneVisible ? Focus::TreeView : Focus::ThumbnailView;
        } else {
            c.target = in.paneVisible ? 2 : 1;
        }
    } else if (in.listIndexNo == 0) {
        c.target = in.pane == 2 ? 0 : 1;
        c.focus = in.pane == 2 ? Focus::TreeView : Focus::ThumbnailView;
    } else {
        c.target = in.pane;
    }
    return c;
}

} // namespace zv
