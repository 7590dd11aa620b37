/*
 * Pure functions for the album preview window: which folder its information is read from, its size
 * and place, its inner layout, each thumbnail cell's corner, and its texts. A caller typically
 * takes PreviewWindowRect, then PreviewLayoutFor for the window's inner size, then
 * PreviewCellCorners with that layout.
 */
#include "app/bookshelf/bookpreview.h"

#include "app/foundation/pathhelpers.h"
#include "platform/text/datevalue.h"
#include "platform/text/rounding.h"

#include <algorithm>

namespace zv {

QString PreviewInfoFolder(const QString& albumFolder, const QString& stockFolder, const QString& openAlbFolder,
                          const QString& albumInfoFolder)
{
    if (stockFolder.isEmpty())
        return albumFolder;
    // The main window's information folder is used only when the whole album path matches the open
    // album and that folder is not empty; otherwise the stock folder is used.
    return albumFolder == openAlbFolder && !albumInfoFolder.isEmpty() ? albumInfoFolder : stockFolder;
}

PreviewRect PreviewWindowRect(int32_t wantedX, int32_t wantedY, int32_t screenWidth, int32_t screenHeight)
{
    PreviewRect r;
    // k counts whole cells in 30 % of the width: a 19200-twip screen gives 5760 / 1260 = 4, so the
    // width is 4 × 1260 + 60 = 5100.
    const int32_t k = int32_t(roundHalfEven(screenWidth * 0.3)) / kPreviewCellWTwips;
    r.width = std::max(k, 3) * kPreviewCellWTwips + 60;
    r.height = int32_t(roundHalfEven(screenHeight * 0.3));
    // A window that would overflow is flipped to the other side: at x 16000 on that screen, 16000
    // + 5100 > 19200, so left becomes 10900.
    r.left = wantedX + r.width > screenWidth ? wantedX - r.width : wantedX;
    r.top = wantedY + r.height > screenHeight ? wantedY - r.height : wantedY;
    return r;
}

PreviewLayout PreviewLayoutFor(int32_t innerWidth, int32_t innerHeight)
{
    PreviewLayout l;
    // Each area has a floor, so a small window still gets at least 3600 twips of text and a 4260
    // by 1200 thumbnail area.
    l.textWidth = std::max(innerWidth - 720, 3600);
    l.thumbsWidth = std::max(innerWidth - 60, 4260);
    l.thumbsHeight = std::max(innerHeight - 720, 1200);
    l.columns = l.thumbsWidth / kPreviewCellWTwips;
    l.rows = l.thumbsHeight / kPreviewCellHTwips;
    return l;
}

QList<QPoint> PreviewCellCorners(const PreviewLayout& layout, int picN)
{
    QList<QPoint> corners;
    // Both bounds are inclusive, adding a partly visible row and column. With 3 columns and 1 row,
    // at most 8 corners come back, even for 10 pictures.
    for (int row = 0; row <= layout.rows; ++row)
        for (int col = 0; col <= layout.columns && corners.size() < picN; ++col)
            corners << QPoint(col * kPreviewCellW, row * kPreviewCellH);
    return corners;
}

QString PreviewCaption(const QString& albTitle, const QString& albumFolder)
{
    return albTitle + QLatin1Char(' ') + GetLastFolderName(albumFolder);
}

QString PreviewText(const QString& albumFolder, int picN, double albDate)
{
    const auto parts = splitDateValue(albDate);
    // An undecodable date shows as 1899-12-30 00:00:00.
    const QDateTime when = parts ? QDateTime(parts->date, QTime::fromMSecsSinceStartOfDay(parts->msecsOfDay))
                                 : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    return albumFolder + QStringLiteral("\r\n写真枚数 : ") + QString::number(picN) + QStringLiteral("    日付 : ") +
           when.toString(QStringLiteral("yyyy.MM.dd HH:mm:ss"));
}

QString PreviewTemporaryNote()
{
    return QStringLiteral("このアルバムはテンポラリー\r\nオープンでも開かれています。\r\n表示されているのは、リード\r\n"
                          "オンリーで開いた場合のサムネ\r\nールです。");
}

} // namespace zv
