/*
 * Lays out and draws a page maker text area. LayoutTextArea breaks a message into lines using only
 * a width callback, and RenderTextAreaImage builds that callback from the area's font and paints
 * the lines into an image of the cell. The font is sized at one pixel per twip, so the layout
 * works in twips and the painter's scale alone sets the output resolution. The remaining helpers
 * convert millimetre answers to twips and back, and trim the editor's text before it is stored.
 */
#include "app/printing/pagemaker/textarea.h"

#include "app/printing/makerlist.h"
#include "platform/text/fontalias.h"
#include "platform/text/olecolor.h"
#include "platform/text/rounding.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

constexpr double kTwipsPerMm = 56.666668;
// Once this many line starts exist, scanning stops and the rest of the message is not laid out.
constexpr int kMaxLines = 100;
const QString kSample = QStringLiteral("テキストの幅を求める");

QString withoutBreaks(QString text)
{
    // CR and LF are removed before measuring and drawing. Their positions still matter to the
    // layout, which breaks at CR LF.
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

QFont areaFont(const PageTextArea& a)
{
    // An empty FontName falls back to a fixed default family.
    QFont font(fontFamilyFor(a.FontName.isEmpty() ? QStringLiteral("ＭＳ Ｐゴシック") : a.FontName));
    // One pixel per twip: the layout measures in twips directly.
    font.setPixelSize(std::max(1, int(std::lround(std::max<int>(1, a.FontSize) * 20.0))));
    font.setBold(a.FontBold != 0);
    font.setItalic(a.FontItalic != 0);
    font.setUnderline(a.FontUnderline != 0);
    font.setStrikeOut(a.FontStrikethru != 0);
    return font;
}

} // namespace

TextAreaLayout LayoutTextArea(const QString& msg, double x, double y, double w, double h, double s, int position,
                              const TextMeasurer& measure)
{
    TextAreaLayout out;
    // An empty message returns no lines, with MsgH left at -1.
    if (msg.isEmpty())
        return out;
    // A tenth of the sample's width, which serves as an average width for one of its ten
    // characters.
    const double average = measure.sampleWidth / 10;
    out.pitch = s + measure.sampleHeight;
    // A box narrower than one average character, or shorter than one line pitch, gets no lines and
    // MsgH -1.
    if (w < average || h < out.pitch)
        return out;
    // Positions are 0-based here; a line runs from its start to the next line's start.
    std::vector<int> starts{0};
    const int n = int(msg.size());
    int end = n;
    for (int p = 0;; ++p) {
        if (int(starts.size()) == kMaxLines) {
            end = p;
            break;
        }
        if (p >= n)
            break;
        // Only a CR LF pair breaks, and a lone CR or LF does not. The new line starts at the CR
        // itself, so the pair travels with the next line until the lines loop strips it.
        if (msg[p] == QLatin1Char('\r') && p + 1 < n && msg[p + 1] == QLatin1Char('\n')) {
            starts.push_back(p);
            continue;
        }
        const int from = starts.back();
        // When the text from the line's start through p is wider than w, p starts a new line, so
        // the character that overflows moves down.
        if (measure.width(withoutBreaks(msg.mid(from, p - from + 1))) > w)
            starts.push_back(p);
    }
    const int lineN = int(starts.size());
    // Rounded half to even: 3 lines at pitch 250.5 give 751.5, which rounds to 752.
    out.MsgH = int(roundHalfEven(lineN * out.pitch));
    // 1 centres the block and 2 aligns it to the bottom; any other value puts it at the top. top
    // is never clamped: with y 0, h 1000 and MsgH 1200, centring gives -100.
    switch (position) {
    case 1:
        out.top = y + h / 2 - out.MsgH / 2.0;
        break;
    case 2:
        out.top = y + h - out.MsgH;
        break;
    default:
        out.top = y;
        break;
    }
    for (int k = 0; k < lineN; ++k) {
        const int from = starts[size_t(k)];
        // The last line runs to end, which is the message length unless the line cap stopped the
        // scan.
        const int to = k + 1 < lineN ? starts[size_t(k + 1)] : end;
        QString line = msg.mid(from, to - from);
        if (line.size() >= 2 && line.startsWith(QStringLiteral("\r\n")))
            line.remove(0, 2);
        out.lines.push_back(line);
    }
    return out;
}

QImage RenderTextAreaImage(const PageTextArea& a, double cellW, double cellH, double pixelsPerTwip, int* MsgH)
{
    // The cell size in twips times the resolution, at least 1×1: a 2880-twip cell at 0.5 gives
    // 1440 px.
    const int pw = std::max(1, int(std::lround(cellW * pixelsPerTwip)));
    const int ph = std::max(1, int(std::lround(cellH * pixelsPerTwip)));
    QImage image(pw, ph, QImage::Format_RGB32);
    // Only the low 24 bits of the stored colour are passed to the conversion.
    image.fill(oleColorToQColor(a.BackColor & 0xFFFFFF));
    const QFont font = areaFont(a);
    const QFontMetricsF metrics(font);
    TextMeasurer measure;
    // metrics is captured by reference, so measure is only usable within this function.
    measure.width = [&metrics](const QString& t) { return metrics.horizontalAdvance(t); };
    measure.sampleWidth = metrics.horizontalAdvance(kSample);
    measure.sampleHeight = metrics.height();
    const double around = a.AroundSpace;
    // AroundSpace is the margin on all four sides, and the layout box is the cell inset by it.
    const TextAreaLayout layout = LayoutTextArea(a.Text, around, around, cellW - 2 * around, cellH - 2 * around,
                                                 a.LineSpace, a.VertAlign, measure);
    // MsgH is written even when nothing is drawn, in which case it is -1.
    if (MsgH)
        *MsgH = layout.MsgH;
    if (layout.lines.empty())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Scaling makes drawing coordinates twips, matching the font's pixel-per-twip size.
    painter.scale(pixelsPerTwip, pixelsPerTwip);
    painter.setFont(font);
    painter.setPen(oleColorToQColor(a.ForeColor & 0xFFFFFF));
    for (size_t k = 0; k < layout.lines.size(); ++k) {
        const QString line = withoutBreaks(layout.lines[k]);
        // An empty line draws nothing but keeps its slot, since later lines are placed by index.
        if (line.isEmpty())
            continue;
        // Each baseline is the line's top plus the ascent; every line starts at the left margin.
        painter.drawText(QPointF(around, layout.top + double(k) * layout.pitch + metrics.ascent()), line);
    }
    return image;
}

MmInput ParseMmTwips(const QString& answer, int16_t& twips)
{
    if (answer.isEmpty())
        return MmInput::Empty;
    double mm = 0;
    if (!ReadsAsNumber(answer, mm))
        return MmInput::NotNumeric;
    // Values from 0 to 20 mm, inclusive, are accepted. For example, 5 mm is 283.33 twips, which
    // rounds to 283.
    if (mm < 0 || mm > 20)
        return MmInput::OutOfRange;
    twips = int16_t(roundHalfEven(mm * kTwipsPerMm));
    return MmInput::Valid;
}

QString TwipsAsMm(int twips)
{
    // One decimal: 283 twips gives 4.994, which is shown as "5.0".
    return QString::number(twips / kTwipsPerMm, 'f', 1);
}

QString EditorTextToStore(QString text)
{
    // Trailing pairs are dropped only while more than two characters remain: "a\r\n\r\n" becomes
    // "a", and a lone "\r\n" is kept.
    while (text.size() > 2 && text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    return text;
}

} // namespace zv
