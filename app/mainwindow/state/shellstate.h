#pragma once
// The main window's own values worked out at start and read by its parts: screen
// metrics, view flags, formats, the printer's paper, and the shutdown's flags.
// frmMain owns the one instance.

#include "app/foundation/mousewheel.h"

#include <QString>

#include <array>

namespace zv {

struct ShellState
{
    double TwipsPerPixelX = 15, TwipsPerPixelY = 15;
    int m_ThumbSize = 2; // 2 big thumbnails, 1 small
    bool m_ThumbFileNameDisp = true;
    QString PicFilePattern;
    QString m_CaptionBase;
    std::array<int, 3> m_ListDrawn{};
    int m_ListViewVN = 11;
    bool m_LayoutReady = false;
    int RealSizeMagNo = 4;
    // What the mouse wheel moves and the positions it asks for (WheelTarget, WheelThumbPos,
    // WheelThumbStep, WheelListPos, RealSizeMag, WheelZoomEnable): one set for the window.
    WheelState wheel;
    QString TakeDateFormat, MultiTakeDateFormat;
    int FullScreenWidth = 0, FullScreenHeight = 0;
    int PaperIndex = -1;
    QString PaperName = QStringLiteral("---");
    int NonEdgePrint = 0;
    double DispCopyAreaRatio = 0;
    int m_CutPicNo = -1;
    int SlideState = 0;
    int SlideInStepN = 10;
    double StockSizeDefault = 0;

    bool ResetSettingsAtExit = false;
    bool m_Unloading = false;
    bool m_Downloading = false;
    // False when the load stopped early or the settings file could not be read: the
    // shutdown then writes no settings.
    bool m_LoadCompleted = false;
    // False when the stock table file existed but could not be read: the shutdown then
    // leaves it as it is.
    bool m_StockTableTrusted = true;
};

} // namespace zv
