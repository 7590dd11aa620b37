#include "platform/printing/printpage.h"

#include "platform/picturebox/textlines.h"
#include "platform/text/fontalias.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>

#include <cmath>

namespace zv {

namespace {

QString num(double v)
{
    const double r = std::round(v * 100.0) / 100.0;
    return QString::number(r, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

QString colourText(std::optional<int32_t> c)
{
    return c ? QString::number(*c) : QStringLiteral("none");
}

} // namespace

QFont PrintFont::qFont() const
{
    QFont font(fontFamilyFor(name));
    font.setPixelSize(std::max(1, int(std::lround(size * 20.0))));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    // Metrics must not depend on the screen's hinting, so measuring and printing agree.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Shaping swaps in glyphs the Japanese faces reach only through their substitution
    // tables (their digits among them); a PDF cannot map those back to characters, so its
    // text could not be searched or copied. Plain glyphs keep every character.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

double PrintFont::textWidth(const QString& line) const
{
    return QFontMetricsF(qFont()).horizontalAdvance(line);
}

double PrintFont::lineHeight() const
{
    return textLineHeight(qFont());
}

double PrintFont::baseline() const
{
    return textBaseline(qFont());
}

QString describe(const PrintOp& op)
{
    struct Visitor
    {
        QString operator()(const PrintLine& l) const
        {
            return QStringLiteral("line %1 %2 %3 %4")
                .arg(num(l.from.x()), num(l.from.y()), num(l.to.x()), num(l.to.y()));
        }
        QString operator()(const PrintBox& b) const
        {
            return QStringLiteral("box %1 %2 %3 %4 pen %5 fill %6")
                .arg(num(b.rect.x()), num(b.rect.y()), num(b.rect.width()), num(b.rect.height()), colourText(b.pen),
                     colourText(b.fill));
        }
        QString operator()(const PrintPicture& p) const
        {
            const QSize size = p.image.isNull() && p.source ? p.source->size() : p.image.size();
            return QStringLiteral("picture %1 %2 %3 %4 (%5x%6%7)")
                .arg(num(p.target.x()), num(p.target.y()), num(p.target.width()), num(p.target.height()))
                .arg(size.width())
                .arg(size.height())
                .arg(p.turned ? QStringLiteral(" turned") : QString());
        }
        QString operator()(const PrintText& t) const
        {
            return QStringLiteral("text %1 %2 %3pt%4 colour %5 \"%6\"")
                .arg(num(t.topLeft.x()), num(t.topLeft.y()), num(t.font.size),
                     t.font.bold ? QStringLiteral(" bold") : QString(), QString::number(t.colour), t.text);
        }
    };
    return std::visit(Visitor{}, op);
}

QStringList describe(const PrintPage& page)
{
    QStringList lines;
    for (const PrintOp& op : page.ops)
        lines << describe(op);
    return lines;
}

} // namespace zv
