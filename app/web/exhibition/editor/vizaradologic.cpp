/*
 * Rules behind the site editor's tables and checks: the screen class and size text, the parsing of
 * typed numbers, the recutting of the thumbnail pages as counts change, and the size checks of
 * framed pictures. The page functions keep PdsPages and PageCount in step with PdsInfo.PicCount.
 * Those that can fail work on a copy of the pages and store it only on success, so a false return
 * leaves the records unchanged. CheckPdsParameters runs the name, page, per-picture size and
 * frame-mix checks in that order and stops at the first that tells the user something or is
 * declined.
 */
#include "app/web/exhibition/editor/vizaradologic.h"

#include "app/foundation/madefiles/maderecord.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"
#include "platform/text/rounding.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

const QString kCheckTitle = QStringLiteral("パラメータチェック");
constexpr int kMaxThumbsPerPage = 16;
constexpr double kClassFBase = 860.0; // the long side of a framed piece at screen class F

void tell(const QString& text)
{
    msgBox(text, MsgButtons::OK, kCheckTitle);
}

// Adds `added` pictures to the end of the pages: the last page in use up to 8, then 8 a
// page, all of them with 4 in a row.
bool appendToPages(PdsRecords& r, int added)
{
    if (added <= 0)
        return true;
    // With no page in use, page 0's count may be a damaged file's: a negative one counts as 0.
    auto pages = r.PdsPages;
    // last is the last page in use, or page 0 when PageCount is zero or negative.
    const int last = std::max(0, int(r.PageCount) - 1);
    pages[size_t(last)].ThumbCount = std::max<int16_t>(0, pages[size_t(last)].ThumbCount);
    const int count = AppendToPages(pages, last, added);
    // A zero page count from AppendToPages means failure; the copy is dropped, so r keeps its
    // pages.
    if (count == 0)
        return false;
    r.PdsPages = pages;
    r.PageCount = int16_t(count);
    return true;
}

int nearest(double v)
{
    return int(roundHalfEven(v));
}

// The pixel sizes a ready-made frame with mat is drawn with at screen class F.
struct MatFit
{
    int S = 0, W = 0, V = 0, P = 0;
    // The picture plus the frame edge and the mat bevel on both sides must fit within the frame
    // side S.
    bool fits() const { return 2 * (W + V) + P <= S; }
};

std::optional<MatFit> matFit(const PdsSettings& s, const PdsPictureSetting& p)
{
    const double R = s.ReferenceSize;
    const double x = double(s.SizeExponent);
    // A zero reference or frame size would divide by zero, and a non-finite or huge side would
    // overflow the int rounding, so both give no fit.
    if (R == 0 || p.FrameSizeMm == 0)
        return std::nullopt;
    const double side = std::pow(p.FrameSizeMm / R, x) * kClassFBase;
    if (!std::isfinite(side) || std::abs(side) > 1e9)
        return std::nullopt;
    MatFit f;
    f.S = nearest(side);
    if (f.S == 0)
        return std::nullopt;
    // Mode 1 scales the edge and the bevel with the frame's own side, the other mode with the
    // fixed 860. Example: R 500, x 1 and frame 400 give S 688; in mode 1, edge 20 gives W 28,
    // bevel 5 gives V 7, and picture 300 gives P 516, so the picture fits.
    const double scale = s.FrameWidthMode == 1 ? f.S / R : kClassFBase / R;
    f.W = nearest(p.FrameWidthMm * scale);
    f.V = nearest(p.MatBevelMm * scale);
    f.P = nearest(double(p.PicSizeMm) * f.S / p.FrameSizeMm);
    return f;
}

// The largest frame edge in whole millimetres with which the picture still fits.
int largestFrameWidth(const PdsSettings& s, const MatFit& f)
{
    const double R = s.ReferenceSize;
    // Mode 1 inverts the scaling directly: (688 - 516) / 2 - 7 = 79, times 500 / 688, gives 57.
    if (s.FrameWidthMode == 1)
        return int(std::floor(((f.S - f.P) / 2.0 - f.V) * R / f.S));
    // Constant mode: the edge is scaled by 860 / R and rounded; find the largest width
    // whose rounded edge stays within the room left.
    const int room = int(std::floor((f.S - f.P - 2 * f.V) / 2.0));
    // Starts one above the estimate and steps down until the rounded edge fits. Example: room 79
    // and R 500 start at 47, whose edge 81 is too wide, and end at 46, whose edge is 79.
    int w = int(std::floor((room + 0.5) * R / kClassFBase)) + 1;
    for (int guard = 0; guard < 8 && nearest(w * kClassFBase / R) > room; ++guard)
        --w;
    return w;
}

const QString kBalanceTail = kCrLf + QStringLiteral("マットがある絵との大きさのバランスを取るために") + kCrLf +
                             QStringLiteral("上記の値以上にはできないようになっています。");

} // namespace

QString ScreenClassFor(int widthPx, int heightPx)
{
    // Both sides must reach a class's limits, so 1280 x 800 is "E".
    if (widthPx >= 1280 && heightPx >= 960)
        return QStringLiteral("F");
    if (widthPx >= 1024 && heightPx >= 768)
        return QStringLiteral("E");
    return QStringLiteral("L");
}

QString TotalSizeText(int32_t bytes)
{
    // The magnitude is taken in 64 bits so that the lowest int32 negates safely. Commas go every
    // three digits from the right: 1234567 gives 1,234,567.
    QString digits = QString::number(bytes < 0 ? -qint64(bytes) : qint64(bytes));
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    if (bytes < 0)
        digits.prepend(QLatin1Char('-'));
    return QStringLiteral("全ページ容量 : ") + digits + QStringLiteral(" バイト");
}

std::optional<double> NumericValue(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The C locale makes '.' the decimal point whatever the user's locale; non-finite values are
    // rejected.
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

double NumericOrZero(const QString& text)
{
    return NumericValue(text).value_or(0.0);
}

std::optional<int> BulkNumberAnswer(const QString& answer, int low, int high)
{
    const auto v = NumericValue(answer);
    if (!v)
        return std::nullopt;
    // Clamped before the int cast so a huge value cannot overflow it: 2.5 gives 2 and 3.5 gives 4,
    // and the result is then brought into low..high.
    const double rounded = roundHalfEven(std::clamp(*v, -1e9, 1e9));
    return std::clamp(int(rounded), low, high);
}

int16_t PictureSizeEntry(const QString& text)
{
    // Clamped before rounding: "abc" gives 1, 0.4 gives 1, and 2999.5 gives 3000.
    const double v = std::clamp(NumericOrZero(text), 1.0, 3000.0);
    return int16_t(roundHalfEven(v));
}

int PageColumnWidth(double tableWidthTwips)
{
    // Tables narrower than 10485 twips count as 10485, and 1584 twips go elsewhere. The rest is
    // shared by ten columns, so 10485 gives 890.
    return nearest((std::max(tableWidthTwips, 10485.0) - 1584.0) / 10.0);
}

void FixThumbsPerRow(PdsRecords& r)
{
    for (int p = 0; p < r.PageCount && p < kPdsMaxPages; ++p) {
        auto& page = r.PdsPages[size_t(p)];
        // The cap comes first, so a page with 0 thumbnails ends with 1 per row.
        if (page.ThumbsPerRow > page.ThumbCount)
            page.ThumbsPerRow = page.ThumbCount;
        if (page.ThumbsPerRow < 1)
            page.ThumbsPerRow = 1;
    }
}

void CutPagesTo(PdsRecords& r, int n)
{
    // n cannot rise above PicCount here or fall below 0.
    n = std::clamp(n, 0, int(r.PdsInfo.PicCount));
    r.PdsInfo.PicCount = int16_t(n);
    int left = n;
    for (int p = 0; p < r.PageCount && p < kPdsMaxPages; ++p) {
        auto& page = r.PdsPages[size_t(p)];
        // The first page whose count reaches what is left is trimmed to it and becomes the last:
        // pages of 8, 8 and 8 with n 12 become 8 and 4, with PageCount 2.
        if (page.ThumbCount >= left) {
            page.ThumbCount = int16_t(left);
            r.PageCount = int16_t(p + 1);
            return;
        }
        left -= page.ThumbCount;
    }
}

bool GrowPagesTo(PdsRecords& r, const PdsAlbum& album, int n)
{
    const int c = r.PdsInfo.PicCount;
    // n is capped by the album's default count; lowering is left to CutPagesTo, so an n at or
    // below PicCount changes nothing.
    n = std::min(n, DefaultPicCount(album));
    if (n <= c)
        return true;
    if (!appendToPages(r, n - c))
        return false;
    // Defaults are written only after the pages took the pictures, so a failed append leaves the
    // pictures untouched.
    for (int k = c; k < n; ++k)
        r.PdsPictures[size_t(k)] = DefaultPdsPicture(album, k);
    r.PdsInfo.PicCount = int16_t(n);
    return true;
}

bool ChooseThumbCount(PdsRecords& r, int k, int v)
{
    if (k < 0 || k >= kPdsMaxPages)
        return false;
    // rest is the number of pictures left for page k onward after the pages before it.
    int rest = r.PdsInfo.PicCount;
    for (int p = 0; p < k; ++p)
        rest -= r.PdsPages[size_t(p)].ThumbCount;
    rest = std::max(rest, 0);
    auto pages = r.PdsPages;
    int last = k;
    // When the rest fits in v, page k takes it and ends the pages. Otherwise the following pages
    // take 16 each and the last one the remainder. Example: 40 pictures, 8 on page 0, k 1 and v 10
    // give pages of 10, 16 and 6, with PageCount 4.
    if (rest <= v) {
        pages[size_t(k)].ThumbCount = int16_t(rest);
    } else {
        pages[size_t(k)].ThumbCount = int16_t(v);
        rest -= v;
        int j = k + 1;
        while (rest > kMaxThumbsPerPage && j < kPdsMaxPages) {
            pages[size_t(j)].ThumbCount = kMaxThumbsPerPage;
            rest -= kMaxThumbsPerPage;
            ++j;
        }
        if (j >= kPdsMaxPages)
            return false;
        pages[size_t(j)].ThumbCount = int16_t(rest);
        last = j;
    }
    r.PdsPages = pages;
    r.PageCount = int16_t(last + 1);
    // The new counts may fall below the stored per-row counts.
    FixThumbsPerRow(r);
    return true;
}

void SetAllThumbCounts(PdsRecords& r, int v)
{
    v = std::clamp(v, 2, kMaxThumbsPerPage);
    int rest = std::max<int>(0, r.PdsInfo.PicCount);
    for (int i = 0; i < kPdsMaxPages - 1; ++i) {
        auto& page = r.PdsPages[size_t(i)];
        // Each page takes v until the rest fits, and that page becomes the last: 20 pictures at 8
        // give 8, 8 and 4.
        if (rest <= v) {
            page.ThumbCount = int16_t(rest);
            r.PageCount = int16_t(i + 1);
            break;
        }
        page.ThumbCount = int16_t(v);
        rest -= v;
    }
    FixThumbsPerRow(r);
}

bool HasExistingSiteFiles(const QString& rootFolder)
{
    if (rootFolder.isEmpty())
        return false;
    const MadeCheck check = CheckMadeFiles(WholeFolderScope(rootFolder));
    // Both the Made and the Foreign states of the whole-folder check count; an empty root counts
    // as none.
    return check.state == MadeCheck::Made || check.state == MadeCheck::Foreign;
}

QString PictureSizeProblem(const PdsRecords& r, int index, bool longForm, bool* failedToCompute)
{
    if (failedToCompute)
        *failedToCompute = false;
    // An index out of range passes with an empty message.
    if (index < 0 || index >= kPdsMaxPictures)
        return {};
    const PdsSettings& s = r.PdsInfo;
    const PdsPictureSetting& p = r.PdsPictures[size_t(index)];
    const QString n = QString::number(index + 1);
    const int R = s.ReferenceSize;
    // A ready-made frame with mat is judged by the pixel fit. A fit that cannot be computed sets
    // failedToCompute and gives an empty message, so callers stop without telling the user.
    if (p.FramePicNo == 0 && p.NoMat == 0) {
        const auto fit = matFit(s, p);
        if (!fit) {
            if (failedToCompute)
                *failedToCompute = true;
            return {};
        }
        if (fit->fits())
            return {};
        QString text = n + QStringLiteral(" 番目の絵が額縁よりも大くなっています。") + kCrLf +
                       QStringLiteral("(額縁幅、マットの傾斜部分の幅考慮)");
        if (longForm)
            text += kCrLf + QStringLiteral("額縁幅の最大許容値は ") + QString::number(largestFrameWidth(s, *fit)) +
                    QStringLiteral("です。");
        return text;
    }
    // A ready-made frame without mat is judged in millimetres: first the picture alone, then the
    // picture plus two edges, against R. Example: R 500, picture 480 and edge 15 give 510, 10 mm
    // over.
    if (p.FramePicNo == 0 && p.NoMat == 1) {
        if (p.PicSizeMm > R) {
            QString text = n + QStringLiteral(" 番目の絵が基準よりも大くなっています。") + kCrLf +
                           QStringLiteral("(最大許容幅 : ") + QString::number(R) + QStringLiteral(" mm)");
            if (longForm)
                text += kCrLf + QStringLiteral("(逆にこの絵を表示するには : ") + QString::number(p.PicSizeMm) +
                        QStringLiteral(" mm の標準サイズにする必要がある)");
            return text + kBalanceTail;
        }
        const int sum = p.FrameWidthMm * 2 + p.PicSizeMm;
        if (sum > R)
            return n + QStringLiteral(" 番目の絵が基準よりも大くなっています。") + kCrLf +
                   QStringLiteral("絵の幅 + 額縁幅x2 の最大値 が標準幅以下の必要があります。") + kCrLf +
                   QStringLiteral("この場合 ") + QString::number(sum - R) + QStringLiteral(" mm 超えています。") +
                   kBalanceTail;
        return {};
    }
    // An album frame compares the picture plus two bevels with the frame size. A negative
    // FramePicNo, or NoMat other than 0 or 1, passes.
    if (p.FramePicNo > 0 && p.MatBevelMm * 2 + p.PicSizeMm > p.FrameSizeMm)
        return n + QStringLiteral(" 番目の額縁が絵よりも大きくなっています。") + kCrLf +
               QStringLiteral("(額縁幅は考慮されていません。") + kCrLf +
               QStringLiteral("更に額縁幅だけ小さい絵にするか、") + kCrLf +
               QStringLiteral("逆に額縁サイズを大きくしてください。") + kCrLf +
               QStringLiteral("それで標準サイズを超える場合には") + kCrLf +
               QStringLiteral("標準サイズを修正してください。)");
    return {};
}

bool CheckPictureSizes(const PdsRecords& r, int index)
{
    bool failed = false;
    const QString problem = PictureSizeProblem(r, index, true, &failed);
    // A size that cannot be computed gives false with no message.
    if (failed)
        return false;
    if (problem.isEmpty())
        return true;
    tell(problem);
    return false;
}

namespace {

// The root folder, the top page and the prefix; false after a message or a No.
bool checkSiteNames(const PdsSettings& s)
{
    if (s.RootFolder.isEmpty()) {
        tell(QStringLiteral("HTMLファイルを保存するルートフォルダを指定してください。"));
        return false;
    }
    if (!QFileInfo(s.RootFolder).isDir()) {
        tell(QStringLiteral("指定のルートディレクトリが存在しません。"));
        return false;
    }
    const QFileInfo top(s.TopLinkFile);
    // A missing or hidden top page only asks, and only Yes goes on.
    if (s.TopLinkFile.isEmpty() || !top.isFile() || top.isHidden()) {
        const QString question = QStringLiteral("リンクするトップページが存在しませんが、") + kCrLf + kCrLf +
                                 QStringLiteral("無いままで展示ページを作成しますか？");
        if (msgBox(question, MsgButtons::YesNo, kCheckTitle, MsgIcon::None, 2) != MsgResult::Yes)
            return false;
    }
    if (s.FilePrefix.isEmpty() || !IsValidFilePrefix(s.FilePrefix)) {
        tell(QStringLiteral("ファイル名の先頭文字がホームページ用として不適当です。") + kCrLf +
             QStringLiteral("全角文字、\"-\"以外の記号は使えません。") + kCrLf + QStringLiteral("変更してください。"));
        return false;
    }
    return true;
}

// Each page's counts: the first bad one is reset to its default and reported.
bool checkPageCounts(PdsRecords& r, int picCount)
{
    // Counts are checked against the clamped picture count. Only the first bad value is reset, so
    // a second run reports the next one.
    for (int p = 0; p < r.PageCount && p < kPdsMaxPages; ++p) {
        auto& page = r.PdsPages[size_t(p)];
        if (page.ThumbsPerRow <= 0 || page.ThumbsPerRow > picCount) {
            tell(QString::number(p + 1) + QStringLiteral(" ページの一段のサムネール数が不適当です。") + kCrLf +
                 QStringLiteral("デフォルト値に変更します。"));
            page.ThumbsPerRow = 4;
            return false;
        }
        if (page.ThumbCount <= 0 || page.ThumbCount > picCount) {
            tell(QString::number(p + 1) + QStringLiteral(" ページのサムネール数が不適当です。") + kCrLf +
                 QStringLiteral("デフォルト値に変更します。"));
            page.ThumbCount = 8;
            return false;
        }
    }
    return true;
}

// Ready-made frames of constant width beside album pictures as frames: the user confirms the mix.
bool confirmFrameWidthMix(const PdsRecords& r, int picCount)
{
    // Mode 1 scales every edge with size, so there is no mix to confirm.
    if (r.PdsInfo.FrameWidthMode == 1)
        return true;
    bool readyMade = false, albumFrame = false;
    // FramePicNo 0 marks a ready-made frame and a value above 0 an album picture used as frame;
    // the question comes only when both occur.
    for (int i = 0; i < picCount; ++i) {
        const int f = r.PdsPictures[size_t(i)].FramePicNo;
        readyMade = readyMade || f == 0;
        albumFrame = albumFrame || f > 0;
    }
    if (!(readyMade && albumFrame))
        return true;
    const QString question = QStringLiteral("既製の額縁幅が、大きさに比例して変わらない") + kCrLf +
                             QStringLiteral("ように設定されていて、外部フレームも使用さ") + kCrLf +
                             QStringLiteral("れていますので、既成の額縁の幅は固定で外部") + kCrLf +
                             QStringLiteral("フレームの額縁幅は大きさに比例して変わるよ") + kCrLf +
                             QStringLiteral("うになります。") + kCrLf +
                             QStringLiteral("額縁幅の違うものが混在しますがよろしいですか？");
    return msgBox(question, MsgButtons::OKCancel, kCheckTitle, MsgIcon::None, 2) == MsgResult::OK;
}

} // namespace

bool CheckPdsParameters(PdsRecords& r)
{
    if (!checkSiteNames(r.PdsInfo))
        return false;
    // The count is clamped so the loop never reads past the picture array.
    const int picCount = std::clamp<int>(r.PdsInfo.PicCount, 0, kPdsMaxPictures);
    if (!checkPageCounts(r, picCount))
        return false;
    for (int i = 0; i < picCount; ++i) {
        bool failed = false;
        // The short messages are used; CheckPictureSizes gives the long ones.
        const QString problem = PictureSizeProblem(r, i, false, &failed);
        if (failed)
            return false;
        if (!problem.isEmpty()) {
            tell(problem);
            return false;
        }
    }
    return confirmFrameWidthMix(r, picCount);
}

} // namespace zv

namespace zv {

QPoint BulkInputPosition(const BulkBoxPlace& p)
{
    // The base starts 90 right of the grid, or 2490 left of it when a 2400-wide box there would
    // reach screenWidth.
    double x = roundHalfEven(p.gridLeft + 90);
    if (p.screenWidth > 0 && p.gridLeft + 90 + 2400 >= p.screenWidth)
        x = roundHalfEven(p.gridLeft - 2490);
    double y = roundHalfEven(p.gridTop + p.cellTop);
    // When a 6225-twip box right of the cell would pass workRight, the box moves by the cell width
    // plus 6345 to the left side.
    if (p.workRight < p.cellLeft + x + p.cellWidth + 6225)
        x -= p.cellWidth + 6345;
    // When less than 2100 remain below, the box rises by the cell height plus 1650.
    if (p.workBottom < y + 2100)
        y -= p.cellHeight + 1650;
    // The final x is the cell's right edge plus the base.
    return QPoint(int(roundHalfEven(p.cellLeft + x + p.cellWidth)), int(roundHalfEven(y)));
}

bool MakeSiteRootFolder(const QString& root)
{
    QStringList missing;
    // Walks up from the cleaned path and collects each level that does not exist, topmost first.
    // It stops where a path is its own parent, at the file system's root.
    for (QString path = QDir::cleanPath(root); !path.isEmpty() && !QFileInfo::exists(path);) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    // Folders are made top-down so each parent exists before its child; the first failure names
    // the folder.
    for (const QString& folder : missing) {
        const FsResult made = makeFolder(folder);
        if (!made.ok()) {
            msgBox(folder + QStringLiteral("\r\nのフォルダを作成できませんでした。") + QStringLiteral("\r\n") +
                       failureReason(made),
                   MsgButtons::OK, QStringLiteral("フォルダ作成エラー"), MsgIcon::Exclamation);
            return false;
        }
    }
    // A path that already existed as a file reaches this point with nothing made and is rejected
    // here.
    if (!QFileInfo(root).isDir()) {
        msgBox(root + QStringLiteral("\r\nはフォルダではありません。"), MsgButtons::OK,
               QStringLiteral("フォルダ作成エラー"), MsgIcon::Exclamation);
        return false;
    }
    return true;
}

} // namespace zv
