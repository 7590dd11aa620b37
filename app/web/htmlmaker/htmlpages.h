#pragma once
// The texts and sizes of a made HTML photo page, widget-free: the relative links, the
// thumbnail page, the two forms of display page, the display-area limits, the display and
// thumbnail image sizes and the JPEG quality factor. Page texts are built as QString lines
// joined by CR LF; PageBytes turns one into the CP932 bytes written to disk.

#include "app/web/htmlmaker/htmlrecords.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace zv {

// The link text for target as written into the page at base (both "/" paths): an address
// starting "http://" or "https://" (any case) unchanged, else a relative path with each
// name percent-encoded; empty for a target or base under 5 characters or one equal to (or
// the start of) the other; nothing when the two share no folder.
std::optional<QString> MakeRelativeLink(const QString& target, const QString& base);

// A plain user text for a page: & < > " escaped.
QString HtmlEscape(const QString& text);
// A name inside an address: percent-encoded as UTF-8.
QString UrlName(const QString& name);
// The page's bytes in CP932; characters CP932 cannot hold become numeric references.
QByteArray PageBytes(const QString& text);

// The largest display image (W, H) of a page's settings, each at least 100.
struct DisplayLimits
{
    int W = 100, H = 100;
};
DisplayLimits HtmlDisplayLimits(const HtmlPageCondition& cond);
// 255 - level x 2.53, rounded (70 gives 78, 100 gives 2).
int JpegQualityFactor(int jpgLevel);

// What becomes of a picture of pw x ph in the display area: kept, fitted or trimmed (first
// resized to resizeW x resizeH, then cropped at cropLeft, cropTop), giving w x h.
struct DisplayImagePlan
{
    enum Mode { Keep, Fit, Trim } mode = Keep;
    int w = 0, h = 0;
    int resizeW = 0, resizeH = 0;
    int cropLeft = 0, cropTop = 0;
};
DisplayImagePlan PlanDisplayImage(int pw, int ph, const DisplayLimits& limits, const HtmlPageCondition& cond);
// The thumbnail of a w x h display image in the thumbnail box.
std::array<int, 2> ThumbnailSize(int w, int h, int boxW, int boxH);

// The display page names around picture entry i (wrapping, skipping text areas).
struct Neighbours
{
    QString prev, next;
};
Neighbours DisplayNeighbours(const HtmlEntryList& list, int i);
// The entry's name to create without its extension.
QString EntryBase(const HtmlEntryList& list, int i);

// The texts of the pages. The thumbnail page fails (nothing) when a link cannot be made
// relative to thumbnailPagePath ("/" path of R/N.htm).
std::optional<QString> BuildThumbnailPage(const HtmlPageCondition& cond, const HtmlEntryList& list,
                                          const QString& thumbnailPagePath);
QString BuildTableDisplayPage(const HtmlPageCondition& cond, const HtmlEntryList& list, int i);
QString BuildLayerDisplayPage(const HtmlPageCondition& cond, const HtmlEntryList& list, int i, int w, int h);

} // namespace zv
