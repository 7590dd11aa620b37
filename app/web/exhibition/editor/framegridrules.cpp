/*
 * Computes, without any widget, what the picture and frame table and the comment layout table show
 * and accept. It covers column widths in twips from the table's width, each cell's text from a
 * PdsPictureSetting, the 79 x 59 frame sample, the range a Shift-click marks, and typed bulk
 * values for comment columns. The comment functions share one column numbering: 2-4 width percent,
 * 5-7 top gap, 8-10 font percent, 11-13 vertical position and 14-16 horizontal position. Each
 * group of three indexes the setting's three-element arrays. CommentBulkValue returns values
 * already rounded and limited, which SetCommentValue stores without checks of its own.
 */
#include "app/web/exhibition/editor/framegridrules.h"

#include "platform/fs/pathjoin.h"
#include "platform/imaging/imagingcomponent.h"
#include "platform/text/rounding.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// Reads c as 0x00BBGGRR, so the low byte is red and 0x0000FF is pure red; bits above the 24th are
// ignored.
QColor colourOf(int32_t c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace

// Example: 11000 twips exceeds 10800 by 200, half of that is 100, so the width is 1960. At 10801
// the half is 0.5, which rounds half-to-even to 0, giving 1860.
int FrameTextColumnWidth(double tableWidthTwips)
{
    if (tableWidthTwips <= 10800)
        return 1860;
    return 1860 + int(roundHalfEven((tableWidthTwips - 10800) / 2));
}

// 0.59 pixels per mm, rounded half-to-even: 17 mm gives 10.03, so 10 pixels, and 0 mm gives 0.
// MakeFrameThumbnail clamps the result to the sample's height.
int FrameStripHeight(int frameWidthMm)
{
    return int(roundHalfEven(frameWidthMm * 0.59));
}

QString PercentText(float value)
{
    return QString::number(double(value), 'g', 7);
}

// Column 1 and every column past 11 are empty. Columns 5 to 7 treat only NoMat == 1 as having no
// mat, while column 4 adds its second line for any nonzero NoMat.
QString FrameGridCellText(const PdsPictureSetting& p, int row, int col, const QString& title)
{
    const bool noMat = p.NoMat == 1;
    const QString none = QStringLiteral("---");
    switch (col) {
    case 0:
        return QString::number(row);
    case 2:
        return QString::number(p.PicSizeMm);
    case 3:
        return p.FramePicNo == 0 ? QStringLiteral("既製") : QString::number(p.FramePicNo);
    case 4:
        // Only a ready-made frame (FramePicNo 0) is described; a frame taken from a picture leaves
        // this cell blank.
        if (p.FramePicNo != 0)
            return {};
        return QStringLiteral("縁幅 : ") + QString::number(p.FrameWidthMm) + QStringLiteral(" mm") +
               (p.NoMat != 0 ? QStringLiteral("\r\nマットなし") : QString());
    case 5:
        return noMat ? none : QString::number(p.FrameSizeMm);
    case 6:
        return noMat ? none : QString::number(p.MatBevelMm);
    case 7:
        return noMat ? none : QString();
    case 8:
        return p.SizeName;
    case 9:
        return p.BgPicNo == 0 ? QStringLiteral("一色") : QString::number(p.BgPicNo);
    case 10:
        return PercentText(p.TitleFontPercent);
    case 11:
        return title;
    default:
        return {};
    }
}

// The background is filled first, so every early return below still gives a sample in the mat
// colour, or white without a mat.
QImage MakeFrameThumbnail(const QString& programFolder, const PdsPictureSetting& p)
{
    QImage sample(kFrameSampleWidth, kFrameSampleHeight, QImage::Format_RGB32);
    sample.fill(p.NoMat == 1 ? QColor(Qt::white) : colourOf(p.MatColor));
    // A strip under one pixel (0 mm) leaves the mat alone; a wide frame fills at most all 59 rows.
    const int h = std::clamp(FrameStripHeight(p.FrameWidthMm), 0, kFrameSampleHeight);
    if (h < 1)
        return sample;
    ImagingComponent lead;
    const QString bitmap = childPath(programFolder, QStringLiteral("pds_frame%1.bmp").arg(p.FrameShape));
    // The bitmap is stretched to the strip's full 79 x h before it is recoloured, so hue,
    // saturation and contrast act on the resized pixels.
    if (!lead.load(bitmap).ok() || !lead.resize(kFrameSampleWidth, h).ok())
        return sample;
    lead.changeHue(p.FrameHue);
    lead.changeSaturation(p.FrameSaturation);
    lead.changeContrast(p.FrameContrast);
    QPainter painter(&sample);
    painter.drawImage(QRect(0, 0, kFrameSampleWidth, h), lead.bitmap());
    return sample;
}

// Example: edited 5 and clicked 2 mark pictures 2 to 5, and the order of the two does not matter.
// Entries at or above picCount, or at or above kPdsMaxPictures, keep their old marks.
void MarkPictureRange(std::array<bool, kPdsMaxPictures>& marks, int edited, int clicked, int picCount)
{
    const int low = std::min(edited, clicked), high = std::max(edited, clicked);
    for (int i = 0; i < std::min(picCount, kPdsMaxPictures); ++i)
        marks[size_t(i)] = i >= low && i <= high;
}

} // namespace zv

namespace zv {

// The whole excess is added, not half as in FrameTextColumnWidth: 10870 twips gives 1650 + 100 =
// 1750.
int CommentColumnWidth(double tableWidthTwips)
{
    if (tableWidthTwips <= 10770)
        return 1650;
    return 1650 + int(roundHalfEven(tableWidthTwips - 10770));
}

// Position values 0 and 1 name the first two words of their group; any other value shows as the
// third word.
QString CommentGridCellText(const PdsPictureSetting& p, int col)
{
    if (col >= 2 && col <= 4)
        return QString::number(p.CommentWidthPercent[size_t(col - 2)]);
    if (col >= 5 && col <= 7)
        return QString::number(p.FrameTopGapPx[size_t(col - 5)]);
    if (col >= 8 && col <= 10)
        return PercentText(p.CommentFontPercent[size_t(col - 8)]);
    if (col >= 11 && col <= 13) {
        const int v = p.CommentVPos[size_t(col - 11)];
        return v == 0 ? QStringLiteral("上") : v == 1 ? QStringLiteral("中") : QStringLiteral("下");
    }
    if (col >= 14 && col <= 16) {
        const int v = p.CommentHPos[size_t(col - 14)];
        return v == 0 ? QStringLiteral("左") : v == 1 ? QStringLiteral("中") : QStringLiteral("右");
    }
    return {};
}

// The text is parsed in the C locale, so only a dot works as the decimal point. Empty, non-numeric
// or infinite answers give nothing. Examples: 120 in column 3 becomes 100; 47 in column 9 floors
// to 45; 1.5 in column 12 rounds half-to-even to 2.
std::optional<double> CommentBulkValue(const QString& answer, int col)
{
    const QString t = answer.trimmed();
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (t.isEmpty() || !ok || !std::isfinite(v))
        return std::nullopt;
    if (col >= 2 && col <= 4)
        return roundHalfEven(std::clamp(v, 50.0, 100.0));
    if (col >= 5 && col <= 7)
        return roundHalfEven(std::clamp(v, -100.0, 100.0));
    if (col >= 8 && col <= 10)
        return std::floor(std::clamp(v, 30.0, 150.0) / 5) * 5;
    if (col >= 11 && col <= 16)
        return roundHalfEven(std::clamp(v, 0.0, 2.0));
    return std::nullopt;
}

// Columns outside 2 to 16 are ignored. The casts truncate rather than clamp, so the value must
// already be in range, as CommentBulkValue's results are.
void SetCommentValue(PdsPictureSetting& p, int col, double value)
{
    if (col >= 2 && col <= 4)
        p.CommentWidthPercent[size_t(col - 2)] = int16_t(value);
    else if (col >= 5 && col <= 7)
        p.FrameTopGapPx[size_t(col - 5)] = int16_t(value);
    else if (col >= 8 && col <= 10)
        p.CommentFontPercent[size_t(col - 8)] = float(value);
    else if (col >= 11 && col <= 13)
        p.CommentVPos[size_t(col - 11)] = int16_t(value);
    else if (col >= 14 && col <= 16)
        p.CommentHPos[size_t(col - 14)] = int16_t(value);
}

} // namespace zv
