#include "app/printing/captionblock.h"

#include "platform/imaging/imagingcomponent.h"
#include "platform/text/olecolor.h"

namespace zv {

namespace {

constexpr int kMaxLines = 100;
const QString kCharCell = QStringLiteral("書");

} // namespace

std::vector<CaptionLine> LayoutCaptionBlock(const QString& msg, double x, double y, double w, double h,
                                            CaptionAnchor anchor, const std::function<double(const QString&)>& width,
                                            double charWidth, double lineHeight)
{
    std::vector<CaptionLine> out;
    if (msg.isEmpty() || charWidth > w || lineHeight > h)
        return out;
    struct Line
    {
        QString text;
        double width;
    };
    std::vector<Line> lines;
    const int n = int(msg.size());
    int st = 0;
    for (int i = 0; i < n; ++i) {
        if (msg.at(i) == QLatin1Char('\r') && i + 1 < n && msg.at(i + 1) == QLatin1Char('\n')) {
            const QString line = msg.mid(st, i - st);
            lines.push_back({line, width(line)});
            if (int(lines.size()) >= kMaxLines)
                return out;
            st = i + 2;
            ++i;
            continue;
        }
        if (i < st)
            continue;
        if (width(msg.mid(st, i - st + 1)) > w) {
            const QString line = msg.mid(st, i - st);
            lines.push_back({line, width(line)});
            if (int(lines.size()) >= kMaxLines)
                return out;
            st = i;
        }
    }
    const QString rest = msg.mid(st);
    lines.push_back({rest, width(rest)});
    if (int(lines.size()) >= kMaxLines)
        return out;
    const int count = int(lines.size());
    if (anchor == CaptionAnchor::Top) {
        for (int k = 0; k < count; ++k) {
            if ((k + 1) * lineHeight > h)
                break;
            out.push_back({lines[size_t(k)].text, x + (w - lines[size_t(k)].width) / 2, y + k * lineHeight});
        }
    } else {
        for (int k = count - 1; k >= 0; --k) {
            if ((count - k) * lineHeight > h)
                break;
            out.push_back(
                {lines[size_t(k)].text, x + (w - lines[size_t(k)].width) / 2, y + h - (count - k) * lineHeight});
        }
    }
    return out;
}

void DrawCaptionBlock(ImagingComponent& lead, const QString& msg, double x, double y, double w, double h,
                      CaptionAnchor anchor, int fontSize, int32_t colour, int bold)
{
    if (msg.isEmpty())
        return;
    lead.setTextEdge(QColor(0, 0, 0));
    lead.setFont(fontSize, bold != 0);
    lead.setTextColour(oleColorToQColor(colour));
    const double cw = lead.textWidth(kCharCell);
    const double ch = lead.textHeight(kCharCell);
    const auto lines = LayoutCaptionBlock(
        msg, x, y, w, h, anchor, [&lead](const QString& t) { return lead.textWidth(t); }, cw, ch);
    for (const CaptionLine& line : lines) {
        lead.setTextRect(QRectF(line.left, line.top, w + cw * 0.1, h + ch * 0.1));
        lead.drawText(line.text);
    }
}

double LEAD1DrawTextWidth(ImagingComponent& lead, const QString& msg, int fontSize, int fontBold)
{
    lead.setFont(fontSize, fontBold != 0);
    return lead.textWidth(msg);
}

} // namespace zv
