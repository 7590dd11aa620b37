#pragma once
// PictureInfoCommand: the Edit menu's picture information (mnuEditPropaty), also opened from
// the thumbnails. It shows the focus picture's record in the picture information window and
// writes back into the album what the window changed: the shooting date, the title (its
// trailing blanks and line breaks taken off), the comment, the over-scan and the two
// display flags. UI thread.

#include "app/mainwindow/commands/pictureedithost.h"
#include "app/picturetools/info/picinforules.h"

#include <functional>

namespace zv {

class PictureInfoCommand
{
public:
    // Shows the window modally for the record, which it leaves holding the edits.
    using InfoWindow = std::function<void(const PicInfoPlace& place, orvi::PictureInfo& curPicInfo)>;

    explicit PictureInfoCommand(PictureEditContext& context);

    void setInfoWindow(InfoWindow window) { m_window = std::move(window); }

    void mnuEditPropaty_Click();

    // The title as stored: trailing " ", "　" and CR LF pairs taken off.
    static QString trimTitle(const QString& title);
    // Writes back the fields that differ (texts compared without regard to case, flags as
    // numbers with empty as 0). True when something was written; captionChanged tells whether a
    // thumbnail caption may have changed.
    static bool writeBack(orvi::IORVI& control, int picNo, const orvi::PictureInfo& edited, bool& captionChanged);

private:
    PictureEditContext& m_ctx;
    InfoWindow m_window;
};

} // namespace zv
