#pragma once
// The state and services the picture views share, handed to PicturePane, SlideShow and
// frmFullscreen by their owner: the control, the settings, the shell's values (SlideState,
// screen metrics), the open album, the tool records (SelPics), the views' own state and
// the host. All references outlive the views.

#include "app/mainwindow/state/pictureviewstate.h"

#include <QSize>
#include <QString>

namespace orvi {
class IORVI;
}

namespace zv {

struct MainSettings;
struct ShellState;
struct OpenAlbumState;
struct ToolRecords;
class ViewingHost;
class ViewPreparer;

struct ViewingContext
{
    orvi::IORVI& orvi;
    MainSettings& settings;
    ShellState& shell;
    OpenAlbumState& album;
    ToolRecords& records;
    PictureViewState& view;
    SlideState& slide;
    ViewingHost& host;
    ViewPreparer& preparer;
    QString dataFolder; // where the wallpaper bitmap is written
};

// DispXN x DispYN of a display type (1 x 1 but for types 2 to 4).
QSize displayGrid(int displayType, int freeDispXN, int freeDispYN);

} // namespace zv
