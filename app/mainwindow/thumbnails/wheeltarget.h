#pragma once
// SwitchWheelTarget's choice: which part of the main window the mouse wheel moves, and
// where the keyboard focus goes with it, from the part the user works in and the
// window's state. Widget-free; frmMainThumbnails applies the choice (WheelTarget, the
// focus, the wheel hook and Timer6).

namespace zv {

struct WheelTargetInput
{
    int pane = 0;                     // 0 neither, 1 the thumbnail view, 2 the left pane
    bool magnifiedFrameShown = false; // DisplayType 6 with picFullFrame visible
    bool fullScreenShown = false;
    bool fullFrameShown = false;
    bool listDisplay = true;  // m_ListDisplay
    bool listOverlay = true;  // m_ListOverlay
    int listIndexNo = 0;      // 0 folder tree, 1 to 3 album lists
    bool paneVisible = false; // fraListView visible
};

struct WheelTargetChoice
{
    enum class Focus { None, TreeView, ThumbnailView };

    bool ignored = false; // pane is not 0, 1 or 2: nothing changes
    int target = 0;       // 0 nothing, 1 thumbnails, 2 album cards, 3 magnification
    Focus focus = Focus::None;

    static WheelTargetChoice choose(const WheelTargetInput& in);
};

} // namespace zv
