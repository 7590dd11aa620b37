/*
 * Turns a page condition and an entry list into the text of an HTML album: one thumbnail page, and
 * one display page per picture in either a table layout or absolutely placed layers. Each builder
 * starts from pageHead, appends its rows to one QStringList in document order through the helpers
 * in the anonymous namespace, and ends with joinLines, so every line ends with CR LF. Hrefs are
 * made relative by MakeRelativeLink, attribute and text values go through HtmlEscape, and file
 * names through UrlName. PageBytes turns the finished text into CP932 bytes. The remaining
 * functions compute sizes: the room for a display picture, how a picture is fitted or trimmed into
 * it, a thumbnail's box size, and a JPEG quality factor.
 */
#include "app/web/htmlmaker/htmlpages.h"

#include "app/foundation/formatting.h"
#include "app/web/htmlmaker/htmllayout.h"
#include "control/base/derivednames.h"
#include "platform/text/cp932.h"
#include "platform/text/crlf.h"
#include "platform/text/datevalue.h"
#include "platform/text/rounding.h"

#include <QDateTime>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// Case-insensitive prefix test only; MakeRelativeLink returns such a target unchanged instead of
// making it relative.
bool isWebAddress(const QString& text)
{
    return text.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
           text.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
}

// The colour and points are mapped by ColorToHtml and PointToHtmlFontSize, and bold puts B inside
// the FONT tag. end is appended after the closing tag, so a caller can close its cell in the same
// string. Callers escape text before passing it.
QString fontText(int32_t colour, int points, bool bold, const QString& text, const QString& end)
{
    QString s = QStringLiteral("<FONT color=\"") + ColorToHtml(colour) + QStringLiteral("\" size=\"") +
                QString::number(PointToHtmlFontSize(points)) + QStringLiteral("\">");
    if (bold)
        s += QStringLiteral("<B>") + text + QStringLiteral("</B></FONT>");
    else
        s += text + QStringLiteral("</FONT>");
    return s + end;
}

// The lines up to and including the opening BODY tag, which every builder ends with BODY and HTML
// closing tags. The declared charset matches the CP932 bytes that PageBytes produces.
QStringList pageHead(const HtmlPageCondition& cond)
{
    return {QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"),
            QStringLiteral("<HTML>"),
            QStringLiteral("<HEAD>"),
            QStringLiteral("<META name=\"GENERATOR\" content=\"Zendravolist by Tessmir Velmoran 2002.4.10\">"),
            QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"),
            QStringLiteral("<META http-equiv=\"Content-Style-Type\" content=\"text/css\">"),
            QStringLiteral("<TITLE>") + HtmlEscape(cond.PageName) + QStringLiteral("</TITLE>"),
            QStringLiteral("</HEAD>"),
            QStringLiteral("<BODY bgcolor=\"") + ColorToHtml(cond.BackColor) + QStringLiteral("\">")};
}

// Adds CR LF after the last line as well, so each page ends with a line break.
QString joinLines(const QStringList& lines)
{
    return lines.join(kCrLf) + kCrLf;
}

// The text of a text area: raw, with each CR LF made a line break.
QString textAreaText(const QString& text)
{
    QString out = text;
    // Only CR LF pairs become BR; a lone LF is left in the text as it is.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
    return out;
}

// Writes one text area as an outer cell holding a one-cell table. With spanning, the cell gets
// rowspan 2 and covers the title row and the thumbnail row below it; thumbnailImageRow then writes
// nothing for that entry.
void textAreaCell(QStringList& lines, const HtmlPageCondition& cond, const HtmlTextArea& t, bool spanning)
{
    static const char* const halign[3] = {"left", "center", "right"};
    static const char* const valign[3] = {"top", "middle", "bottom"};
    // Alignment values outside 0..2 are clamped to the nearest end, so -1 gives left or top and 5
    // gives right or bottom.
    const QString a = QString::fromLatin1(halign[std::clamp<int>(t.HAlign, 0, 2)]);
    const QString v = QString::fromLatin1(valign[std::clamp<int>(t.VAlign, 0, 2)]);
    lines << QStringLiteral("      <TD ") + (spanning ? QStringLiteral("rowspan=\"2\" ") : QString()) +
                 QStringLiteral("align=\"") + a + QStringLiteral("\" valign=\"") + v + QStringLiteral("\" bgcolor=\"") +
                 ColorToHtml(t.BackColor) + QStringLiteral("\" width=\"") + QString::number(cond.ThumbWidth) +
                 QStringLiteral("\" height=\"") + QString::number(cond.ThumbHeight) + QStringLiteral("\">");
    lines << QStringLiteral("        <TABLE cellpadding=\"") + QString::number(t.Padding) +
                 QStringLiteral("\" cellspacing=\"0\" border=\"0\">");
    lines << QStringLiteral("          <TBODY>") << QStringLiteral("            <TR>");
    QString open, close;
    // A style flag of -1 means on. Each tag is appended to open and prepended to close, so the
    // tags nest: bold with italic gives <B><I>text</I></B>.
    if (t.FontBold == -1) {
        open += QStringLiteral("<B>");
        close.prepend(QStringLiteral("</B>"));
    }
    if (t.FontUnderline == -1) {
        open += QStringLiteral("<U>");
        close.prepend(QStringLiteral("</U>"));
    }
    if (t.FontItalic == -1) {
        open += QStringLiteral("<I>");
        close.prepend(QStringLiteral("</I>"));
    }
    if (t.FontStrikethru == -1) {
        open += QStringLiteral("<S>");
        close.prepend(QStringLiteral("</S>"));
    }
    lines << QStringLiteral("              <TD>") + open + QStringLiteral("<FONT color=\"") + ColorToHtml(t.ForeColor) +
                 QStringLiteral("\" face=\"") + HtmlEscape(t.FontName) + QStringLiteral("\" size=\"") +
                 QString::number(PointToHtmlFontSize(t.FontSize)) + QStringLiteral("\">") + textAreaText(t.Text) +
                 QStringLiteral("</FONT>") + close + QStringLiteral("</TD>");
    lines << QStringLiteral("            </TR>") << QStringLiteral("          </TBODY>")
          << QStringLiteral("        </TABLE>") << QStringLiteral("      </TD>");
}

// 1-based position over EntryN, which also counts text areas: i = 4 of 12 entries gives "5/12".
QString pageNumber(const HtmlEntryList& list, int i)
{
    return QString::number(i + 1) + QLatin1Char('/') + QString::number(list.EntryN);
}

QString dateCellText(const HtmlPageCondition& cond, double date)
{
    const QDateTime dt = dateTimeFromValue(date);
    QString text;
    if (cond.DispDate == 1)
        text = dt.toString(QStringLiteral("yyyy/MM/dd"));
    if (cond.DispTime == 1)
        text += QStringLiteral("　") + dt.toString(QStringLiteral("HH:mm:ss"));
    return text;
}

// The link to target as written into the thumbnail page: relative to the page, escaped;
// nothing when it cannot be made relative.
std::optional<QString> pageLink(const QString& target, const QString& thumbnailPagePath)
{
    // MakeRelativeLink gives an empty string for short or identical paths; that passes through
    // here as an empty href rather than as a failure.
    const auto made = MakeRelativeLink(target, thumbnailPagePath);
    if (!made)
        return std::nullopt;
    return HtmlEscape(*made);
}

// The cell of a previous or next page arrow: empty without a link or without display pages.
std::optional<QString> pageArrow(const HtmlPageCondition& c, const QString& target, const char* bitmap,
                                 const QString& thumbnailPagePath)
{
    // An empty string means the cell is written empty; nullopt is kept for a link that cannot be
    // made relative.
    if (target.isEmpty() || c.FullFramePage != 1)
        return QString();
    const auto l = pageLink(target, thumbnailPagePath);
    if (!l)
        return std::nullopt;
    // The arrow bitmap sits in the folder named after the page, which is percent-encoded like
    // other file names.
    return QStringLiteral("<A href=\"") + *l + QStringLiteral("\" target=\"_self\"><IMG src=\"") + UrlName(c.PageName) +
           QLatin1Char('/') + QString::fromLatin1(bitmap) +
           QStringLiteral("\" width=\"30\" height=\"30\" border=\"0\"></A>");
}

// The thumbnail page's top row: the home button, the page title, the arrows to the other
// thumbnail pages around the page number. False when a link cannot be made relative.
bool thumbnailHeaderRow(QStringList& lines, const HtmlPageCondition& c, const QString& thumbnailPagePath)
{
    // At least one column, so colspan and the row arithmetic never use zero.
    const int perRow = std::max<int>(1, c.ThumbsPerRow);
    lines << QStringLiteral("    <TR>")
          << QStringLiteral("      <TD colspan=\"") + QString::number(perRow) + QStringLiteral("\" align=\"center\">")
          << QStringLiteral("        <TABLE width=\"100%\" cellpadding=\"0\" cellspacing=\"0\">")
          << QStringLiteral("          <TBODY>") << QStringLiteral("            <TR>");
    QString home;
    // The home button appears only when a root link is set and frames are not used.
    if (!c.RootLink.isEmpty() && c.FrameUse == 0) {
        const auto l = pageLink(c.RootLink, thumbnailPagePath);
        if (!l)
            return false;
        home = QStringLiteral("<A href=\"") + *l + QStringLiteral("\" target=\"_self\"><IMG src=\"") +
               UrlName(c.PageName) + QStringLiteral("/HomeButton.bmp\" width=\"45\" height=\"30\" border=\"0\"></A>");
    }
    lines << QStringLiteral("              <TD nowrap width=\"45\">") + home + QStringLiteral("</TD>");
    const QString title = c.PageTitle.isEmpty() ? QString()
                                                : fontText(c.PageTitleColor, c.PageTitleFontPoint, c.PageTitleBold == 1,
                                                           HtmlEscape(c.PageTitle), QString());
    lines << QStringLiteral("              <TD nowrap align=\"center\">") + title + QStringLiteral("</TD>");
    const auto prev = pageArrow(c, c.PrevPageLink, "LeftArrow.bmp", thumbnailPagePath);
    const auto next = pageArrow(c, c.NextPageLink, "RightArrow.bmp", thumbnailPagePath);
    // Both arrows are made before either is written. On false the lines are already half-written,
    // and BuildThumbnailPage returns nullopt instead of a page.
    if (!prev || !next)
        return false;
    lines << QStringLiteral("              <TD nowrap width=\"16\">") + *prev + QStringLiteral("</TD>");
    // Without display pages, an empty cell 25 wide keeps the arrows' layout.
    if (!c.ThumbPageNo.isEmpty() && c.FullFramePage == 1)
        lines << QStringLiteral("              <TD nowrap width=\"25\" align=\"center\" bgcolor=\"#00ff00\">") +
                     HtmlEscape(c.ThumbPageNo) + QStringLiteral("</TD>");
    else
        lines << QStringLiteral("              <TD nowrap width=\"25\"></TD>");
    lines << QStringLiteral("              <TD nowrap width=\"16\">") + *next + QStringLiteral("</TD>");
    lines << QStringLiteral("            </TR>") << QStringLiteral("          </TBODY>")
          << QStringLiteral("        </TABLE>") << QStringLiteral("      </TD>") << QStringLiteral("    </TR>");
    return true;
}

// The titles above one row of thumbnails (entries first .. first + perRow - 1); a text
// area's cell spans this row and the thumbnail row below.
void thumbnailTitleRow(QStringList& lines, const HtmlPageCondition& c, const HtmlEntryList& list, int first, int perRow)
{
    lines << QStringLiteral("    <TR>");
    for (int k = first; k < first + perRow; ++k) {
        // Indexes past EntryN pad the last row, so every row has perRow cells.
        if (k >= list.EntryN)
            lines << QStringLiteral("      <TD></TD>");
        else if (list.isTextArea(k))
            textAreaCell(lines, c, list.EntryTextAreas[size_t(k)], true);
        else
            lines << QStringLiteral("      <TD align=\"center\">") +
                         fontText(c.ThumbTitleColor, c.ThumbTitleFontPoint, c.ThumbTitleBold == 1,
                                  HtmlEscape(list.EntryPics[size_t(k)].Title), QStringLiteral("</TD>"));
    }
    lines << QStringLiteral("    </TR>");
}

// One row of thumbnails, each linking to its display page when there are display pages.
void thumbnailImageRow(QStringList& lines, const HtmlPageCondition& c, const HtmlEntryList& list, int first, int perRow)
{
    const QString n = UrlName(c.PageName);
    lines << QStringLiteral("    <TR>");
    for (int k = first; k < first + perRow; ++k) {
        if (k >= list.EntryN) {
            lines << QStringLiteral("      <TD></TD>");
        } else if (list.isTextArea(k)) {
            // When titles are shown, this text area's cell was already written with rowspan 2 in
            // the title row above, so this row writes no cell for it.
            if (c.ThumbTitleDisp != 1)
                textAreaCell(lines, c, list.EntryTextAreas[size_t(k)], false);
        } else {
            // Each picture's thumbnail is n/imgthumb/S_<base>.jpg and its display page is
            // n/<base>.htm. The anchor name uses the escaped raw base, which the display pages
            // target with #base.
            const QString base = UrlName(EntryBase(list, k));
            const QString cell = QStringLiteral("      <TD align=\"center\" width=\"") + QString::number(c.ThumbWidth) +
                                 QStringLiteral("\" height=\"") + QString::number(c.ThumbHeight) +
                                 QStringLiteral("\">");
            const QString img = QStringLiteral("<IMG src=\"") + n + QStringLiteral("/imgthumb/S_") + base +
                                QStringLiteral(".jpg\" border=\"0\">");
            if (c.FullFramePage == 1)
                lines << cell + QStringLiteral("<A href=\"") + n + QLatin1Char('/') + base +
                             QStringLiteral(".htm\" name=\"") + HtmlEscape(EntryBase(list, k)) +
                             QStringLiteral("\" target=\"_self\">") + img + QStringLiteral("</A></TD>");
            else
                lines << cell + img + QStringLiteral("</TD>");
        }
    }
    lines << QStringLiteral("    </TR>");
}

// The display page's top table: the way back to the thumbnail page, and the previous and
// next display pages around the picture's number.
void displayNavigationTable(QStringList& lines, const HtmlPageCondition& c, const HtmlEntryList& list, int i)
{
    // Display pages sit in a folder one level below the thumbnail page, so the up arrow goes to
    // ../<page>.htm, while the arrow bitmaps and neighbour pages are named relative to that
    // folder.
    const Neighbours nb = DisplayNeighbours(list, i);
    lines << QStringLiteral("<CENTER>")
          << QStringLiteral("<TABLE cellpadding=\"0\" cellspacing=\"0\" border=\"0\" width=\"100%\">")
          << QStringLiteral("  <TBODY>") << QStringLiteral("    <TR>") << QStringLiteral("      <TD>")
          << QStringLiteral("      <TABLE>") << QStringLiteral("        <TBODY>") << QStringLiteral("          <TR>")
          << QStringLiteral("            <TD><A href=\"../") + UrlName(c.PageName) +
                 QStringLiteral(".htm\" target=\"_self\"><IMG src=\"UpArrow.bmp\" width=\"30\" height=\"30\" "
                                "border=\"0\"></A></TD>")
          << QStringLiteral("          </TR>") << QStringLiteral("        </TBODY>") << QStringLiteral("      </TABLE>")
          << QStringLiteral("      </TD>") << QStringLiteral("      <TD align=\"right\">")
          << QStringLiteral("      <TABLE cellpadding=\"0\" cellspacing=\"0\" border=\"0\" bgcolor=\"#00ff00\">")
          << QStringLiteral("        <TBODY>") << QStringLiteral("          <TR>")
          << QStringLiteral("            <TD><A href=\"") + UrlName(nb.prev) +
                 QStringLiteral(".htm\" target=\"_self\"><IMG src=\"LeftArrow.bmp\" width=\"30\" height=\"30\" "
                                "border=\"0\"></A></TD>")
          << QStringLiteral("            <TD>") + pageNumber(list, i) + QStringLiteral("</TD>")
          << QStringLiteral("            <TD><A href=\"") + UrlName(nb.next) +
                 QStringLiteral(".htm\" target=\"_self\"><IMG src=\"RightArrow.bmp\" width=\"30\" height=\"30\" "
                                "border=\"0\"></A></TD>")
          << QStringLiteral("          </TR>") << QStringLiteral("        </TBODY>") << QStringLiteral("      </TABLE>")
          << QStringLiteral("      </TD>") << QStringLiteral("    </TR>") << QStringLiteral("  </TBODY>")
          << QStringLiteral("</TABLE>") << QStringLiteral("</CENTER>");
}

// The row below the picture: its comment and its date and time, each where it is shown.
void displayCommentDateRow(QStringList& lines, const HtmlPageCondition& c, const orvi::PictureInfo& pic)
{
    lines << QStringLiteral("    <TR>") << QStringLiteral("      <TD>")
          << QStringLiteral("        <TABLE width=\"100%\">") << QStringLiteral("          <TBODY>")
          << QStringLiteral("            <TR>");
    // Each of the two cells falls back to an empty TD, so the row always has two columns and the
    // date stays to the right.
    if (!pic.Comment.isEmpty() && c.DispComment == 1)
        lines << QStringLiteral("              <TD align=\"center\">") +
                     fontText(c.DispCommentColor, c.DispCommentFontPoint, c.DispCommentBold != 0,
                              HtmlEscape(pic.Comment), QStringLiteral("</TD>"));
    else
        lines << QStringLiteral("              <TD></TD>");
    if (c.DispDate == 1 || c.DispTime == 1)
        lines << QStringLiteral("              <TD align=\"right\">") +
                     fontText(c.DispDateColor, c.DispDateFontPoint, c.DispDateBold == 1, dateCellText(c, pic.TakeDate),
                              QStringLiteral("</TD>"));
    else
        lines << QStringLiteral("              <TD></TD>");
    lines << QStringLiteral("            </TR>") << QStringLiteral("          </TBODY>")
          << QStringLiteral("        </TABLE>") << QStringLiteral("      </TD>") << QStringLiteral("    </TR>");
}

} // namespace

// Finds the first position p where base and target differ (case-folded), then cuts both at the
// last '/' before p. The target's rest, percent-encoded one segment at a time, is prefixed with
// one "../" for each '/' left in base. For example, base "/s/a/b.htm" and target "/s/c/d.htm"
// differ at 3, the cut is at 2, the rest is "c/d.htm" and "a/b.htm" has one '/', which gives
// "../c/d.htm".
std::optional<QString> MakeRelativeLink(const QString& target, const QString& base)
{
    // Paths shorter than five characters give an empty link, not a failure.
    if (base.size() < 5 || target.size() < 5)
        return QString();
    if (isWebAddress(target))
        return target;
    const qsizetype shorter = std::min(base.size(), target.size());
    qsizetype p = -1; // 0-based first differing position
    for (qsizetype k = 0; k < shorter; ++k) {
        if (base.at(k).toCaseFolded() != target.at(k).toCaseFolded()) {
            p = k;
            break;
        }
    }
    // When one path is a prefix of the other, or both are equal, no position differs and the link
    // is empty.
    if (p < 0)
        return QString();
    const qsizetype c = base.left(p).lastIndexOf(QLatin1Char('/'));
    // With no '/' before the difference, there is no shared folder to go up to; callers treat
    // nullopt as a link that cannot be made.
    if (c < 0)
        return std::nullopt;
    const QString rest = target.mid(c + 1);
    const qsizetype up = base.mid(c + 1).count(QLatin1Char('/'));
    QStringList parts;
    for (const QString& part : rest.split(QLatin1Char('/')))
        parts << UrlName(part);
    return QStringLiteral("../").repeated(up) + parts.join(QLatin1Char('/'));
}

// Only & < > and " are replaced, enough for text and double-quoted attributes; single quotes and
// all other characters are left as they are.
QString HtmlEscape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        default:
            out += ch;
        }
    }
    return out;
}

QString UrlName(const QString& name)
{
    // Everything outside the unreserved characters, except '[' and ']', is percent-encoded from
    // its UTF-8 bytes, including '/' and spaces: "a b" gives "a%20b".
    return QString::fromLatin1(QUrl::toPercentEncoding(name, QByteArrayLiteral("[]")));
}

QByteArray PageBytes(const QString& text)
{
    // The whole text is converted in one pass first; only when that fails is it converted one code
    // point at a time.
    if (const auto whole = toCp932(text))
        return *whole;
    QByteArray out;
    const QList<uint> points = text.toUcs4();
    for (const uint cp : points) {
        // Going by code point keeps a surrogate pair together as one character.
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
        // A code point that CP932 cannot hold becomes a decimal character reference: 128512 is
        // written as &#128512;.
        if (const auto bytes = toCp932(one))
            out += *bytes;
        else
            out += "&#" + QByteArray::number(cp) + ';';
    }
    return out;
}

// Room for a display picture: the page size minus spacing, minus 2 × (border + 8 + padding) on
// each axis, minus frame spacing when frames are used. The table layout (no style sheet) also
// loses 48 for the navigation row, plus a title line and a comment and date line when text is
// outside the picture, each as font points + 2 + 2 × padding. For example, width 800, HSpace 20,
// border 1 and padding 2 give 800 − 20 − 22 = 758.
DisplayLimits HtmlDisplayLimits(const HtmlPageCondition& c)
{
    const int frameSpace = 2 * (c.DispBorder + 8 + c.DispCellpadding);
    int w = c.DispWidth - c.HSpace - frameSpace;
    int h = c.DispHeight - c.VSpace - frameSpace;
    if (c.FrameUse == 1) {
        w -= c.FHSpace;
        h -= c.FVSpace;
    }
    if (c.StyleSheet == 0) {
        h -= 48;
        if (c.DispTextInner == 0) {
            if (c.DispTitle == 1)
                h -= c.DispTitleFontPoint + 2 + 2 * c.DispCellpadding;
            int m = 0;
            if (c.DispComment == 1)
                m = std::max<int>(m, c.DispCommentFontPoint);
            if (c.DispDate == 1 || c.DispTime == 1)
                m = std::max<int>(m, c.DispDateFontPoint);
            if (c.DispComment == 1 || c.DispDate == 1 || c.DispTime == 1)
                h -= m + 2 + 2 * c.DispCellpadding;
        }
    }
    // Both limits are clamped to 100..32767, however large the spacing or fonts are.
    return {std::clamp(w, 100, 32767), std::clamp(h, 100, 32767)};
}

int JpegQualityFactor(int jpgLevel)
{
    // Level 0 gives 255 and level 100 gives 2. Level 50 gives 128.5, which rounds half to even to
    // 128.
    return int(roundHalfEven(255 - jpgLevel * 2.53));
}

DisplayImagePlan PlanDisplayImage(int pw, int ph, const DisplayLimits& limits, const HtmlPageCondition& cond)
{
    DisplayImagePlan plan;
    const int W = limits.W, H = limits.H;
    // Without display pages, only the height is checked against the limits.
    if ((pw <= W || cond.FullFramePage != 1) && ph <= H) {
        plan.w = pw;
        plan.h = ph;
        return plan;
    }
    const float a = float(W) / float(H);
    // A zero height takes the box's own ratio, so r becomes 1 and nothing is divided by zero.
    const float p = ph > 0 ? float(pw) / float(ph) : a;
    const float r = p / a;
    // Trimming applies only when the aspect ratios differ by less than a factor of OverScan. The
    // picture is scaled to cover the box and cropped centrally. For example, a 1000×700 picture in
    // 800×600 with OverScan 1.2 has r ≈ 1.07, giving a resize to 857×600 and cropLeft round(28.5)
    // = 28.
    if (cond.DispTriming == 1 && 1.0f / cond.OverScan < r && r < cond.OverScan) {
        plan.mode = DisplayImagePlan::Trim;
        plan.w = W;
        plan.h = H;
        if (p > a) {
            plan.resizeW = int(roundHalfEven(H * p));
            plan.resizeH = H;
        } else {
            plan.resizeW = W;
            plan.resizeH = int(roundHalfEven(W / p));
        }
        plan.cropLeft = int(roundHalfEven((plan.resizeW - W) / 2.0));
        plan.cropTop = int(roundHalfEven((plan.resizeH - H) / 2.0));
        return plan;
    }
    // Otherwise the picture is scaled to fit inside the box: the same 1000×700 picture becomes
    // 800×560.
    plan.mode = DisplayImagePlan::Fit;
    if (p > a) {
        plan.w = W;
        plan.h = int(roundHalfEven(W / p));
    } else {
        plan.h = H;
        plan.w = int(roundHalfEven(H * p));
    }
    plan.resizeW = plan.w;
    plan.resizeH = plan.h;
    return plan;
}

std::array<int, 2> ThumbnailSize(int w, int h, int boxW, int boxH)
{
    // A non-positive size gives the box itself, at least 1×1. A picture wider than the box's ratio
    // takes the full width: 400×300 in 120×120 gives 120×90. No side is ever below 1.
    if (w <= 0 || h <= 0 || boxW <= 0 || boxH <= 0)
        return {std::max(boxW, 1), std::max(boxH, 1)};
    const float r = float(w) / float(h);
    const float t = float(boxW) / float(boxH);
    if (r > t)
        return {boxW, std::max(1, int(roundHalfEven(boxW / r)))};
    return {std::max(1, int(roundHalfEven(boxH * r))), boxH};
}

QString EntryBase(const HtmlEntryList& list, int i)
{
    // The base of the created file name names the display page, the thumbnail and the anchor.
    return orvi::GetFileBaseName(list.EntryCreateNames[size_t(i)]);
}

// Walks backwards and then forwards around the list, wrapping at either end and skipping text
// areas. With one picture, both neighbours are that picture. With only text areas, both stay
// empty. With no entries, neither loop runs, so nothing is taken modulo zero.
Neighbours DisplayNeighbours(const HtmlEntryList& list, int i)
{
    Neighbours n;
    const int count = list.EntryN;
    for (int step = 1; step <= count; ++step) {
        // The added count keeps the index non-negative: i = 0 and step 1 in 5 entries gives 4.
        const int k = ((i - step) % count + count) % count;
        if (!list.isTextArea(k)) {
            n.prev = EntryBase(list, k);
            break;
        }
    }
    for (int step = 1; step <= count; ++step) {
        const int k = (i + step) % count;
        if (!list.isTextArea(k)) {
            n.next = EntryBase(list, k);
            break;
        }
    }
    return n;
}

// The table is perRow × ThumbWidth wide. A title row precedes each thumbnail row only when
// ThumbTitleDisp is 1, and the page comment row is written even when the comment is empty. nullopt
// comes only from a header link that cannot be made relative.
std::optional<QString> BuildThumbnailPage(const HtmlPageCondition& c, const HtmlEntryList& list,
                                          const QString& thumbnailPagePath)
{
    QStringList lines = pageHead(c);
    const int perRow = std::max<int>(1, c.ThumbsPerRow);
    lines << QStringLiteral("<CENTER>")
          << QStringLiteral("<TABLE width=\"") + QString::number(perRow * c.ThumbWidth) +
                 QStringLiteral("\" cellpadding=\"") + QString::number(c.ThumbCellpadding) +
                 QStringLiteral("\" border=\"") + QString::number(c.ThumbBorder) + QStringLiteral("\">")
          << QStringLiteral("  <TBODY>");
    if (!thumbnailHeaderRow(lines, c, thumbnailPagePath))
        return std::nullopt;
    const int rows = HtmlThumbRows(list.EntryN, perRow);
    for (int r = 0; r < rows; ++r) {
        if (c.ThumbTitleDisp == 1)
            thumbnailTitleRow(lines, c, list, r * perRow, perRow);
        thumbnailImageRow(lines, c, list, r * perRow, perRow);
    }
    lines << QStringLiteral("    <TR>")
          << QStringLiteral("      <TD colspan=\"") + QString::number(perRow) + QStringLiteral("\" align=\"center\">") +
                 fontText(c.PageCommentColor, c.PageCommentFontPoint, c.PageCommentBold == 1, HtmlEscape(c.PageComment),
                          QStringLiteral("</TD>"))
          << QStringLiteral("    </TR>") << QStringLiteral("  </TBODY>") << QStringLiteral("</TABLE>")
          << QStringLiteral("</CENTER>") << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
    return joinLines(lines);
}

// The picture is image/<created name> at its own size with no width or height attributes, and
// clicking it returns to its anchor on the thumbnail page. The title and the comment and date rows
// appear only when text is outside the picture.
QString BuildTableDisplayPage(const HtmlPageCondition& c, const HtmlEntryList& list, int i)
{
    const QString n = UrlName(c.PageName);
    const QString base = UrlName(EntryBase(list, i));
    const QString out = UrlName(list.EntryCreateNames[size_t(i)]);
    const orvi::PictureInfo& pic = list.EntryPics[size_t(i)];
    QStringList lines = pageHead(c);
    displayNavigationTable(lines, c, list, i);
    lines << QStringLiteral("<CENTER>")
          << QStringLiteral("<TABLE cellspacing=\"0\" cellpadding=\"") + QString::number(c.DispCellpadding) +
                 QStringLiteral("\" border=\"") + QString::number(c.DispBorder) + QStringLiteral("\" > ")
          << QStringLiteral("  <TBODY>");
    if (c.DispTextInner == 0 && c.DispTitle == 1)
        lines << QStringLiteral("    <TR>")
              << QStringLiteral("      <TD align=\"center\">") + fontText(c.DispTitleColor, c.DispTitleFontPoint,
                                                                          c.DispTitleBold == 1, HtmlEscape(pic.Title),
                                                                          QStringLiteral("</TD>"))
              << QStringLiteral("    </TR>");
    lines << QStringLiteral("    <TR>")
          << QStringLiteral("      <TD align=\"center\"><A href=\"../") + n + QStringLiteral(".htm#") + base +
                 QStringLiteral("\" target=\"_self\"><IMG src=\"image/") + out +
                 QStringLiteral("\" border=\"0\"></A></TD>")
          << QStringLiteral("    </TR>");
    if (c.DispTextInner == 0)
        displayCommentDateRow(lines, c, pic);
    lines << QStringLiteral("  </TBODY>") << QStringLiteral("</TABLE>") << QStringLiteral("</CENTER>")
          << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
    return joinLines(lines);
}

// Places the picture and the buttons with absolutely positioned DIVs. d is the width available; x
// centres a picture w wide in it, offset by 8 and never below 8. e is the picture table's right
// edge. For example, width 800, HSpace 20, border 1, padding 2 and w 600 give d = 758, x = 87, y =
// 13 and e = 688.
QString BuildLayerDisplayPage(const HtmlPageCondition& c, const HtmlEntryList& list, int i, int w, int h)
{
    const QString n = UrlName(c.PageName);
    const QString base = UrlName(EntryBase(list, i));
    const QString out = UrlName(list.EntryCreateNames[size_t(i)]);
    const Neighbours nb = DisplayNeighbours(list, i);
    int d = c.DispWidth - c.HSpace - 2 * (c.DispBorder + c.DispCellpadding) - 16;
    if (c.FrameUse == 1)
        d -= c.FHSpace;
    const int x = std::max(8, int(roundHalfEven((d - w) / 2.0 + 8)));
    const int y = c.DispBorder + 12;
    const int e = w + x + c.DispBorder + 2 * c.DispCellpadding - 4;
    const QString number = pageNumber(list, i);
    const int len = int(number.size());
    // Longer number text gets a smaller font and a shorter block, centred on the 30-pixel buttons:
    // "12/345" has six characters, so size 1, height 12 and top y + 9.
    const int fontSize = len >= 6 ? 1 : len == 5 ? 2 : 3;
    const int blockHeight = len >= 6 ? 12 : len == 5 ? 14 : 16;
    const int blockTop = y + (30 - blockHeight) / 2;
    auto num = [](int v) { return QString::number(v); };
    QStringList lines = pageHead(c);
    lines << QStringLiteral("<DIV style=\"top : 8px;left : ") + num(x) + QStringLiteral("px;")
          << QStringLiteral("  position : absolute;") << QStringLiteral("  z-index : 1;")
          << QStringLiteral("  visibility : visible;") << QStringLiteral("\" id=\"Layer1\">") << QStringLiteral("<DIV>")
          << QStringLiteral("<TABLE border=\"") + num(c.DispBorder) + QStringLiteral("\" cellpadding=\"") +
                 num(c.DispCellpadding) + QStringLiteral("\" cellspacing=\"0\">")
          << QStringLiteral("  <TBODY>") << QStringLiteral("    <TR>")
          << QStringLiteral("      <TD><A href=\"../") + n + QStringLiteral(".htm#") + base +
                 QStringLiteral("\" target=\"_self\"><IMG src=\"image/") + out + QStringLiteral("\" width=\"") +
                 num(w) + QStringLiteral("\" height=\"") + num(h) + QStringLiteral("\" border=\"0\"></A></TD>")
          << QStringLiteral("    </TR>") << QStringLiteral("  </TBODY>") << QStringLiteral("</TABLE>")
          << QStringLiteral("</DIV>") << QStringLiteral("</DIV>");
    auto button = [&](int left, int z, const QString& id, const QString& href, const char* bitmap) {
        lines << QStringLiteral("<DIV style=\"width : 30px;height : 30px;top : ") + num(y) +
                     QStringLiteral("px;left : ") + num(left) + QStringLiteral("px;")
              << QStringLiteral("  position : absolute;") << QStringLiteral("  z-index : ") + num(z) + QLatin1Char(';')
              << QStringLiteral("\" id=\"") + id + QStringLiteral("\"><A href=\"") + href +
                     QStringLiteral("\" target=\"_self\"><IMG src=\"") + QString::fromLatin1(bitmap) +
                     QStringLiteral("\" width=\"30\" height=\"30\" border=\"0\" alt=\"\"></A></DIV>");
    };
    // The up arrow sits 4 pixels inside the picture's left border. The left arrow, the 45-wide
    // number block and the right arrow run leftwards from e at e − 105, e − 75 and e − 30.
    button(x + c.DispBorder + 4, 2, QStringLiteral("Layer2"),
           QStringLiteral("../") + n + QStringLiteral(".htm#") + base, "UpArrow.bmp");
    button(e - 105, 3, QStringLiteral("Layer3"), UrlName(nb.prev) + QStringLiteral(".htm"), "LeftArrow.bmp");
    button(e - 30, 4, QStringLiteral("Layer4"), UrlName(nb.next) + QStringLiteral(".htm"), "RightArrow.bmp");
    lines << QStringLiteral("<DIV style=\"width : 45px;height : 30px;top : ") + num(y) + QStringLiteral("px;left : ") +
                 num(e - 75) + QStringLiteral("px;")
          << QStringLiteral("  position : absolute;") << QStringLiteral("  z-index : 5;")
          << QStringLiteral("  visibility : visible;")
          << QStringLiteral("\" id=\"Layer5\"><IMG src=\"PhotoNumber.bmp\" width=\"45\" height=\"30\" border=\"0\" "
                            "alt=\"\"></DIV>")
          << QStringLiteral("<DIV style=\"width : 45px;height : ") + num(blockHeight) + QStringLiteral("px;top : ") +
                 num(blockTop) + QStringLiteral("px;left : ") + num(e - 75) + QStringLiteral("px;")
          << QStringLiteral("  position : absolute;") << QStringLiteral("  z-index : 6;")
          << QStringLiteral("  visibility : visible;")
          << QStringLiteral("\" id=\"Layer6\" align=\"center\"><FONT color=\"#ffffff\" size=\"") + num(fontSize) +
                 QStringLiteral("\">") + number + QStringLiteral("</FONT></DIV>")
          << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
    return joinLines(lines);
}

} // namespace zv
