/*
 * Computes the main window's start-up place, caption, list rows, date format, version-check
 * timing, paper lookup and progress numbers as plain functions of their inputs. Places are in
 * twips, and each pixel count is scaled by twipsPerPixelX; defaultWindowPlace rounds its results
 * through roundHalfEven, while limitWindowPlace only clamps.
 */
#include "app/mainwindow/shell/shellrules.h"

#include "app/foundation/printtables.h"
#include "platform/text/datevalue.h"
#include "platform/text/rounding.h"

#include <cmath>

namespace zv {

WindowPlace defaultWindowPlace(const QRectF& workAreaTwips, double twipsPerPixelX)
{
    const double W = workAreaTwips.width(), H = workAreaTwips.height();
    // c counts the 168-pixel columns that fit in 80 % of the width after 142 pixels of borders. At
    // 1920 pixels that is floor((1536 - 142) / 168) = 8, which makes the window 9 * 168 + 58 =
    // 1570 pixels wide.
    const double c = std::floor((W / twipsPerPixelX * 0.8 - 46 - 8 - 4 - 168.0 / 2) / 168);
    WindowPlace p;
    // Held in 32 bits: 16-bit twips overflow on screens wider than about 2,800 pixels.
    p.width = roundHalfEven(((c + 1) * 168 + 58) * twipsPerPixelX);
    // A zero-width work area gives height 0 instead of dividing by zero. Otherwise the height
    // keeps the area's aspect ratio, and 70 % of the spare room goes above and to the left of the
    // window.
    p.height = W > 0 ? roundHalfEven(p.width * H / W) : 0;
    p.left = roundHalfEven(workAreaTwips.left() + (W - p.width) * 0.7);
    p.top = roundHalfEven(workAreaTwips.top() + (H - p.height) * 0.7);
    return p;
}

WindowPlace limitWindowPlace(WindowPlace place, const QRectF& workAreaTwips)
{
    const double T = workAreaTwips.top(), L = workAreaTwips.left();
    // Top and left are clamped independently, each between the area's edge and 90 % of its extent.
    if (place.top < T)
        place.top = T;
    if (place.top > T + 0.9 * workAreaTwips.height())
        place.top = T + 0.9 * workAreaTwips.height();
    if (place.left < L)
        place.left = L;
    if (place.left > L + 0.9 * workAreaTwips.width())
        place.left = L + 0.9 * workAreaTwips.width();
    return place;
}

QString picFilePattern(const QStringList& picExt, int aviExcuteEnable)
{
    QStringList parts;
    for (const QString& ext : picExt)
        parts.append(QStringLiteral("*.") + ext);
    if (aviExcuteEnable == 1)
        parts.append(QStringLiteral("*.avi"));
    return parts.join(QLatin1Char(';'));
}

QString captionBase(int expertMode, bool limitedRightsUser)
{
    QString base = expertMode == 1 ? QStringLiteral("Zendravolist[ExpertMode] ") : QStringLiteral("Zendravolist ");
    if (limitedRightsUser)
        base.prepend(QStringLiteral("【Guest Login】"));
    return base;
}

int listViewRows(int listViewHN)
{
    if (listViewHN <= 0)
        return 32;
    // For 5 per row, floor(6.4 - 0.01) + 1 gives 7 rows. The 0.01 keeps an exact division from
    // gaining a row, so 8 per row gives 4. Zero or less gives 32 rows.
    return int(std::floor(32.0 / listViewHN - 0.01)) + 1;
}

QString takeDateFormat(int dateDisplay, int timeDisplay)
{
    if (dateDisplay == 1 && timeDisplay == 1)
        return QStringLiteral("yyyy.mm.dd hh:mm:ss");
    if (dateDisplay == 1 && timeDisplay == 0)
        return QStringLiteral("yyyy.mm.dd");
    if (dateDisplay == 0 && timeDisplay == 1)
        return QStringLiteral("hh:mm:ss");
    // Any other pair, including values other than 0 and 1, gives an empty format.
    return {};
}

bool versionCheckDue(double netVerifiedDate, double now)
{
    const auto a = splitDateValue(netVerifiedDate), b = splitDateValue(now);
    // Only the date parts are compared, and a value that splitDateValue cannot split counts as
    // due.
    return !a || !b || a->date != b->date;
}

int matchPaper(const PrintTables& tables, int widthMm, int heightMm)
{
    // The search stops at PaperN or at the table's real size, whichever comes first, and the first
    // matching row wins.
    for (int i = 0; i < tables.PaperN && i < int(tables.PaperSizes.size()); ++i) {
        const PaperSizeEntry& p = tables.PaperSizes[size_t(i)];
        if ((p.Width == widthMm && p.Height == heightMm) || (p.Width == heightMm && p.Height == widthMm))
            return i;
    }
    return -1;
}

ProgressShown progressShown(const QString& msg, int valuei, int maxi, int barMin, int barMax)
{
    // The value is clamped to 0..maxi before both the text and the bar use it, so 12 of 10 shows
    // "10/10". With a bar of 0..100, 3 of 8 gives 37; a maxi of 0 puts the bar at barMin.
    const int v = valuei < 0 ? 0 : (valuei > maxi ? maxi : valuei);
    ProgressShown shown;
    shown.text = msg + QString::number(v) + QLatin1Char('/') + QString::number(maxi);
    if (maxi == 0)
        shown.value = barMin;
    else
        shown.value = int(float(barMin) + float(v) * float(barMax - barMin) / float(maxi));
    return shown;
}

} // namespace zv
