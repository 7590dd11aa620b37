/*
 * Opens the focus picture's record in a modal information window and copies back only the fields
 * the window changed. mnuEditPropaty_Click reads the record through ToolRecordProcedures and
 * builds a PicInfoPlace saying where the picture lives. It dims the views around the window, then
 * hands the edited record to writeBack, which compares each field with the control's current
 * value. Any write marks the album edited, and a change that can alter a caption also rearranges
 * the window layout.
 */
#include "app/mainwindow/commands/PictureInfoCommand.h"

#include "app/foundation/toolrecords.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "app/picturetools/camera/frmCameraInfo.h"
#include "app/picturetools/info/frmPicInfomation.h"
#include "control/IORVI.h"
#include "control/base/olevariant.h"

#include <QApplication>

#include <cmath>

namespace zv {

namespace {

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A display flag as a number; empty (and anything that is no number) counts as 0.
double flagValue(const QVariant& value)
{
    bool ok = false;
    const double n = orvi::variantText(value).toDouble(&ok);
    // A text that parses to infinity or NaN also counts as 0, so such a flag compares equal to an
    // empty one.
    return ok && std::isfinite(n) ? n : 0.0;
}

} // namespace

PictureInfoCommand::PictureInfoCommand(PictureEditContext& context) : m_ctx(context)
{
    // The default window, which setInfoWindow can replace so the command runs without a dialog. It
    // is parented to the active window, and its camera button opens frmCameraInfo for the path
    // built from the place and the record's FileName.
    m_window = [](const PicInfoPlace& place, orvi::PictureInfo& curPicInfo) {
        frmPicInfomation window(place, curPicInfo, QApplication::activeWindow());
        const QString path = PicInfoRules::pictureFilePath(place, curPicInfo.FileName);
        window.setCameraInfoWindow([path](QWidget* parent) { frmCameraInfo::showFor(path, parent); });
        window.exec();
        // The record is overwritten with the window's copy once exec returns, whatever the result
        // of exec was.
        curPicInfo = window.CurPicInfo();
    };
}

QString PictureInfoCommand::trimTitle(const QString& title)
{
    QString t = title;
    while (!t.isEmpty()) {
        if (t.endsWith(QLatin1Char(' ')) || t.endsWith(QChar(0x3000)))
            t.chop(1);
        else if (t.endsWith(QLatin1String("\r\n")))
            t.chop(2);
        else
            break;
    }
    return t;
}

bool PictureInfoCommand::writeBack(orvi::IORVI& c, int picNo, const orvi::PictureInfo& edited, bool& captionChanged)
{
    const auto i = int16_t(picNo);
    bool written = false;
    captionChanged = false;
    if (c.TakeDate(i) != edited.TakeDate) {
        c.setTakeDate(i, edited.TakeDate);
        written = captionChanged = true;
    }
    // Compared twice: the raw edit first, so an untouched title is left alone, then the trimmed
    // one, so an edit that only added trailing blanks writes nothing.
    if (!sameText(edited.Title, c.Title(i))) {
        const QString title = trimTitle(edited.Title);
        if (!sameText(title, c.Title(i))) {
            c.setTitle(i, title);
            written = captionChanged = true;
        }
    }
    if (!sameText(edited.Comment, c.Comment(i))) {
        c.setComment(i, edited.Comment);
        written = true;
    }
    if (c.NonOverScan(i) != edited.NonOverScan) {
        c.setNonOverScan(i, edited.NonOverScan);
        written = true;
    }
    // Flags compare as numbers, so "" and "0", or "1" and "1.0", count as equal and are not
    // rewritten.
    if (flagValue(edited.OpPicInfo0) != flagValue(c.OpPicInfo0(i))) {
        c.setOpPicInfo0(i, edited.OpPicInfo0);
        written = captionChanged = true;
    }
    if (flagValue(edited.OpPicInfo1) != flagValue(c.OpPicInfo1(i))) {
        c.setOpPicInfo1(i, edited.OpPicInfo1);
        written = captionChanged = true;
    }
    return written;
}

void PictureInfoCommand::mnuEditPropaty_Click()
{
    orvi::IORVI& c = m_ctx.orvi;
    const int focus = m_ctx.album.FocusPicNo;
    if (!c.AlbOpened() || c.PicN() < 1 || focus < 0 || focus >= c.PicN())
        return;
    orvi::PictureInfo curPicInfo = ToolRecordProcedures(c).GetPictureRecord(focus);
    PicInfoPlace place;
    place.PicInfoSource = QStringLiteral("Album");
    place.InfoPicNo = focus;
    place.AlbumOpenMode = m_ctx.album.AlbumOpenMode;
    place.OpenAlbFolder = m_ctx.album.OpenAlbFolder;
    place.AlbumInfoFolder = m_ctx.album.AlbumInfoFolder;

    m_ctx.host.RefreshViews(true);
    if (m_window)
        m_window(place, curPicInfo);
    m_ctx.host.RefreshViews(false);

    // The control ignores writes to an album open read-only; the window allows none there.
    bool captionChanged = false;
    if (writeBack(c, focus, curPicInfo, captionChanged))
        m_ctx.album.AlbEdited = true;
    if (captionChanged)
        m_ctx.host.ArrangeWindowLayout();
}

} // namespace zv
