/*
 * Searches the pictures of a shelf's books for one item and fills a capped result table, then
 * formats those results for the search grid. PictureMatcher::prepare checks the request once and
 * turns it into a keyword, pattern, extension or bounds; matches then tests each picture against
 * that. SearchPictures stores the request in the start tables and reads each book through
 * ReadBookPicInfo, which tries the shelf's copy before the album folder. It then copies each
 * matching picture into the next result row until the table is full.
 */
#include "app/bookshelf/picturesearch.h"

#include "app/bookshelf/bookfiles.h"
#include "app/foundation/pathhelpers.h"
#include "control/base/albuminfofiles.h"
#include "control/base/binaryinfofile.h"
#include "control/base/derivednames.h"
#include "control/base/oldinfofiles.h"
#include "control/base/pathhelpers.h"
#include "control/base/textinfofile.h"
#include "control/pictures/comparedates.h"
#include "platform/fs/pathjoin.h"
#include "platform/text/datevalue.h"
#include "platform/text/rounding.h"
#include "platform/text/textcompare.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace zv {

namespace {

// The values are search item numbers and also indexes into columns in SearchItemColumn, so the
// order is fixed. The range checks depend on kModifiedDate through kFileSize being consecutive,
// with the two dates first.
enum Item {
    kFileName = 0,
    kFileType = 1,
    kOriginalFileName = 2,
    kRenamed = 3,
    kTrimFile = 4,
    kModifiedDate = 5,
    kTakeDate = 6,
    kWidth = 7,
    kHeight = 8,
    kArea = 9,
    kFileSize = 10,
    kTitle = 11,
    kComment = 12,
    kPicModified = 13,
    kFliped = 14,
    kRightAngle = 15,
    kFreeAngle = 16,
    kIntensity = 17,
    kContrast = 18,
    kGamma = 19,
    kHue = 20,
    kSaturation = 21,
    kSharpen = 22,
};

bool isTextItem(int item)
{
    return item == kFileName || item == kOriginalFileName || item == kTitle || item == kComment;
}

// The default branch serves kFileName; callers pass only the four text items.
const QString& textField(const orvi::PictureInfo& p, int item)
{
    switch (item) {
    case kOriginalFileName:
        return p.OriginFileName;
    case kTitle:
        return p.Title;
    case kComment:
        return p.Comment;
    default:
        return p.FileName;
    }
}

} // namespace

std::optional<double> TypedNumber(const QString& text)
{
    // Either digits grouped by commas in threes after a first group of one to three, or ungrouped
    // digits, then an optional fraction and exponent. "1,234.5" passes and "12,34" fails.
    static const QRegularExpression form(QStringLiteral("^[+-]?(\\d{1,3}(,\\d{3})+|\\d*)(\\.\\d*)?([eE][+-]?\\d+)?$"));
    const QString t = text.trimmed();
    if (t.isEmpty() || !form.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QString(t).remove(QLatin1Char(',')).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

void PictureSearchResults::dimension(int max)
{
    // A negative max gives an empty table instead of a failed allocation.
    SearchResults = QList<FileSearchResult>(std::max(0, max));
    SearchResultN = 0;
}

SearchPattern MakeSearchPattern(const QString& keyword)
{
    SearchPattern pattern;
    qsizetype first = 0, last = keyword.size();
    while (first < last && keyword[first] == QLatin1Char('*'))
        ++first;
    while (last > first && keyword[last - 1] == QLatin1Char('*'))
        --last;
    // Only the asterisks at the two ends are cut. For "*ab*c*" rest is "ab*c" and PatternLen is 4.
    const QString rest = keyword.mid(first, last - first);
    pattern.PatternLen = int(rest.size());
    // Each asterisk inside stands for one character, also several in a row.
    qsizetype i = 0;
    while (i < rest.size()) {
        if (rest[i] == QLatin1Char('*')) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < rest.size() && rest[i] != QLatin1Char('*'))
            ++i;
        // Each piece keeps its 1-based offset within rest. "ab*c" gives {1,"ab"} and {4,"c"}, so
        // "a**b" requires exactly two characters between a and b.
        pattern.pieces.append({int(start) + 1, rest.mid(start, i - start).toLower()});
    }
    return pattern;
}

bool PatternMatches(const SearchPattern& pattern, const QString& text)
{
    // An empty keyword or one made only of asterisks matches nothing.
    if (pattern.PatternLen <= 0)
        return false;
    // The window of PatternLen characters slides over the text, and every piece must match at its
    // offset. With "ab*c", the text "xabzc" matches at s = 1. Text shorter than PatternLen never
    // matches.
    for (qsizetype s = 0; s + pattern.PatternLen <= text.size(); ++s) {
        bool all = true;
        for (const SearchPattern::Piece& piece : pattern.pieces) {
            if (!equalsIgnoreCase(QStringView(text).mid(s + piece.start - 1, piece.text.size()), piece.text)) {
                all = false;
                break;
            }
        }
        if (all)
            return true;
    }
    return false;
}

std::optional<PictureMatcher> PictureMatcher::prepare(const PictureSearchRequest& request, const QStringList& picExt)
{
    PictureMatcher m;
    m.m_item = request.itemNo;
    if (request.itemNo < 0 || request.itemNo >= kSearchGridCols)
        return std::nullopt;
    // Text items need a keyword. Match mode 1 compares the whole keyword with the field's base
    // name, and any other mode uses the partial pattern.
    if (isTextItem(request.itemNo)) {
        if (request.conditionA.isEmpty())
            return std::nullopt;
        m.m_exact = request.matchMode == 1;
        m.m_keyword = request.conditionA;
        if (!m.m_exact) {
            m.m_pattern = MakeSearchPattern(request.conditionA);
            if (m.m_pattern.PatternLen == 0)
                return std::nullopt;
        }
        return m;
    }
    if (request.itemNo == kFileType) {
        // A matchMode outside picExt falls back to the first extension, or to an empty string when
        // the list is empty.
        m.m_extension = picExt.value(request.matchMode, picExt.value(0));
        return m;
    }
    // Ranges need both bounds. Dates are parsed as date text; the other items take typed numbers
    // rounded to the item's integer size.
    if (request.itemNo >= kModifiedDate && request.itemNo <= kFileSize) {
        if (request.conditionA.isEmpty() || request.conditionB.isEmpty())
            return std::nullopt;
        std::optional<double> lo, hi;
        if (request.itemNo <= kTakeDate) {
            lo = parseDateValueText(request.conditionA.trimmed());
            hi = parseDateValueText(request.conditionB.trimmed());
        } else {
            const auto a = TypedNumber(request.conditionA);
            const auto b = TypedNumber(request.conditionB);
            // Width and height bounds must fit int16, and area and file size bounds int32. A bound
            // that rounds outside that size refuses the search.
            const bool small = request.itemNo == kWidth || request.itemNo == kHeight;
            auto whole = [small](const std::optional<double>& v) -> std::optional<double> {
                if (!v)
                    return std::nullopt;
                if (small) {
                    if (const auto i = roundToInt16(*v))
                        return double(*i);
                    return std::nullopt;
                }
                if (const auto i = roundToInt32(*v))
                    return double(*i);
                return std::nullopt;
            };
            lo = whole(a);
            hi = whole(b);
        }
        if (!lo || !hi)
            return std::nullopt;
        // Dates are ordered by CompareDates and numbers directly. Equal bounds are accepted and
        // match that one value.
        const bool reversed = request.itemNo <= kTakeDate ? orvi::CompareDates(*lo, *hi) > 0 : *lo > *hi;
        if (reversed)
            return std::nullopt;
        m.m_min = *lo;
        m.m_max = *hi;
        return m;
    }
    // The flag items, Renamed through Sharpen except the ranges, need no condition.
    return m;
}

bool PictureMatcher::matches(const orvi::PictureInfo& p) const
{
    // Both bounds are inclusive. Dates are compared through CompareDates, so its notion of
    // equality applies instead of raw double equality.
    auto inRange = [this](double v) { return m_min <= v && v <= m_max; };
    auto inDates = [this](double d) { return orvi::CompareDates(d, m_min) >= 0 && orvi::CompareDates(d, m_max) <= 0; };
    switch (m_item) {
    case kFileName:
    case kOriginalFileName:
    case kTitle:
    case kComment: {
        const QString& field = textField(p, m_item);
        if (m_exact)
            return equalsIgnoreCase(m_keyword, orvi::GetFileBaseName(field));
        return PatternMatches(m_pattern, field);
    }
    case kFileType:
        return equalsIgnoreCase(orvi::GetExtension(p.FileName), m_extension);
    case kRenamed:
        return !equalsIgnoreCase(p.FileName, p.OriginFileName);
    case kTrimFile:
        return orvi::GetFileBaseName(p.FileName).contains(QStringLiteral("-t"), Qt::CaseInsensitive);
    case kModifiedDate:
        return inDates(p.ModifiedDate);
    case kTakeDate:
        return inDates(p.TakeDate);
    case kWidth:
        return inRange(p.PicWidth);
    case kHeight:
        return inRange(p.PicHeight);
    case kArea:
        // Both factors are int16, so the largest product, 32767 × 32767 = 1,073,676,289, still
        // fits in int32.
        return inRange(double(int32_t(p.PicWidth) * int32_t(p.PicHeight)));
    case kFileSize:
        return inRange(p.FileSize);
    case kPicModified:
        return p.PicModified;
    case kFliped:
        return p.Fliped;
    case kRightAngle:
        // 9000 and 18000 count as right angles. 0 counts as neither a right nor a free angle, and
        // 4500 counts as free.
        return p.RotAngle != 0 && p.RotAngle % 9000 == 0;
    case kFreeAngle:
        return p.RotAngle % 9000 != 0;
    case kIntensity:
        return p.Intensity != 0;
    case kContrast:
        return p.Contrast != 0;
    case kGamma:
        return p.Gamma != 0;
    case kHue:
        return p.Hue != 0;
    case kSaturation:
        return p.Saturation != 0;
    case kSharpen:
        return p.Sharpen != 0;
    default:
        return false;
    }
}

int ReadBookPicInfo(const QString& shelfFolder, int thumbFileNo, const QString& albFolder, orvi::AlbumInfo& album,
                    orvi::PictureTable& pictures)
{
    using Reader = int16_t (*)(const QString&, orvi::AlbumInfo&, orvi::PictureTable&, const orvi::InfoFileOptions&,
                               const QString&);
    const orvi::InfoFileOptions options = orvi::InfoFileOptions::mainProgram({});
    // Index n-1 serves copy number n. The second entry adapts ReadTextPicInfo3, which takes no
    // options argument.
    static const Reader readers[6] = {
        orvi::ReadPicInfo3,
        [](const QString& f, orvi::AlbumInfo& a, orvi::PictureTable& t, const orvi::InfoFileOptions&,
           const QString& path) { return orvi::ReadTextPicInfo3(f, a, t, path); },
        orvi::ReadPicInfo2,
        orvi::ReadTextPicInfo2,
        orvi::ReadPicInfo1,
        orvi::ReadTextPicInfo1,
    };
    // A missing shelf folder or a thumbFileNo of -1 goes straight to the album folder.
    if (!shelfFolder.isEmpty() && thumbFileNo >= 0) {
        for (int n = 1; n <= 6; ++n) {
            const QString copy = BookFiles::infoCopy(shelfFolder, thumbFileNo, n);
            // Only a plain file counts, and only the first one found is tried.
            const QString name = orvi::SafeDir(copy, 0);
            if (name.isEmpty())
                continue;
            // A nonzero reader result counts as read. A failure on the first copy found falls
            // through to OpenAlbumInfo without trying the later copies.
            if (readers[n - 1](shelfFolder, album, pictures, options, childPath(shelfFolder, name)) != 0)
                return 1;
            break;
        }
    }
    bool old = false;
    // The flag OpenAlbumInfo sets in old is not used here.
    return orvi::OpenAlbumInfo(albFolder, album, pictures, old, options);
}

bool SearchPictures(StartTables& tables, PictureSearchResults& results, const PictureSearchRequest& request,
                    const SearchShelfBooks& shelf, int bookShelfN)
{
    if (bookShelfN <= 0)
        return false;
    if (request.itemNo < 0 || request.itemNo >= tables.SearchItems.size())
        return false;
    // The request is stored as the item's last conditions before it is checked, so refused
    // conditions are still remembered.
    tables.SearchItemNo = int16_t(request.itemNo);
    SearchItem& item = tables.SearchItems[request.itemNo];
    item.MatchMode = int16_t(request.matchMode);
    item.ConditionA = request.conditionA;
    item.ConditionB = request.conditionB;
    // A result maximum of 0 or 5000 becomes 1 or 3000. The table is rebuilt only when its size
    // differs; otherwise resetting the count marks it empty.
    const int max = std::clamp<int>(tables.SearchResultMax, 1, kSearchResultMaxLimit);
    if (results.SearchResults.size() != max)
        results.dimension(max);
    results.SearchResultN = 0;
    const auto matcher = PictureMatcher::prepare(request, tables.PicExt);
    if (!matcher)
        return false;
    orvi::AlbumInfo album;
    // One picture table is reused for every book, and album is reset before each read.
    auto pictures = std::make_unique<orvi::PictureTable>();
    for (int b = 0; b < shelf.albFolders.size(); ++b) {
        const QString& folder = shelf.albFolders[b];
        album = orvi::AlbumInfo();
        // Books beyond thumbFileNos get -1 and are read only from their album folders.
        if (ReadBookPicInfo(shelf.shelfFolder, shelf.thumbFileNos.value(b, -1), folder, album, *pictures) <= 0)
            continue;
        // Clamping keeps a damaged PicN from indexing past the table.
        const int picN = std::clamp<int>(album.PicN, 0, orvi::kMaxPictures);
        for (int p = 0; p < picN; ++p) {
            const orvi::PictureInfo& pic = (*pictures)[size_t(p)];
            if (!matcher->matches(pic))
                continue;
            FileSearchResult& r = results.SearchResults[results.SearchResultN];
            r = FileSearchResult{folder,
                                 p,
                                 pic.FileName,
                                 pic.FileType,
                                 pic.OriginFileName,
                                 pic.ModifiedDate,
                                 pic.TakeDate,
                                 pic.PicWidth,
                                 pic.PicHeight,
                                 pic.FileSize,
                                 pic.Title,
                                 pic.Comment,
                                 pic.PicModified,
                                 pic.Fliped,
                                 pic.RotAngle,
                                 pic.Intensity,
                                 pic.Contrast,
                                 pic.Gamma,
                                 pic.Hue,
                                 pic.Saturation,
                                 pic.Sharpen};
            // The search ends as soon as the table is full, even in the middle of a book.
            if (++results.SearchResultN == max)
                return true;
        }
    }
    return true;
}

QStringList SearchGridHeaders()
{
    // The first column holds the row number and the second the album folder's last name. The order
    // must stay in step with SearchResultCells and SearchItemColumn.
    return {QString(),
            QStringLiteral("ｱﾙﾊﾞﾑ名"),
            QStringLiteral("PicNo"),
            QStringLiteral("FileName"),
            QStringLiteral("FileType"),
            QStringLiteral("OriginalFileName"),
            QStringLiteral("ModifiedDate"),
            QStringLiteral("TakeDate"),
            QStringLiteral("Width"),
            QStringLiteral("Height"),
            QStringLiteral("FileSize"),
            QStringLiteral("Title"),
            QStringLiteral("Comment"),
            QStringLiteral("PicModified"),
            QStringLiteral("Fliped"),
            QStringLiteral("RotAngle"),
            QStringLiteral("Intensity"),
            QStringLiteral("Contrast"),
            QStringLiteral("Gamma"),
            QStringLiteral("Hue"),
            QStringLiteral("Saturation"),
            QStringLiteral("Sharpen"),
            QStringLiteral("Folder")};
}

QList<int> SearchGridColumnWidths()
{
    // There are 23 widths, one per header in the same order.
    return {360,  1200, 540, 1440, 360, 1440, 1680, 1680, 480, 480, 840, 1200,
            1200, 540,  540, 540,  540, 540,  540,  540,  540, 540, 2400};
}

QStringList SearchResultCells(const FileSearchResult& r, int rowNo)
{
    auto n = [](qint64 v) { return QString::number(v); };
    const QString mark = QStringLiteral("○");
    return {n(rowNo),
            GetLastFolderName(r.AlbFolder),
            n(r.PicNo + 1),
            r.FileName,
            r.FileType,
            r.OriginFileName,
            dateValueText(r.ModifiedDate),
            dateValueText(r.TakeDate),
            n(r.PicWidth),
            n(r.PicHeight),
            n(r.FileSize),
            r.Title,
            r.Comment,
            r.PicModified ? mark : QString(),
            r.Fliped ? mark : QString(),
            n(r.RotAngle),
            n(r.Intensity),
            n(r.Contrast),
            n(r.Gamma),
            n(r.Hue),
            n(r.Saturation),
            n(r.Sharpen),
            r.AlbFolder};
}

int SearchItemColumn(int itemNo)
{
    // Indexed by item number. Renamed and trim file highlight the FileName column, area highlights
    // Height, and both angle items highlight RotAngle. An unknown item falls back to column 3.
    static const int columns[kSearchGridCols] = {3,  4,  5,  3,  3,  6,  7,  8,  9,  9,  10, 11,
                                                 12, 13, 14, 15, 15, 16, 17, 18, 19, 20, 21};
    return itemNo >= 0 && itemNo < kSearchGridCols ? columns[itemNo] : 3;
}

// The branches follow the same grouping as prepare, so the controls shown match the conditions
// prepare reads.
int SearchItemConditionKind(int itemNo)
{
    if (isTextItem(itemNo))
        return 0;
    if (itemNo == kFileType)
        return 1;
    if (itemNo >= kModifiedDate && itemNo <= kFileSize)
        return 2;
    return 3;
}

} // namespace zv
