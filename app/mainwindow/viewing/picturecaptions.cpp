/*
 * Builds and prints the captions of one shown picture. captionDateText measures the date and time
 * lines first, because the widest one sets the width of the date box that captionBoxes lays out,
 * and that box narrows the comment box. drawSingleCaptions then moves the title below keepClear
 * when needed. It picks each line's colour by how much of that line lies on the picture, and
 * prints the title, date and comment through PrintOutlinedLines.
 */
#include "app/mainwindow/viewing/picturecaptions.h"

#include "app/foundation/formatting.h"
#include "app/foundation/textdrawing.h"
#include "app/mainwindow/state/mainsettings.h"
#include "platform/text/olecolor.h"

#include <algorithm>

namespace zv {

bool pictureSwitchOn(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return false;
    return value.toDouble() != 0;
}

QString captionDateText(DrawingSurface& surface, const orvi::PictureInfo& rec, const MainSettings& settings, int& width)
{
    // Reset first so that every early return reports width 0, which captionBoxes reads as "place
    // no date box".
    width = 0;
    // Shows nothing unless the date or time display is set and this picture's own OpPicInfo1
    // switch is on.
    if (!((settings.TakeDateDisplay == 1 || settings.TakeTimeDisplay == 1) && pictureSwitchOn(rec.OpPicInfo1)))
        return {};
    const int style = settings.TakeDateNengo == 1 ? 1 : 0;
    QStringList lines;
    // Part 0 is the date line and part 1 the time line. Each formats the same TakeDate with only
    // its own flag set, so with both on the result is two lines joined by CRLF.
    for (int part = 0; part < 2; ++part) {
        const bool shown = part == 0 ? settings.TakeDateDisplay == 1 : settings.TakeTimeDisplay == 1;
        if (!shown)
            continue;
        const QString line =
            FormatPictureDate(rec.TakeDate, part == 0 ? 1 : 0, part == 1 ? 1 : 0, style, settings.TakeDateWeek);
        double w = 0, h = 0;
        MeasureText(surface, line, settings.TakeDateFontPoint, settings.TakeDateFontBold, w, h);
        width = std::max(width, roundPx(w));
        lines.append(line);
    }
    return lines.join(QStringLiteral("\r\n"));
}

CaptionBoxes drawSingleCaptions(DrawingSurface& surface, const orvi::PictureInfo& rec, const MainSettings& settings,
                                int frameLeft, int frameTop, int frameWidth, int frameHeight, int margin,
                                const QRect& picture, const QString& notice, const QRect& keepClear)
{
    int dateWidth = 0;
    const QString dateText = captionDateText(surface, rec, settings, dateWidth);
    CaptionBoxes b = captionBoxes(frameLeft, frameTop, frameWidth, frameHeight, margin, dateWidth);
    if (!keepClear.isEmpty() && !rec.Title.isEmpty() && settings.TitleDisplay == 1) {
        // The first line is centred in the box, as wide as the title or, broken, the box.
        double w = 0, h = 0;
        MeasureText(surface, rec.Title, settings.TitleFontPoint, settings.TitleFontBold, w, h);
        const double boxWidth = b.titleRight - b.titleLeft;
        // Right edge of the centred first line. For example, a box from 10 to 210 with a title 80
        // wide gives 110 + 40 = 150; a title wider than the box is capped at the box width.
        const double right = (b.titleLeft + b.titleRight) / 2.0 + std::min(w, boxWidth) / 2.0;
        // The title moves only when its top is at or above the counter box's bottom and its first
        // line reaches past the box's left edge. It then starts margin/2 below the box, but never
        // lower than titleBottom.
        if (b.titleTop <= keepClear.bottom() && right > keepClear.left())
            b.titleTop = std::min(b.titleBottom, keepClear.bottom() + 1 + margin / 2);
    }
    // A line standing mostly on the picture keeps the set colour; one standing mostly on the
    // background takes black on a light background, else white.
    const int32_t readable = oleColorToQColor(settings.DispBackColor).lightnessF() >= 0.5 ? 0x000000 : 0xFFFFFF;
    // colourOn(set) returns a chooser for one line's rectangle. It gives set when at least half
    // the line's area overlaps the picture, and readable otherwise; a zero-area line always gets
    // readable.
    const auto colourOn = [&](int32_t set) {
        return [&picture, set, readable](const QRectF& line) {
            const QRectF over = QRectF(picture).intersected(line);
            const double area = line.width() * line.height();
            return area > 0 && over.width() * over.height() >= area / 2 ? set : readable;
        };
    };
    if (!rec.Title.isEmpty() && settings.TitleDisplay == 1)
        PrintOutlinedLines(surface, rec.Title, b.titleLeft, b.titleTop, b.titleRight - b.titleLeft,
                           b.titleBottom - b.titleTop, 0, 1, settings.TitleFontPoint, settings.TitleFontColor,
                           settings.TitleFontBold, colourOn(settings.TitleFontColor));
    // dateLeft is assigned only when captionBoxes placed a date box, and commentRight uses the
    // same test.
    if (b.dateLeft != 0)
        PrintOutlinedLines(surface, dateText, b.dateLeft, b.dateTop, b.dateRight - b.dateLeft, b.dateBottom - b.dateTop,
                           2, 1, settings.TakeDateFontPoint, settings.TakeDateFontColor, settings.TakeDateFontBold,
                           colourOn(settings.TakeDateFontColor));
    if (settings.CommentDisplay == 1 || !notice.isEmpty()) {
        QString text;
        if (settings.CommentDisplay == 1) {
            text = rec.Comment;
            if (settings.CommentFileNameAdd == 1 && pictureSwitchOn(rec.OpPicInfo0))
                text = text.isEmpty() ? rec.FileName : text + QStringLiteral("\r\n") + rec.FileName;
        }
        // The notice goes in front of the comment, so it is the first line of the box and still
        // shows when comments are off.
        if (!notice.isEmpty())
            text = text.isEmpty() ? notice : notice + QStringLiteral("\r\n") + text;
        if (!text.isEmpty())
            PrintOutlinedLines(surface, text, b.commentLeft, b.commentTop, b.commentRight - b.commentLeft,
                               b.commentBottom - b.commentTop, 2, 1, settings.CommentFontPoint,
                               settings.CommentFontColor, settings.CommentFontBold,
                               colourOn(settings.CommentFontColor));
    }
    // The returned boxes include any lowered titleTop, so the mouse hit tests match what was
    // drawn.
    return b;
}

} // namespace zv
