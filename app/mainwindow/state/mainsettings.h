#pragma once
// The main window's settings: every key it reads at start and writes at exit, held as
// named fields. One table (name, type, default, limits, field) drives loading, limiting
// and saving, so that the three can never disagree. Windows positions are twips, held
// in 32 bits (16-bit twips overflow on today's screens). frmMain owns one instance.

#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>

namespace zv {

class SettingsStore;

struct MainSettings
{
    // Stock
    int StockNMax = 5000;
    double StockSize = 0;      // bytes, the number as held
    double StockCheckDate = 0; // date value
    // Window (twips)
    float MainLeft = 0, MainTop = 0, MainWidth = 0, MainHeight = 0;
    int MeWindowState = 0;
    // Bookshelves and album lists
    int BookShelfN = 0;
    int BookShelfNo = -1;
    std::array<QString, 5> ShelfRootFolders;
    std::array<int, 5> ShelfInstanceNos{};
    int m_ListViewHN = 3;
    int m_ListIndexNo = 2;
    bool mnuFileListTitleDispChecked = true;
    // View and system
    int LargeThumbMax = 300;
    bool mnuBigThumbChecked = true;
    bool mnuViewFileNameChecked = true;
    bool m_ListDisplay = true;
    bool m_ListOverlay = true;
    int ChkSlideinChecked = 0;
    bool mnuViewToolbarChecked = true;
    bool mnuViewStatusBarChecked = true;
    int ExpertMode = 0;
    std::array<int, 6> ABMode{};
    int AviExcuteEnable = 0;
    int TakeDateCopyEnable = 1;
    QString m_SrcPhotoDefFolder;
    QString TwainSoureceName;
    int ToolTipTextDisplay = 1;
    // Explanation flags: 1 shows the explanation box before the operation
    int AlbumNameChangeDescription = 1, AlbumCopyDescription = 1, FileCopyDescription = 1, TrashMoveDescription = 1,
        SysTrashMoveDescription = 1, TrashBoxMoveDescription = 1, TrashBoxFolderMoveDescription = 1,
        TrashBoxDescription = 1, AlbumResizeDescription = 1, NewAlbumMakeDescription = 1, DropFileAddDescription = 1,
        NonEdgeDescription = 1, TemporaryOpenMsgDispDescription = 1, TmpOpenDescription = 1;
    int StockNoDisp = 0;
    // Display
    int DispBackColor = 0xDDDDDD;
    int HeightGradeDispPicture = 0;
    bool FullScreenTaskBar = true;
    float OverScan = 1.2f;
    int DisplayType = 0, MagDisplay = 1;
    int TitleDisplay = 1, TitleFontPoint = 20, TitleFontColor = 0xFFFFFF, TitleFontBold = 1;
    int CommentDisplay = 1, CommentFontPoint = 14, CommentFontColor = 0xFFFFFF, CommentFontBold = 0,
        CommentFileNameAdd = 0;
    int TakeDateDisplay = 1, TakeTimeDisplay = 1, TakeDateNengo = 1, TakeDateWeek = 1, TakeDateFontPoint = 14,
        TakeDateFontColor = 0xFFFFFF, TakeDateFontBold = 0;
    int MultiTitleDisplay = 1, MultiCommentDisplay = 1, MultiTakeDateDisplay = 1, MultiTakeTimeDisplay = 0,
        MultiDateNengo = 1, MultiTakeDateWeek = 1, MultiTextDisplayOuter = 0, MultiCommentFileNameAdd = 1;
    int FreeDispXN = 3, FreeDispYN = 3, WSpace = 4, HSpace = 4;
    int MailPicWidth = 1024, MailPicHeight = 768, CellularWidth = 240, CellularHeight = 320, CellularRotation = 1;
    float SlideDurationTime = 3, csSlideDurationTime = 0.2f;
    int ContShotEnable = 1, SlideRoopShow = 0, ToolCaption = 0;
    // Print
    int PaperMarginLeft = 3, PaperMarginRight = 3, PaperMarginTop = 3, PaperMarginBottom = 3;
    int PaperOrientation = 0;
    QString PrinterDevice;
    int PaperSizecx = 0, PaperSizecy = 0;
    // Start-up
    int ReproduceTreeView = 0, ReOpenLastOpenAlbum = 0;
    QString m_LastOpenAlbum;
    int ReproduceOnlyHDD = 1, ResearchNewAlbum = 0;
    float A4L = 3, A4T = 3, A4W = 204, A4H = 280;
};

// The defaults that depend on the machine: the window placement, the stock size, the
// printer and the clock.
struct MainSettingsDefaults
{
    float MainLeft = 0, MainTop = 0, MainWidth = 0, MainHeight = 0;
    double StockSizeDefault = 400000000;
    QString PrinterDevice;
    int PaperSizecx = 210, PaperSizecy = 297;
    double Now = 0;
};

enum class SettingType { Int16, Int32, Single, Boolean, Text, Number, Date };

struct MainSettingsIo
{
    // Reads every key (a value that cannot be converted gives the key's default). The
    // bookshelf and album-list keys are read only when keepShelves is true; otherwise
    // they take their reset values.
    static void load(MainSettings& s, const SettingsStore& store, const MainSettingsDefaults& defaults,
                     bool keepShelves);
    // Writes every key in the shutdown's order. The window position keys only when
    // windowNormal; StockCheckDate never (the stock clean-up writes it). afterStartupKeys
    // runs after "ReproduceTreeView" (the tree state and the registry values go there).
    static void save(const MainSettings& s, SettingsStore& store, bool windowNormal,
                     const std::function<void()>& afterStartupKeys = {});

    // The keys in reading spelling and their types, in the shutdown's order (for tests).
    static QList<QPair<QString, SettingType>> keys();
    // The value of a stored variant converted to a type; nothing when it cannot be.
    static std::optional<QVariant> convert(const QVariant& value, SettingType type);
};

} // namespace zv
