#pragma once
// The values the main window hands the system settings dialog and reads back after it:
// each member carries the settings value of the same name. Filled just before the
// dialog is shown and applied after it closes.

#include <array>

namespace zv {

struct SystemSettingExchange
{
    int FormSizeReset = 0;
    int LISTDISPLAY = 1, LISTOVERLAY = 1;
    int ListViewHN = 3;
    int ChkSlideinChecked = 0;
    int mnuViewToolbarChecked = 1, mnuViewStatusBarChecked = 1, mnuBigThumbChecked = 1, mnuViewFileNameChecked = 1;
    // The thirteen explanation flags in the order of the dialog's boxes: AlbumCopy,
    // FileCopy, TrashMove, NonEdge, DropFileAdd, AlbumNameChange, AlbumResize,
    // NewAlbumMake, TrashBoxFolderMove, TrashBox, TmpOpen, TrashBoxMove, SysTrashMove.
    std::array<int, 13> Descriptions{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int AviExcuteEnable = 0, TakeDateCopyEnable = 1;
    int StockNMax = 5000;
    double StockSize = 0; // bytes
};

} // namespace zv
