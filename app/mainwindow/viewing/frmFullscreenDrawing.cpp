// frmFullscreen's drawing: one picture filling the area with its captions and counter
// (display type 0), a page of captioned cells (types 1 to 4), the display copy each picture
// is read from, and the next picture made ready while this one shows. The window, its keys
// and the slide show are in frmFullscreen.cpp.

#include "app/mainwindow/viewing/frmFullscreen.h"

#include "app/foundation/derivednames.h"
#include "app/foundation/formatting.h"
#include "app/foundation/textdrawing.h"
#include "app/foundation/toolrecords.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "app/mainwindow/state/shellstate.h"
#include "app/mainwindow/viewing/displaycopies.h"
#include "app/mainwindow/viewing/picturecaptions.h"
#include "app/mainwindow/viewing/viewplaceholder.h"
#include "app/mainwindow/viewing/viewpreparer.h"
#include "platform/imaging/imagedraw.h"
#include "platform/imaging/imageops.h"
#include "platform/imaging/imagereasons.h"
#include "platform/picturebox/picturebox.h"
#include "platform/picturebox/textlines.h"
#include "platform/text/fontalias.h"
#include "platform/text/linebreaking.h"
#include "platform/text/olecolor.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace zv {

namespace {

// The room a caption keeps between its end and the counter box.
constexpr int kCounterGap = 4;

} // namespace

void frmFullscreen::drawCurrent()
{
    if (m_ctx.settings.DisplayType == 0)
        ShowFullscreenPicture(m_ctx.album.FocusPicNo);
    else
        ShowFullscreenScreen(m_ctx.album.FocusPicNo);
}

DisplayCopyContext frmFullscreen::copyContext() const
{
    DisplayCopyContext c;
    c.albumOpenMode = m_ctx.album.AlbumOpenMode;
    c.heightGradeDispPicture = m_ctx.settings.HeightGradeDispPicture;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize px = screen ? screen->size() : m_area.size();
    c.copyThreshold = double(px.width()) * px.height() * 1.67;
    c.fullScreenWidth = m_ctx.shell.FullScreenWidth > 0 ? m_ctx.shell.FullScreenWidth : m_geo.areaWidth;
    c.fullScreenHeight = m_ctx.shell.FullScreenHeight > 0 ? m_ctx.shell.FullScreenHeight : m_geo.areaHeight;
    c.overScan = m_ctx.settings.OverScan;
    c.pFolder = m_ctx.album.AlbPFolder.isEmpty() ? m_ctx.album.AlbumInfoFolder + QStringLiteral("/pFolder")
                                                 : m_ctx.album.AlbPFolder;
    return c;
}

ViewPicture frmFullscreen::MakeAndLoadPicture(int picNo, QSize cover)
{
    const orvi::PictureInfo& rec = m_ctx.records.SelPics[size_t(picNo)];
    const DisplayCopyContext c = copyContext();
    DeletePFolderFiles(m_ctx.album.AlbumInfoFolder, rec.FileName);
    const DisplayCopyPlan plan = planDisplayCopy(c, rec.PicWidth, rec.PicHeight, rec.NonOverScan, rec.FileName);
    const QString source = viewSourcePath(m_ctx.album.OpenAlbFolder, m_ctx.album.AlbumInfoFolder, rec.FileName,
                                          rec.PicModified, m_ctx.settings.AviExcuteEnable);
    return m_ctx.preparer.load(plan, source, plan.wanted ? QSize() : cover);
}

void frmFullscreen::prepareNext(int picNo)
{
    // The neighbour in the direction of travel: paging and slide steps go forward.
    const int next = FindNextPicture(picNo, 1);
    if (next == picNo || m_ctx.settings.DisplayType != 0)
        return;
    const orvi::PictureInfo& rec = m_ctx.records.SelPics[size_t(next)];
    const DisplayCopyContext c = copyContext();
    const DisplayCopyPlan plan = planDisplayCopy(c, rec.PicWidth, rec.PicHeight, rec.NonOverScan, rec.FileName);
    const QString source = viewSourcePath(m_ctx.album.OpenAlbFolder, m_ctx.album.AlbumInfoFolder, rec.FileName,
                                          rec.PicModified, m_ctx.settings.AviExcuteEnable);
    m_ctx.preparer.prepare(plan, source, plan.wanted ? QSize() : QSize(m_geo.areaWidth, m_geo.areaHeight));
}

void frmFullscreen::ShowFullscreenPicture(int picNo)
{
    const int n = m_ctx.records.SelPicN;
    if (n <= 0 || picNo < 0 || picNo >= n)
        return;
    const MainSettings& s = m_ctx.settings;
    m_Drawing = true;
    setButtonsVisible(true);
    const ViewPicture pic = MakeAndLoadPicture(picNo, QSize(m_geo.areaWidth, m_geo.areaHeight));
    const orvi::PictureInfo& rec = m_ctx.records.SelPics[size_t(picNo)];
    const int rim = roundPx(60 / m_ctx.shell.TwipsPerPixelX);
    PictureCanvas& canvas = m_box->canvas();
    canvas.cls();
    if (pic.ok()) {
        m_last = fullscreenPicture(m_geo, pic.pixelSize.width(), pic.pixelSize.height(), s.MagDisplay, s.OverScan,
                                   rec.NonOverScan, rim);
        QImage image = pic.image;
        if (m_last.magnification > 1 || (m_last.fitted && s.HeightGradeDispPicture == 1))
            image = resized(image, m_last.drawWidth, m_last.drawHeight);
        canvas.paintPicture(image, m_last.drawLeft, m_last.drawTop, m_last.drawWidth, m_last.drawHeight);
    } else {
        // Its place with the reason, its captions and its counter: never the picture before.
        const QSize place = placeholderSize(QSize(m_geo.areaWidth, m_geo.areaHeight), rec.PicWidth, rec.PicHeight);
        m_last = fullscreenPicture(m_geo, place.width(), place.height(), 0, s.OverScan, true, rim);
        drawPicturePlaceholder(canvas, QRect(m_last.drawLeft, m_last.drawTop, m_last.drawWidth, m_last.drawHeight),
                               viewFailureReason(pic));
    }
    const int margin = roundPx(m_geo.areaWidth * 0.005 + 4);
    m_boxes = drawSingleCaptions(canvas, rec, s, m_last.textLeft, m_last.textTop, m_last.textWidth, m_last.textHeight,
                                 margin, QRect(m_last.drawLeft, m_last.drawTop, m_last.drawWidth, m_last.drawHeight),
                                 incompleteReasonForUser(pic.incomplete), counterArea());
    QString counter = QString::number(picNo + 1) + QLatin1Char('/') + QString::number(n);
    if (m_last.magnification > 1)
        counter += QStringLiteral("(×") + QString::number(m_last.magnification) + QLatin1Char(')');
    m_buttons[1]->setText(counter);
    m_box->update();
    m_Drawing = false;
    prepareNext(picNo);
}

void frmFullscreen::ShowFullscreenScreen(int picNo)
{
    const int n = m_ctx.records.SelPicN;
    if (n <= 0)
        return;
    m_Drawing = true;
    m_StopDrawing = false;
    double commentH = 0, dateH = 0;
    const PageGrid grid = pageGridForTexts(commentH, dateH);
    const QList<int> page = pagePictures(picNo);
    m_box->canvas().cls();
    bool complete = true;
    for (int row = 0; row < m_DispYN && complete; ++row) {
        for (int col = 0; col < m_DispXN; ++col) {
            const int k = m_DispXN * row + col;
            if (k >= page.size()) {
                complete = false;
                break;
            }
            // A picture that cannot be read takes its cell as its place with the reason; the
            // page goes on with the next one.
            drawPageCell(page[k], row, col, grid, commentH, dateH);
            const int p = page[k];
            m_buttons[1]->setText(m_DispPicN == 1
                                      ? QString::number(p + 1) + QLatin1Char('/') + QString::number(n)
                                      : QString::number(picNo + 1) + QLatin1Char('-') + QString::number(p + 1));
            m_box->update();
            QCoreApplication::processEvents();
            if (m_StopDrawing) {
                complete = false;
                break;
            }
        }
        if (complete) {
            QCoreApplication::processEvents();
            if (m_StopDrawing)
                complete = false;
        }
    }
    if (complete)
        setButtonsVisible(true);
    m_box->update();
    m_Drawing = false;
}

PageGrid frmFullscreen::pageGridForTexts(double& commentH, double& dateH)
{
    // Texts shown outside the pictures take their rows above and below each cell.
    const MainSettings& s = m_ctx.settings;
    PictureCanvas& canvas = m_box->canvas();
    double w = 0, titleH = 0;
    MeasureText(canvas, QStringLiteral("タイトルの高さ"), m_MultiTitlePoint, s.TitleFontBold, w, titleH);
    MeasureText(canvas, QStringLiteral("コメントの高さ"), m_MultiCommentPoint, s.CommentFontBold, w, commentH);
    MeasureText(canvas, QStringLiteral("2001:10:19"), m_MultiDatePoint, s.TakeDateFontBold, w, dateH);
    // A line is measured as its em box, but the glyphs of a file name ("(", "_", "g") reach
    // below it: the row under the pictures takes them in too, or the next row's pictures
    // cover their lower part.
    auto below = [&](double points, int bold) {
        const QFont font = pictureFont(points, bold != 0, fontFamilyFor(canvas.fontName()));
        const double em = textLineHeight(font) - textBaseline(font);
        return std::max(0.0, QFontMetricsF(font).descent() - em) * canvas.unitsPerPixel();
    };
    // The lines' heights with that: a line written on the bottom of its picture is raised as
    // much, so that its glyphs stay on the picture.
    commentH += below(m_MultiCommentPoint, s.CommentFontBold);
    dateH += below(m_MultiDatePoint, s.TakeDateFontBold);
    const bool outer = s.MultiTextDisplayOuter == 1;
    const int tr = outer && s.MultiTitleDisplay == 1 ? roundPx(titleH) : 0;
    const int br = outer && s.MultiCommentDisplay == 1    ? roundPx(commentH)
                   : outer && s.MultiTakeDateDisplay == 1 ? roundPx(dateH)
                                                          : 0;
    return pageGrid(m_geo, m_DispXN, m_DispYN, s.WSpace, s.HSpace, tr, br);
}

void frmFullscreen::drawPageCell(int p, int row, int col, const PageGrid& grid, double commentH, double dateH)
{
    const MainSettings& s = m_ctx.settings;
    const orvi::PictureInfo& rec = m_ctx.records.SelPics[size_t(p)];
    const int cx = cellX(m_geo, grid, col, s.WSpace), cy = cellY(m_geo, grid, row, s.HSpace);
    const ViewPicture pic = MakeAndLoadPicture(p, QSize(grid.cellWidth, grid.cellHeight));
    CellPicture cp;
    if (pic.ok()) {
        cp = cellPicture(grid.cellWidth, grid.cellHeight, cx, cy, pic.pixelSize.width(), pic.pixelSize.height(),
                         s.MagDisplay);
        const QImage image = cp.magnification > 1 ? resized(pic.image, cp.width, cp.height) : pic.image;
        m_box->canvas().paintPicture(image, cp.left, cp.top, cp.width, cp.height);
    } else {
        const QSize place = placeholderSize(QSize(grid.cellWidth, grid.cellHeight), rec.PicWidth, rec.PicHeight);
        cp = cellPicture(grid.cellWidth, grid.cellHeight, cx, cy, place.width(), place.height(), 0);
        drawPicturePlaceholder(m_box->canvas(), QRect(cp.left, cp.top, cp.width, cp.height), viewFailureReason(pic));
    }
    QString label = QString::number(p + 1);
    if (cp.magnification > 1)
        label += QStringLiteral("(×") + QString::number(cp.magnification) + QLatin1Char(')');
    // The cell's number is never cut: a picture shown only in part says so there.
    if (!pic.incomplete.isEmpty())
        label += QStringLiteral(" 不完全");
    drawCellTitle(rec, label, cp, grid, cx);
    drawCellTexts(rec, label, cp, grid, cx, commentH, dateH);
}

QRect frmFullscreen::counterArea() const
{
    // The buttons (and the slide show's countdown bar beside them) in the picture box's pixels.
    QRect area;
    for (const QPushButton* b : m_buttons)
        area |= b->geometry();
    if (!m_progress->isHidden())
        area |= m_progress->geometry();
    return area.translated(-m_box->pos());
}

QList<int> frmFullscreen::pagePictures(int picNo) const
{
    const int n = m_ctx.records.SelPicN;
    const MainSettings& s = m_ctx.settings;
    // The page: the qualifying pictures from picNo on, from the start again when looping.
    const SlideRules r = rules();
    QList<int> page;
    for (int i = std::max(0, picNo); i < n && page.size() < m_DispPicN; ++i)
        if (r.qualifies(i))
            page.append(i);
    if (s.SlideRoopShow == 1)
        for (int i = 0; i < picNo && page.size() < m_DispPicN; ++i)
            if (r.qualifies(i))
                page.append(i);
    return page;
}

void frmFullscreen::drawCellTitle(const orvi::PictureInfo& rec, const QString& label, const CellPicture& cp,
                                  const PageGrid& grid, int cx)
{
    const MainSettings& s = m_ctx.settings;
    PictureCanvas& canvas = m_box->canvas();
    const bool outer = s.MultiTextDisplayOuter == 1;
    if (s.MultiTitleDisplay == 1) {
        // A caption outside the picture keeps to its cell; one written on the picture keeps to
        // the picture, where its outline is meant to stand on the picture's pixels.
        CellRoom room = captionRoom(cp, cx, grid.cellWidth, outer);
        const QString title = JoinedToOneLine(rec.Title);
        // The number is never cut; the title after it is cut with "…" to what the room leaves,
        // and left out only where not even its first character would show.
        double labelW = 0, firstW = 0, h = 0;
        MeasureText(canvas, label, m_MultiTitlePoint, s.TitleFontBold, labelW, h);
        // A line level with the counter box ends before it, so that its "…" stays in sight.
        const QRect counter = counterArea();
        const int lineTop = outer ? cp.top - roundPx(h) : cp.top;
        if (lineTop < counter.bottom() + 1 && lineTop + roundPx(h) > counter.top() &&
            room.left + room.width > counter.left() - kCounterGap)
            room.width = std::max(0, counter.left() - kCounterGap - room.left);
        const QString start = title.left(title.isEmpty() ? 0 : CharacterEnds(title).front());
        MeasureText(canvas, label + QStringLiteral("  ") + start + QChar(0x2026), m_MultiTitlePoint, s.TitleFontBold,
                    firstW, h);
        const QString text = !title.isEmpty() && firstW <= room.width ? label + QStringLiteral("  ") + title : label;
        int colour = m_MultiTitleColor;
        if (labelW > room.width) {
            // A picture narrower than its number: the number runs past it within the cell, in
            // the colour that reads on the background it then mostly stands on.
            room = CellRoom{cx, grid.cellWidth};
            if (!outer)
                colour = oleColorToQColor(s.DispBackColor).lightnessF() >= 0.5 ? 0x000000 : 0xFFFFFF;
        }
        const int x = roundPx(cp.width / 2.0 + cp.left);
        PrintLineInRoom(canvas, text, x, cp.top, outer ? 9 : 7, m_MultiTitlePoint, room.left, room.left + room.width,
                        colour, s.TitleFontBold, !outer);
    }
}

void frmFullscreen::drawCellTexts(const orvi::PictureInfo& rec, const QString& label, const CellPicture& cp,
                                  const PageGrid& grid, int cx, double commentH, double dateH)
{
    const MainSettings& s = m_ctx.settings;
    PictureCanvas& canvas = m_box->canvas();
    const bool outer = s.MultiTextDisplayOuter == 1;
    const int style = s.MultiDateNengo == 1 ? 1 : 0;
    double cwid = 0, h = 0, dwid = 0;
    // The comment line as shown: the comment, cut to what the cell holds with "…" to mark
    // the cut, and the file name after it. Cut without the file name counted, the line ran
    // past the cell's edges into the date and the neighbouring cell.
    const QString fileName = pictureSwitchOn(rec.OpPicInfo0) && s.MultiCommentFileNameAdd == 1
                                 ? QLatin1Char('(') + rec.FileName + QLatin1Char(')')
                                 : QString();
    const QString comment = JoinedToOneLine(rec.Comment);
    // A comment is never cut down to its mark alone ahead of the file name: its first
    // characters stay, and the line's end (the file name) is cut instead.
    const int leastChars = int(std::min<size_t>(CharacterEnds(comment).size(), 4));
    const int leastLength = leastChars == 0 ? 0 : int(CharacterEnds(comment)[size_t(leastChars - 1)]);
    auto commentLine = [&](int chars) {
        return comment.left(chars) + (chars < comment.size() ? QString(QChar(0x2026)) : QString()) + fileName;
    };
    MeasureText(canvas, commentLine(int(comment.size())), m_MultiCommentPoint, s.CommentFontBold, cwid, h);
    QString dt = label;
    const QString dateForm = FormatPictureDate(rec.TakeDate, 1, 0, style, s.MultiTakeDateWeek);
    const QString timeForm = FormatPictureDate(rec.TakeDate, 0, 1, style, s.MultiTakeDateWeek);
    if (s.MultiTakeDateDisplay == 1 && s.MultiTakeTimeDisplay == 1)
        dt = dateForm + QLatin1Char(' ') + timeForm;
    else if (s.MultiTakeDateDisplay == 1)
        dt = dateForm;
    else if (s.MultiTakeTimeDisplay == 1)
        dt = timeForm;
    MeasureText(canvas, dt, m_MultiDatePoint, s.TakeDateFontBold, dwid, h);
    const int cW = s.MultiCommentDisplay == 1 ? roundPx(cwid) : 0;
    const int dW = s.MultiTakeDateDisplay == 1 ? roundPx(dwid) : 0;
    auto widthOf = [&](int chars) {
        double cw2 = 0, ch2 = 0;
        MeasureText(canvas, commentLine(chars), m_MultiCommentPoint, s.CommentFontBold, cw2, ch2);
        return cw2;
    };
    // Texts written on the picture are placed within the picture as those outside it are
    // within the cell.
    const CellRoom room = captionRoom(cp, cx, grid.cellWidth, outer);
    const CellTexts t =
        placeCellTexts(cp, room.width, room.left, cW, dW, int(comment.size()), outer, roundPx(dwid), widthOf);
    const int b = cp.height + cp.top;
    const int yc = outer ? b : b - roundPx(commentH), yd = outer ? b : b - roundPx(dateH);
    // A picture too low for the title and a line under it keeps the title alone: written on
    // each other neither would be read.
    double titleW = 0, titleH = 0;
    MeasureText(canvas, QStringLiteral("タイトルの高さ"), m_MultiTitlePoint, s.TitleFontBold, titleW, titleH);
    if (!outer && s.MultiTitleDisplay == 1 && cp.height < titleH + std::max(commentH, dateH))
        return;
    const bool dated = pictureSwitchOn(rec.OpPicInfo1) && (s.MultiTakeDateDisplay == 1 || s.MultiTakeTimeDisplay == 1);
    if (s.MultiCommentDisplay == 1) {
        // The comment keeps clear of the date beside it.
        const double right = dated ? t.dateX - roundPx(dwid) : room.left + room.width;
        PrintLineInRoom(canvas, commentLine(std::max(t.commentChars, leastLength)), t.commentX, yc, 7,
                        m_MultiCommentPoint, room.left, std::max<double>(room.left, right), m_MultiCommentColor,
                        s.CommentFontBold, !outer);
    }
    if (dated)
        PrintLineInRoom(canvas, dt, t.dateX, yd, 4, m_MultiDatePoint, room.left, room.left + room.width,
                        m_MultiDateColor, s.TakeDateFontBold, !outer);
}

} // namespace zv
