/*
 * Builds the value lists that fill the display, enlarged and thumbnail page templates, where entry
 * n replaces placeholder n. Display and enlarged pages for picture i share the caption, logo,
 * position and neighbour links through setSharedPictureValues. A display page first fits its
 * comment into the screen class's height through layOutComment. With automatic layout on, it
 * writes the chosen font and width back into the picture's settings. Thumbnail pages combine a
 * navigation list with per-row tables and matching CSS rules.
 */
#include "app/web/exhibition/builder/pagevalues.h"

#include "app/web/exhibition/builder/sitecontext.h"
#include "app/web/exhibition/builder/sitenames.h"
#include "app/web/exhibition/builder/sitetext.h"
#include "control/base/pathhelpers.h"
#include "platform/text/crlf.h"
#include "platform/text/rounding.h"

#include <cmath>

namespace zv::exhibition {

namespace {

QString number(int64_t value)
{
    return NumberText(value);
}

// The picture's number in full-width digits, "、" and its trimmed title.
QString captionOf(const orvi::PictureTable& pics, int i)
{
    // Index 0 is captioned as picture 1: index 4 gives a full-width "5", then "、" and the title.
    return ToFullWidthDigits(i + 1) + QStringLiteral("、") + HtmlText(TrimBlanks(pics[i].Title));
}

QString copyrightOf(const PdsSettings& info)
{
    return info.CopyrightText.isEmpty() ? QString() : HtmlText(TrimBlanks(info.CopyrightText));
}

QString commentCell(const PdsPictureSetting& pic, int k, const QString& comment, bool below)
{
    // A comment of blanks only yields no cell, so its placeholder expands to nothing.
    if (TrimBlanks(comment).isEmpty())
        return {};
    QString cell;
    // Below the picture the comment needs its own row, so the picture's row is closed and a new
    // one opened first.
    if (below)
        cell = QStringLiteral("</tr>") + kCrLf + QStringLiteral("<tr>") + kCrLf;
    cell += QStringLiteral("<td");
    // Positions 0, 1 and 2 map to top, middle and bottom (and left, center and right below); any
    // other value adds no attribute.
    switch (pic.CommentVPos[k]) {
    case 0:
        cell += QStringLiteral(" valign=\"top\"");
        break;
    case 1:
        cell += QStringLiteral(" valign=\"middle\"");
        break;
    case 2:
        cell += QStringLiteral(" valign=\"bottom\"");
        break;
    default:
        break;
    }
    switch (pic.CommentHPos[k]) {
    case 0:
        cell += QStringLiteral(" align=\"left\"");
        break;
    case 1:
        cell += QStringLiteral(" align=\"center\"");
        break;
    case 2:
        cell += QStringLiteral(" align=\"right\"");
        break;
    default:
        break;
    }
    cell += QStringLiteral("><p>") + LineBreaksToHtml(HtmlText(comment)) + QStringLiteral("</p></td>") + kCrLf;
    return cell;
}

// What display and enlarged pages share: the title size, the size name, the logo, the
// picture's number and its neighbours' pages, the copyright.
void setSharedPictureValues(QStringList& v, const PdsSettings& info, const PdsPictureSetting& pic, int i,
                            const QString& screenClass)
{
    // n is at least 1, so the modulo never divides by zero; the wrap makes the first picture's
    // previous page the last one (i = 0, n = 5 gives 4) and the last picture's next page the
    // first.
    const int n = std::max<int>(1, info.PicCount);
    v[16] = NumberText(pic.TitleFontPercent);
    v[17] = HtmlText(TrimBlanks(pic.SizeName));
    v[18] = QStringLiteral("image/dlogo.") + orvi::GetExtension(info.DispLogoFile);
    // Position as "i+1/count", e.g. "3/12", taken from PicCount itself rather than the clamped n.
    v[19] = number(i + 1) + QLatin1Char('/') + number(info.PicCount);
    v[20] = DisplayPageFileName(info.FilePrefix, (i - 1 + n) % n, screenClass, QString());
    v[21] = DisplayPageFileName(info.FilePrefix, (i + 1) % n, screenClass, QString());
    v[23] = copyrightOf(info);
}

// The comment's font and width (percent) and the margin above the framed picture.
struct CommentLayout
{
    float fontPercent = 100;
    int widthPercent = 0;
    double margin = 0;
};

// Lays the comment out in the class's fixed height, beside the picture or below it. In
// automatic layout the font shrinks (and below the picture the table widens first) until
// the comment fits; otherwise the picture's own font and width are kept.
CommentLayout layOutComment(const PdsPictureSetting& pic, int k, const QString& screenClass, bool below, bool automatic,
                            const QString& comment)
{
    const double H = classBase(k);
    const double W = pic.FramedW[k];
    const double Ht = pic.FramedH[k];
    const double G = pic.FrameTopGapPx[k];
    float CF = pic.CommentFontPercent[k];
    int CW = pic.CommentWidthPercent[k];
    // c allows for the title and grows by 0.2 per title font percent: 100 gives 20 - 26 = -6, and
    // 150 gives 4.
    const double c = roundHalfEven(double(pic.TitleFontPercent) * 20 * 0.01 - 26);
    const QString measured = TrimHalfWidthBlanks(comment);
    auto height = [&] { return double(CommentTextHeight({CF, CW, int(W)}, measured, screenClass, below)); };
    // Below the picture, the picture, the comment and c are centred as one block in H, less the
    // top gap G. For example, H 800, Ht 600, comment 100, c -6 and G 10 give floor(106 / 2 - 10) =
    // 43.
    auto belowMargin = [&] { return std::floor((H - (Ht + height() + c)) / 2 - G); };
    if (!automatic)
        return {CF, CW, below ? belowMargin() : (H - c - Ht) / 2};
    CF = 100;
    if (!below) {
        CW = 98;
        // Beside the picture the comment takes 98 % width, and its font drops in steps of 5 until
        // it is no taller than the picture, ending at 5 once below 10.
        while (!(CF < 10 || height() <= Ht))
            CF -= 5;
        return {CF, CW, (H - c - Ht) / 2};
    }
    // The starting width grows with W against H: W 600 and H 800 give (1800 + 1600) / 800 * 20 =
    // 85. Any value up to 75 becomes 75, and class index 0 is capped at 100.
    const double x = (3 * W + 2 * H) / H * 20;
    CW = x <= 75 ? 75 : int(roundHalfEven(x));
    if (k == 0 && CW > 100)
        CW = 100;
    double margin = 0;
    // While the margin is negative, the width is raised to 98 once (a width above 98 is kept), and
    // after that the font shrinks by 5. Below a font of 10 the loop ends even with a negative
    // margin, which the caller writes as 0.
    for (;;) {
        margin = belowMargin();
        if (margin >= 0 || CF < 10)
            break;
        if (CW < 98)
            CW = 98;
        else
            CF -= 5;
    }
    return {CF, CW, margin};
}

// The thumbnail page's navigation list: the top page, then every thumbnail page (the
// page itself without a link).
QString pageNavigation(const PdsRecords& records, int p)
{
    const PdsSettings& info = records.PdsInfo;
    QString nav = QStringLiteral("<li><a href=\"");
    // An empty top page file leaves the href empty.
    if (!info.TopLinkFile.isEmpty())
        nav += HtmlText(TopPageLink(info.RootFolder, info.TopLinkFile));
    nav += QStringLiteral("\" class=\"nav\">トップページ</a></li>") + kCrLf;
    for (int q = 0; q < records.PageCount; ++q) {
        const PdsPageSetting& other = records.PdsPages.at(size_t(q));
        const QString title = HtmlText(TrimBlanks(other.ButtonTitle));
        const QString sub = HtmlText(TrimBlanks(other.ButtonSubTitle));
        const int f = other.ButtonFontPercent;
        // The subtitle span carries a font-size style only when its percent is not 100.
        const QString span =
            f == 100 ? QStringLiteral("<span>")
                     : QStringLiteral("<span style = \"font-size : ") + number(f) + QStringLiteral("% ;\">");
        // The current page is listed as plain text, and every other page as a link to its
        // thumbnail file.
        if (q == p)
            nav += QStringLiteral("<li>") + title + span + sub + QStringLiteral("</span></li>") + kCrLf;
        else
            nav += QStringLiteral("<li><a href=\"") + ThumbnailPageFileName(info.FilePrefix, q) +
                   QStringLiteral("\" class=\"nav\">") + title + span + sub + QStringLiteral("</span></a></li>") +
                   kCrLf;
    }
    return nav;
}

// The thumbnail tables, one table a row, and the rule of each row that spaces its cells.
struct ThumbnailTables
{
    QString tables;
    QString rules;
};

QString thumbnailCell(const PdsSettings& info, const PdsPictureSetting& pic, const orvi::PictureTable& pics, int w,
                      int row)
{
    const QString caption = captionOf(pics, w);
    return QStringLiteral("<td align=\"center\"><div class=\"album_img") + number(row + 1) + QStringLiteral("\">") +
           QStringLiteral("<a href=\"javascript:;\" onclick=\"MM_openBrWindow4('") + info.FilePrefix + number(w + 1) +
           QStringLiteral("');\">") + QStringLiteral("<img src=\"imageTH/") +
           imageFileName(info.FilePrefix, w, QStringLiteral("th.jpg")) + QStringLiteral("\" width=\"") +
           number(pic.ThumbImageW) + QStringLiteral("\" height=\"") + number(pic.ThumbImageH) +
           QStringLiteral("\" alt=\"") + caption + QStringLiteral("\" />") + QStringLiteral("</a><br /><p>") + caption +
           QStringLiteral("</p></div></td>") + kCrLf;
}

ThumbnailTables thumbnailTables(const PdsRecords& records, const orvi::PictureTable& pics, int p)
{
    const PdsSettings& info = records.PdsInfo;
    const PdsPageSetting& page = records.PdsPages.at(size_t(p));
    const int n = info.PicCount;
    const int count = page.ThumbCount;
    const int perRow = std::max<int>(1, page.ThumbsPerRow);
    int w = 0;
    // w starts at page p's first picture, found by summing the thumbnail counts of the pages
    // before it.
    for (int q = 0; q < p; ++q)
        w += records.PdsPages.at(size_t(q)).ThumbCount;
    ThumbnailTables out;
    int written = 0;
    // Rows are rounded up: 7 thumbnails at 3 a row give (7 - 1) / 3 + 1 = 3 rows. The loop also
    // stops once the album runs out of pictures.
    const int rows = count > 0 ? (count - 1) / perRow + 1 : 0;
    for (int r = 0; r < rows && written < count && w < n; ++r) {
        out.tables += QStringLiteral("<table><tbody><tr>") + kCrLf;
        // remaining is what the row's thumbnails leave of 990 px, which is spread as padding
        // around the cells.
        int remaining = 990;
        for (int cell = 0; cell < perRow; ++cell) {
            const PdsPictureSetting& pic = records.PdsPictures.at(size_t(w));
            out.tables += thumbnailCell(info, pic, pics, w, r);
            remaining -= pic.ThumbImageW;
            ++written;
            // After the page's last thumbnail w is not advanced; the outer loop ends because
            // written has reached count.
            if (written >= count)
                break;
            ++w;
            if (w >= n)
                break;
        }
        out.tables += QStringLiteral("</tr>") + kCrLf + QStringLiteral("</tbody></table>") + kCrLf;
        // The leftover is split over both sides of every cell: 990 - 3 * 200 = 390 over 6 sides
        // gives 65, written as right padding 64 and left 65. A row wider than 990 gets 0.
        const int gap = std::max(0, int(std::floor(double(remaining) / (2.0 * perRow))));
        // Each row gets its own class album_img<r+1>, the one thumbnailCell puts on that row's
        // divs, so each row is spaced by its own widths.
        out.rules += QStringLiteral(".album_img") + number(r + 1) + QStringLiteral("{") + kCrLf +
                     QStringLiteral("padding : 35px ") + number(std::max(0, gap - 1)) + QStringLiteral("px 10px ") +
                     number(gap) + QStringLiteral("px;") + QStringLiteral("/*絵の上の隙間*/") + kCrLf +
                     QStringLiteral("}") + kCrLf;
    }
    return out;
}

} // namespace

QStringList DisplayPageValues(PdsRecords& records, const orvi::PictureTable& pics, int i, const QString& screenClass)
{
    QStringList v(28);
    const PdsSettings& info = records.PdsInfo;
    PdsPictureSetting& pic = records.PdsPictures.at(size_t(i));
    // A negative class index is treated as 0.
    const int k = std::max(0, classIndex(screenClass));
    // The comment goes below when the framed picture at class index 0 is landscape or under 602 px
    // high, and this holds for every class.
    const bool below = pic.FramedH[0] < 602 || pic.FramedW[0] > pic.FramedH[0];
    const QString comment = pics[i].Comment;
    const CommentLayout layout = layOutComment(pic, k, screenClass, below, info.AutoCommentLayout != 0, comment);
    if (info.AutoCommentLayout != 0) {
        pic.CommentFontPercent[k] = layout.fontPercent;
        // The width is clamped into int16_t before it is stored.
        pic.CommentWidthPercent[k] = int16_t(std::clamp(layout.widthPercent, -32768, 32767));
    }
    // A negative margin from layOutComment is written as 0.
    v[2] = layout.margin < 0 ? QStringLiteral("0") : NumberText(layout.margin);

    v[0] = captionOf(pics, i);
    v[1] = screenClass;
    // The framed size fills two entry pairs, 3/13 and 4/14, with the same numbers.
    v[3] = v[13] = number(pic.FramedW[k]);
    v[4] = v[14] = number(pic.FramedH[k]);
    v[5] = v[8] = QStringLiteral("0");
    v[9] = number(layout.widthPercent);
    // This links to this picture's enlarged page; entries 25 to 27 link to its display page in
    // classes L, E and F.
    v[11] = DisplayPageFileName(info.FilePrefix, i, screenClass, QStringLiteral("E"));
    v[12] = QStringLiteral("image") + screenClass + QLatin1Char('/') +
            imageFileName(info.FilePrefix, i, screenClass + QStringLiteral(".jpg"));
    v[15] = commentCell(pic, k, comment, below);
    setSharedPictureValues(v, info, pic, i, screenClass);
    v[22] = NumberText(layout.fontPercent);
    // BgPicNo 0 selects the plain colour; otherwise the background picture is taken from the image
    // folder.
    if (pic.BgPicNo != 0)
        v[24] = QStringLiteral("background : url(image/") + pic.BgSiteFile + QStringLiteral(");");
    else
        v[24] = QStringLiteral("background-color : ") + ColorToHashHex(pic.BgColor) + QLatin1Char(';');
    v[25] = DisplayPageFileName(info.FilePrefix, i, QStringLiteral("L"), QString());
    v[26] = DisplayPageFileName(info.FilePrefix, i, QStringLiteral("E"), QString());
    v[27] = DisplayPageFileName(info.FilePrefix, i, QStringLiteral("F"), QString());
    return v;
}

QStringList EnlargedPageValues(const PdsRecords& records, const orvi::PictureTable& pics, int i,
                               const QString& screenClass)
{
    QStringList v(24);
    const PdsSettings& info = records.PdsInfo;
    const PdsPictureSetting& pic = records.PdsPictures.at(size_t(i));
    const int k = std::max(0, classIndex(screenClass));
    v[0] = captionOf(pics, i);
    v[1] = screenClass + QLatin1Char('E');
    // This top margin centres the enlarged picture in the class height: H 800 and an enlarged
    // height of 650 give floor(150 / 2) = 75.
    v[2] = number(int64_t(std::floor((classBase(k) - pic.EnlargedH[k]) / 2.0)));
    // Landscape pictures, judged at class index 0, get a border only above and below.
    v[8] = pic.FramedW[0] > pic.FramedH[0] ? QStringLiteral("1px 0 1px 0") : QStringLiteral("1px 1px 1px 1px");
    v[9] = number(pic.CommentWidthPercent[0]);
    // Back link to the same picture's display page in this class.
    v[11] = DisplayPageFileName(info.FilePrefix, i, screenClass, QString());
    v[12] = QStringLiteral("image") + screenClass + QStringLiteral("E/") +
            imageFileName(info.FilePrefix, i, screenClass + QStringLiteral("E.jpg"));
    v[13] = number(pic.EnlargedW[k]);
    v[14] = number(pic.EnlargedH[k]);
    setSharedPictureValues(v, info, pic, i, screenClass);
    return v;
}

QString TopPageLink(const QString& rootFolder, const QString& topLinkFile)
{
    // The root as a folder path without a closing slash, however it was typed: each slash
    // of it is one folder up.
    QString r = rootFolder;
    // Trailing slashes are removed, but a lone "/" root is kept.
    while (r.size() > 1 && r.endsWith(QLatin1Char('/')))
        r.chop(1);
    const QString& f = topLinkFile;
    const qsizetype shorter = std::min(r.size(), f.size());
    qsizetype d = 0;
    // d is the length of the prefix the root and the top page's path share.
    while (d < shorter && r.at(d) == f.at(d))
        ++d;
    // s is the root's last slash at or before the shared prefix's end, searched from inside r.
    // Each slash of r from s on is one folder up. For example, root "/site/album" and top
    // "/site/index.html" share "/site/", so s = 5, one slash follows, and the link is
    // "../index.html".
    const qsizetype s = r.isEmpty() ? -1 : r.lastIndexOf(QLatin1Char('/'), std::min(d, r.size() - 1));
    QString link;
    if (s >= 0) {
        for (qsizetype j = s; j < r.size(); ++j)
            if (r.at(j) == QLatin1Char('/'))
                link += QStringLiteral("../");
    }
    // Without a shared leading folder the top page's whole path is kept as the link.
    link += s >= 0 ? f.mid(s + 1) : f;
    return link;
}

QStringList ThumbnailPageValues(PdsRecords& records, const orvi::AlbumInfo& album, const orvi::PictureTable& pics,
                                int p)
{
    QStringList v(24);
    const PdsSettings& info = records.PdsInfo;
    PdsPageSetting& page = records.PdsPages.at(size_t(p));
    const int pageCount = records.PageCount;
    v[0] = HtmlText(TrimBlanks(album.AlbTitle));
    // Page position such as "(2/5)".
    v[1] = QLatin1Char('(') + number(p + 1) + QLatin1Char('/') + number(pageCount) + QLatin1Char(')');
    v[3] = QStringLiteral("image/slogo.") + orvi::GetExtension(info.ThumbLogoFile);
    v[4] = HtmlText(TrimBlanks(page.SubTitle));
    v[5] = LineBreaksToHtml(HtmlText(page.TopComment));
    v[6] = pageNavigation(records, p);
    const ThumbnailTables thumbs = thumbnailTables(records, pics, p);
    v[7] = thumbs.tables;
    v[8] = copyrightOf(info);
    v[9] = ColorToHashHex(page.TitleBackColor);
    v[10] = thumbs.rules;
    if (page.BgPicNo == 0)
        v[11] = ColorToHashHex(page.BgColor) + QLatin1Char(';');
    else
        v[11] = QStringLiteral("url(./image/") + page.BgSiteFile + QStringLiteral(") left top repeat;");
    // Percents are scaled and rounded half to even, so 100 gives 180 % and 140 %.
    auto fontSize = [](double percent) {
        return QStringLiteral("font-size : ") + NumberText(int64_t(roundHalfEven(percent))) + QStringLiteral("%;");
    };
    v[12] = fontSize(double(info.AlbumTitleFontPercent) * 1.8);
    v[13] = fontSize(double(info.AlbumTitleFontPercent) * 1.4);
    v[14] = fontSize(double(page.TopCommentFontPercent) * 1.4);
    // A fixed height is set when all of the page's thumbnails fit in one row.
    if (page.ThumbsPerRow == page.ThumbCount)
        v[15] = QStringLiteral("height:550px;");
    return v;
}

} // namespace zv::exhibition
