#pragma once
// The state of the picture views that the main window's parts share: which face is shown
// (picture pane, full-screen window), what the last fitted drawing left for the mouse,
// the magnification, and the slide show's own values beside the SlideState number that
// the shell keeps. frmMain's viewing part owns one of each.

#include "app/mainwindow/state/captionboxes.h"

namespace zv {

struct PictureViewState
{
    bool FullFrameShown = false;  // the picture pane covers the thumbnails (types 5, 6)
    bool FullScreenShown = false; // the full-screen window is open: showing is refused
    bool m_FrameDrawing = false;
    int m_FrameMagnification = 1;
    CaptionBoxes m_Frame; // caption and wallpaper boxes of the last fitted drawing
    bool m_FramePannable = false;
    bool PanActive = false;
    int PanStartX = 0, PanStartY = 0, PanStartHValue = 0, PanStartVValue = 0;
};

struct SlideState
{
    bool SlideNoContShot = false; // started by a right click: no continuous-shot interval
    double m_SlideProgress = 0;   // countdown steps since the last slide change, 0..10
};

} // namespace zv
