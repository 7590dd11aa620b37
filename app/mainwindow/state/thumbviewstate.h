#pragma once
// ThumbViewState: the thumbnail view's shared state, owned by frmMain and handed to
// ThumbnailPane by reference. Field names are those the main window's procedures use.

namespace zv {

struct ThumbViewState
{
    // View options (settings "mnuBigThumbChecked", "mnuViewFileNameChecked", "LargeThumbMax").
    int m_ThumbSize = 2; // 1 small, 2 big
    bool m_ThumbFileNameDisp = true;
    int LargeThumbMax = 300;

    // False while the layout runs (and until the window has loaded): the paint, scroll and
    // wheel handlers then do nothing.
    bool m_LayoutReady = true;

    // The grid as last laid out and drawn into the canvas.
    int m_ThumbSizeInUse = 1;
    int m_ThumbHN = 0; // columns of the canvas; 0 before the first drawing
    int m_ThumbVN = 0; // rows
    int m_ThumbCanvasH = 0;
    int m_ThumbScrollY = 0;
    int m_DispAreaH = 0;

    // Focus picture of the open album, -1 for none.
    int FocusPicNo = 0;
    bool m_ThumbViewFocused = false;

    // Press recorded for the move and release handlers.
    bool m_ThumbPressPending = false;
    int m_ThumbPressX = 0;
    int m_ThumbPressY = 0;

    // Gestures under way.
    bool m_PicMoving = false;
    int m_MovingPicNo = -1;
    bool m_AutoScrollUp = false;
    int m_DragCopyKind = 0; // kind of copies of a drag out
    // The drag's source, button and m_PicDragging are the window's PendingPasteState.

    // Settings the view reads.
    int ExpertMode = 0;
    int DropFileAddDescription = 1;
    int TakeDateCopyEnable = 1;
    int AviExcuteEnable = 0;
    int MailPicWidth = 1024;
    int MailPicHeight = 768;
    int CellularWidth = 240;
    int CellularHeight = 320;
    int CellularRotation = 0;

    // Set while a batch creation of album information runs; a left press asks it to stop.
    bool BatchRunning = false;
    bool BatchQuit = false;
};

} // namespace zv
