#pragma once
// ThumbMenuRules: the small rules around the thumbnail view's popup menus and the left
// pane's edge, as values: which on/off items of the edit menu are enabled for the focus
// picture, where the paste naming dialog stands, and where the pointer reveals the
// overlaid album-list pane. Widget-free.

#include <QPoint>
#include <QRect>

namespace zv {

struct EditMenuFlags
{
    // The six on/off items; all enabled unless the focus picture alone decides.
    bool mnuNonOverScan = true;
    bool mnuDoOverScan = true;
    bool mnuDispFileName = true;
    bool mnuNoDispFileName = true;
    bool mnuDispDate = true;
    bool mnuNoDispDate = true;
    bool mnuBackFileName = false;
};

struct ThumbMenuRules
{
    // otherSelected: a picture other than the focus picture is selected. fileNameShown and
    // dateShown: the focus picture's OpPicInfo0 and OpPicInfo1 equal 1. renamed: its
    // OriginFileName differs from its FileName (case ignored); exhibitionSettings: the
    // album's sFolder holds pdsinfo.afi.
    static EditMenuFlags editMenu(bool otherSelected, bool nonOverScan, bool fileNameShown, bool dateShown,
                                  bool renamed, bool exhibitionSettings);

    // Top-left corner, in screen twips, of the paste naming dialog for a press at the screen
    // point pressTwips: 720 twips below it, pulled back so that 4680 x 4020 twips fit inside
    // the work area on the right and at the bottom (never moved on the left or top).
    static QPoint pasteDialogPlace(QPoint pressTwips, const QRect& workAreaTwips);

    // The pointer beside the current tab's button reveals the hidden overlaid pane: x < 8 and
    // y inside the tab's band (bounds excluded).
    static bool revealsListPane(int tab, double x, double y);
};

} // namespace zv
