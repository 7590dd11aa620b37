#include "app/web/htmlmaker/htmlcreate.h"

#include "app/foundation/formatting.h"
#include "app/foundation/journal/operationjournal.h"
#include "app/foundation/madefiles/asidedeletion.h"
#include "app/foundation/makerpictures.h"
#include "app/foundation/paralleljobs.h"
#include "app/foundation/textdrawing.h"
#include "app/web/htmlmaker/htmloriginals.h"
#include "control/base/derivednames.h"
#include "control/base/signature.h"
#include "platform/drives/filesystemname.h"
#include "platform/fs/attributes.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/regularfile.h"
#include "platform/fs/safewrite.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imagereasons.h"
#include "platform/imaging/imagesave.h"
#include "platform/imaging/imagingcomponent.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace zv {

namespace {

// The blank kept between a text drawn into a picture and the picture's side edges.
constexpr double kTextInset = 2;

// Pages and pictures of a page are made again from the work area whenever lost: each is put
// in place whole, and the page is flushed to the disk once when it is complete.
QString writePage(const QString& path, const QString& text, MadeNotes& made)
{
    made.expect(path);
    if (!writeFileReplacing(path, PageBytes(text)))
        return HtmlFileFailure(path, lastWriteFailure());
    made.note(path);
    return QString();
}

QColor qcolour(int32_t c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QFont textFont(int points, bool bold)
{
    QFont font;
    font.setPointSizeF(std::max(1, points));
    font.setBold(bold);
    return font;
}

// The title at the top, the comment and the date at the bottom of a w x h display image; the
// comment goes above the date when the two do not fit side by side.
void drawPictureTexts(QImage& display, int w, int h, const HtmlPageCondition& c, const orvi::PictureInfo& pic)
{
    const double m = h * 0.01;
    const double b = h - m - 2;
    if (!pic.Title.isEmpty() && c.DispTitle == 1)
        DrawTextIntoPicture(display, pic.Title, w * 0.5, m + 2, 7, c.DispTitleFontPoint, c.DispTitleColor,
                            c.DispTitleBold != 0);
    QString date;
    if (c.DispDate == 1)
        date = FormatPictureDate(pic.TakeDate, 1, 0, c.DispNengo == 1 ? 1 : 0, c.DispWeek);
    if (c.DispTime == 1)
        date += QStringLiteral("　") + FormatPictureDate(pic.TakeDate, 0, 1, c.DispNengo == 1 ? 1 : 0, c.DispWeek);
    const QFontMetricsF commentMetrics(textFont(c.DispCommentFontPoint, c.DispCommentBold != 0), &display);
    const QFontMetricsF dateMetrics(textFont(c.DispDateFontPoint, c.DispDateBold != 0), &display);
    const int cw = int(commentMetrics.horizontalAdvance(JoinedToOneLine(pic.Comment)));
    const int dw = int(dateMetrics.horizontalAdvance(date));
    const bool showComment = !pic.Comment.isEmpty() && c.DispComment == 1;
    const bool showDate = c.DispDate == 1 || c.DispTime == 1;
    const bool sideBySide = cw + dw <= w;
    double dateBottom = b;
    if (showComment) {
        DrawTextIntoPicture(display, pic.Comment, sideBySide ? (w - dw) * 0.5 : w * 0.5, b, 9, c.DispCommentFontPoint,
                            c.DispCommentColor, c.DispCommentBold != 0);
        if (!sideBySide)
            dateBottom = b - std::round(commentMetrics.height());
    }
    if (showDate)
        DrawTextIntoPicture(display, date, w - w * 0.01 - 2, dateBottom, 6, c.DispDateFontPoint, c.DispDateColor,
                            c.DispDateBold != 0);
}

// The page made before (the check proved it the maker's), its record with it, goes aside
// and is deleted on a thread while the new page is made. The page folder, the image,
// thumbnail and copy folders are made when missing (the image folder only with display
// pages), each noted as made. What failed and why, or empty.
QString preparePageFolders(const HtmlPageCondition& c, const HtmlPagePaths& page, const MadeScope& scope,
                           const MadeCheck& check, AsideDeletion& old, MadeNotes& made)
{
    if (check.state == MadeCheck::Made) {
        QString path;
        if (const FsResult taken = TakeMadeFilesAside(scope, check, old, &path); !taken.ok())
            return HtmlFileFailure(path, taken);
    }
    if (const QString why = BeginMadeFiles(scope, made); !why.isEmpty())
        return why;
    if (!isFolder(page.PageFolder)) {
        made.expect(page.PageFolder);
        if (const FsResult result = makeFolder(page.PageFolder); !result.ok())
            return HtmlFileFailure(page.PageFolder, result);
        made.note(page.PageFolder);
    }
    QStringList folders{page.ThumbFolder, page.CopyFolder, page.CopySFolder};
    if (c.FullFramePage == 1)
        folders.prepend(page.ImageFolder);
    for (const QString& folder : folders) {
        if (isFolder(folder))
            continue;
        made.expect(folder);
        if (const FsResult result = makeFolder(folder); !result.ok())
            return HtmlFileFailure(folder, result);
        made.note(folder);
    }
    setFileAttributes(page.CopySFolder, Attr::Hidden);
    return QString();
}

// The navigation bitmaps: the program folder's, or drawn when it lacks one. What failed and
// why, or empty.
QString writeButtonBitmaps(const HtmlPageCondition& c, const HtmlPagePaths& page, const QString& programFolder,
                           MadeNotes& made)
{
    QStringList bitmaps{QStringLiteral("LeftArrow.bmp"), QStringLiteral("RightArrow.bmp"),
                        QStringLiteral("HomeButton.bmp"), QStringLiteral("UpArrow.bmp")};
    if (c.StyleSheet == 1)
        bitmaps << QStringLiteral("PhotoNumber.bmp");
    for (const QString& name : bitmaps) {
        const QString source = childPath(programFolder, name);
        const QString target = childPath(page.PageFolder, name);
        made.expect(target);
        if (isRegularFile(source)) {
            if (const FsResult copied = copyFileOwned(source, target, true, false); !copied.ok())
                return HtmlFileFailure(target, copied);
        } else if (const ImageResult saved = saveImage(ButtonBitmap(name), target, SaveFormat::Bmp, SaveOptions{});
                   !saved.ok()) {
            return HtmlFileFailure(target, saved.message);
        }
        made.note(target);
    }
    return QString();
}

QString unlinkablePage(const HtmlPagePaths& page)
{
    return HtmlFileFailure(page.ThumbnailPagePath, QStringLiteral("リンク先をページからの相対パスにできません。"));
}

// The picture of entry i as the user knows it (its name in its album, and the album), and why.
QString pictureFailure(const HtmlEntryList& list, int i, const QString& why)
{
    return HtmlPictureName(list, i) + QStringLiteral("\r\n\r\n") + why;
}

// The thumbnail page, and with display pages one page a picture in the chosen form. What
// failed and why, or empty.
QString writePageTexts(const HtmlPageCondition& c, const HtmlEntryList& list, const HtmlPagePaths& page,
                       const EntryDispSizes& sizes, MadeNotes& made)
{
    const auto thumbPage = BuildThumbnailPage(c, list, page.ThumbnailPagePath);
    if (!thumbPage)
        return unlinkablePage(page);
    if (const QString why = writePage(page.ThumbnailPagePath, *thumbPage, made); !why.isEmpty())
        return why;
    if (c.FullFramePage != 1)
        return QString();
    for (int i = 0; i < list.EntryN; ++i) {
        if (list.isTextArea(i))
            continue;
        const QString text = c.StyleSheet == 0
                                 ? BuildTableDisplayPage(c, list, i)
                                 : BuildLayerDisplayPage(c, list, i, sizes[size_t(i)][0], sizes[size_t(i)][1]);
        if (const QString why =
                writePage(childPath(page.PageFolder, EntryBase(list, i) + QStringLiteral(".htm")), text, made);
            !why.isEmpty())
            return why;
    }
    return QString();
}

// The disk starts writing the file while the other pictures are made, so that the one flush
// of the finished page has less left to wait for. Only a start: the flush makes it durable.
void startWriteBack(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::close(fd);
}

// The work album's thumbnail of a picture copied into the page's copy folder. The system's
// reason when the copy failed, or empty.
QString copyThumbnailToPage(const QString& name, const HtmlMakerPaths& maker, const HtmlPagePaths& page,
                            MadeNotes& made)
{
    const QString from = orvi::GetThumbnailBasePath(maker.WorkAlbumFolder, name);
    const QString to = orvi::GetThumbnailBasePath(page.CopyFolder, name);
    for (const QString& ending : {QStringLiteral("j.jpg"), QStringLiteral(".bmp")}) {
        if (isRegularFile(from + ending)) {
            made.expect(to + ending);
            const FsResult copied = cloneFileUnsynced(from + ending, to + ending, true);
            if (!copied.ok())
                return failureReason(copied);
            made.note(to + ending);
            return QString();
        }
    }
    return QString();
}

// One work album picture and its thumbnail copied into the page's copy folder, from which
// the page can be re-edited; text areas and names unfit for a page are passed over. The copy
// is the page's own file (a reflink where the disk has them, so that its bytes are not
// written twice): a user's edit of it in place changes neither the work album nor another
// page. The system's reason when a copy failed, or empty.
QString copyEntryToPage(const QString& name, const HtmlMakerPaths& maker, const HtmlPagePaths& page, MadeNotes& made)
{
    if (name.isEmpty() || !IsHtmlEntryName(name))
        return QString();
    const QString source = childPath(maker.WorkAlbumFolder, name);
    if (isRegularFile(source)) {
        const QString target = childPath(page.CopyFolder, name);
        made.expect(target);
        if (const FsResult copied = cloneFileUnsynced(source, target, true); !copied.ok())
            return failureReason(copied);
        made.note(target);
        startWriteBack(target);
    }
    return copyThumbnailToPage(name, maker, page, made);
}

// The page's bitmaps, pictures, pages and copy of the work album, into folders made ready.
// False at the first failure, with failure naming it.
bool writePageFiles(const HtmlPageCondition& c, const HtmlEntryList& list, const HtmlMakerPaths& maker,
                    const QString& programFolder, const HtmlPagePaths& page, EntryDispSizes& sizes,
                    const std::function<void(int, const QString&)>& step, MadeNotes& made, QString* failure)
{
    auto failAt = [&](int i, const QString& why) {
        if (failure)
            *failure = pictureFailure(list, i, why);
        return false;
    };
    auto failWith = [&](const QString& why) {
        if (failure)
            *failure = why;
        return false;
    };
    const DisplayLimits limits = HtmlDisplayLimits(c);
    const int n = list.EntryN;
    // The pictures are independent: each is decoded once on a core of its own and copied into
    // the page's copy of the work album right after, while its file is still in the cache and
    // this thread shows how many are done. The navigation bitmaps are one more job, the first.
    auto imagesDone = [&](int done) {
        done = std::max(done - 1, 0);
        step(5 + done * 65 / std::max(n, 1), QStringLiteral("表示画像、サムネール作成 ") +
                                                 QString::number(std::min(done + 1, n)) + QLatin1Char('/') +
                                                 QString::number(n));
    };
    imagesDone(0);
    // Each job's reason when it failed: job 0 the bitmaps, job i + 1 picture entry i.
    std::vector<QString> jobFailures(size_t(std::max(n, 0)) + 1);
    std::vector<char> copyFailed(size_t(std::max(n, 0)), 0);
    ParallelJobsOptions jobs;
    jobs.onDone = imagesDone;
    const QList<bool> done = runWindowJobs(
        n + 1,
        [&](int job) {
            QString& why = jobFailures[size_t(job)];
            if (job == 0) {
                why = writeButtonBitmaps(c, page, programFolder, made);
                return why.isEmpty();
            }
            const int i = job - 1;
            const QString& name = list.EntryPics[size_t(i)].FileName;
            if (!list.isTextArea(i) && !MakeDisplayImage(c, list, i, limits, maker, page, sizes, made, &why))
                return false;
            why = copyEntryToPage(name, maker, page, made);
            copyFailed[size_t(i)] = !why.isEmpty();
            return why.isEmpty();
        },
        jobs);
    if (!done.value(0))
        return failWith(jobFailures[0]);
    if (const qsizetype failed = done.indexOf(false); failed > 0) {
        QString why = copyFailed[size_t(failed) - 1]
                          ? QStringLiteral("この写真をHTMLページのフォルダーにコピーできませんでした。")
                          : QStringLiteral("この写真の表示画像またはサムネールを作れませんでした。");
        if (const QString& reason = jobFailures[size_t(failed)]; !reason.isEmpty())
            why += QStringLiteral("\r\n") + reason;
        return failAt(int(failed) - 1, why);
    }
    step(70, QStringLiteral("HTMLファイル作成"));
    if (const QString why = writePageTexts(c, list, page, sizes, made); !why.isEmpty())
        return failWith(why);
    step(80, QStringLiteral("オリジナル画像ファイルコピー"));
    // The page's own list (without the pictures left out of it) and the settings it was made with.
    const QString listTarget = childPath(page.CopySFolder, QFileInfo(maker.HtmlInfoPath).fileName());
    made.expect(listTarget);
    if (!writeFileReplacing(listTarget, orvi::signatureBytes() + HtmlInfoBytes(list)))
        return failWith(HtmlFileFailure(listTarget, lastWriteFailure()));
    made.note(listTarget);
    const QString& work = maker.HtmlConditionPath;
    const QString target = childPath(page.CopySFolder, QFileInfo(work).fileName());
    made.expect(target);
    if (const FsResult copied = isRegularFile(work) ? copyFileOwned(work, target, true, false) : FsResult::success();
        !copied.ok())
        return failWith(HtmlFileFailure(target, copied));
    if (isRegularFile(work))
        made.note(target);
    return true;
}

} // namespace

HtmlPagePaths HtmlPagePathsFor(const HtmlPageCondition& cond)
{
    HtmlPagePaths p;
    p.PageFolder = childPath(cond.PageFolder, cond.PageName);
    p.ImageFolder = childPath(p.PageFolder, QStringLiteral("image"));
    p.ThumbFolder = childPath(p.PageFolder, QStringLiteral("imgthumb"));
    p.CopyFolder = childPath(p.PageFolder, QStringLiteral("originalbum"));
    p.CopySFolder = childPath(p.CopyFolder, QStringLiteral("sFolder"));
    p.ThumbnailPagePath = childPath(cond.PageFolder, cond.PageName + QStringLiteral(".htm"));
    return p;
}

MadeScope HtmlPageScope(const HtmlPagePaths& page)
{
    MadeScope scope;
    scope.folder = QFileInfo(page.ThumbnailPagePath).path();
    scope.recordPath = childPath(page.PageFolder, QStringLiteral(".zvmade"));
    scope.names = QStringList{QFileInfo(page.ThumbnailPagePath).fileName(), QFileInfo(page.PageFolder).fileName()};
    return scope;
}

bool PageReplacesExisting(const HtmlPagePaths& page, const MadeCheck& check)
{
    return check.state == MadeCheck::Made && check.present.contains(page.ThumbnailPagePath);
}

std::vector<HtmlSourceProblem> PrepareHtmlPageSources(const HtmlEntryList& list, const HtmlMakerPaths& maker,
                                                      const std::function<void(int)>& progress)
{
    const PendingOriginals pending = LoadPendingOriginals(maker);
    const int n = list.EntryN;
    std::vector<QString> why(size_t(std::max(n, 0)));
    std::vector<char> lost(size_t(std::max(n, 0)), 0);
    ParallelJobsOptions jobs;
    if (progress)
        jobs.onDone = [&](int done) { progress(done * 100 / std::max(n, 1)); };
    const QList<bool> ran = runWindowJobs(
        n,
        [&](int i) {
            if (list.isTextArea(i))
                return true;
            QString& reason = why[size_t(i)];
            const QString& name = list.EntryPics[size_t(i)].FileName;
            const QString work = childPath(maker.WorkAlbumFolder, name);
            const auto chosen = pending.constFind(name);
            if (!IsHtmlEntryName(name) || (!isRegularFile(work) && chosen == pending.cend())) {
                reason = QStringLiteral("この写真がHTMLページメーカーの作業フォルダーにありません。");
                lost[size_t(i)] = 1;
                return true;
            }
            // The work album lacks it yet: its album's file, as it was chosen.
            if (!isRegularFile(work)) {
                if (const ChosenCopy copy = CopyChosenOriginal(*chosen, work); copy.outcome != ChosenCopy::Copied) {
                    reason = copy.why;
                    lost[size_t(i)] = copy.changed;
                    return true;
                }
            }
            // A picture whose file cannot be read, or is none, stops no page made of the rest.
            QFile file(work);
            if (!openRegularFile(file) || file.read(16).isEmpty()) {
                reason = QStringLiteral("この写真のファイルを読み込めません。");
                lost[size_t(i)] = 1;
                return true;
            }
            if (const ImageInfo info = readImageInfo(work); !info.ok()) {
                reason = imageFailureForUser(info.result);
                lost[size_t(i)] = 1;
            }
            return true;
        },
        jobs);
    std::vector<HtmlSourceProblem> problems;
    for (int i = 0; i < n; ++i) {
        if (!why[size_t(i)].isEmpty())
            problems.push_back({i, why[size_t(i)], lost[size_t(i)] != 0});
        else if (!ran.value(i) && !list.isTextArea(i))
            problems.push_back({i, QStringLiteral("プログラムの終了で中断しました。")});
    }
    return problems;
}

std::unique_ptr<HtmlEntryList> HtmlListWithout(const HtmlEntryList& list, const std::vector<HtmlSourceProblem>& left)
{
    auto kept = std::make_unique<HtmlEntryList>(list);
    int to = 0;
    for (int i = 0; i < list.EntryN; ++i) {
        if (std::any_of(left.begin(), left.end(), [i](const HtmlSourceProblem& p) { return p.entry == i; }))
            continue;
        if (to != i)
            kept->copyEntry(i, to);
        ++to;
    }
    for (int i = to; i < list.EntryN; ++i)
        kept->clearEntry(i);
    kept->EntryN = to;
    return kept;
}

QString HtmlPictureName(const HtmlEntryList& list, int i)
{
    const QString source = list.EntrySourceFiles[size_t(i)];
    const QString folder = list.EntrySourceFolders[size_t(i)];
    QString text = QStringLiteral("写真 : ") + (source.isEmpty() ? list.EntryPics[size_t(i)].FileName : source);
    if (!folder.isEmpty())
        text += QStringLiteral("\r\nアルバム : ") + QDir::toNativeSeparators(folder);
    return text;
}

bool CheckHtmlPageSources(const HtmlPageCondition& c, const HtmlEntryList& list, const HtmlMakerPaths& maker,
                          QString* failure)
{
    auto fail = [failure](const QString& why) {
        if (failure)
            *failure = why;
        return false;
    };
    // The one missing or changed is named before the old page or any work is spent.
    if (const auto problems = PrepareHtmlPageSources(list, maker); !problems.empty())
        return fail(pictureFailure(list, problems.front().entry, problems.front().why));
    const HtmlPagePaths page = HtmlPagePathsFor(c);
    if (!BuildThumbnailPage(c, list, page.ThumbnailPagePath))
        return fail(unlinkablePage(page));
    return true;
}

namespace {

// True when the folder is the other one or lies inside it, by its path as given and by the
// path it resolves to (the last part may be missing yet).
bool folderWithin(const QString& folder, const QString& other)
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString otherPath = QDir::cleanPath(QFileInfo(other).absoluteFilePath());
    const QString canonical = QFileInfo(QFileInfo(folder).absolutePath()).canonicalFilePath();
    const QString otherCanonical = QFileInfo(other).canonicalFilePath();
    auto inside = [](const QString& a, const QString& b) {
        return !a.isEmpty() && !b.isEmpty() &&
               (a.compare(b, Qt::CaseInsensitive) == 0 || a.startsWith(b + QLatin1Char('/'), Qt::CaseInsensitive));
    };
    return inside(path, otherPath) ||
           inside(canonical.isEmpty() ? QString() : childPath(canonical, QFileInfo(folder).fileName()), otherCanonical);
}

} // namespace

bool PageInsideMakerFolder(const HtmlPagePaths& page, const HtmlMakerPaths& maker)
{
    return folderWithin(page.PageFolder, maker.HtmlMakerFolder);
}

bool PageHoldsFolder(const HtmlPagePaths& page, const QString& folder)
{
    return !folder.isEmpty() && folderWithin(folder, page.PageFolder);
}

QImage ButtonBitmap(const QString& name)
{
    const bool wide = name == QStringLiteral("HomeButton.bmp") || name == QStringLiteral("PhotoNumber.bmp");
    QImage image(wide ? 45 : 30, 30, QImage::Format_RGB32);
    image.fill(name == QStringLiteral("PhotoNumber.bmp") ? QColor(0, 96, 0) : QColor(0, 160, 0));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath path;
    if (name == QStringLiteral("LeftArrow.bmp")) {
        path.moveTo(8, 15), path.lineTo(21, 6), path.lineTo(21, 24);
    } else if (name == QStringLiteral("RightArrow.bmp")) {
        path.moveTo(22, 15), path.lineTo(9, 6), path.lineTo(9, 24);
    } else if (name == QStringLiteral("UpArrow.bmp")) {
        path.moveTo(15, 7), path.lineTo(6, 21), path.lineTo(24, 21);
    } else if (name == QStringLiteral("HomeButton.bmp")) {
        path.moveTo(22.5, 5), path.lineTo(10, 16), path.lineTo(35, 16);
        path.addRect(14, 16, 17, 10);
    }
    path.closeSubpath();
    if (!path.isEmpty())
        p.drawPath(path);
    return image;
}

void DrawTextIntoPicture(QImage& image, const QString& text, double x, double y, int anchor, int points, int32_t colour,
                         bool bold)
{
    if (text.isEmpty() || image.isNull())
        return;
    const QFont font = textFont(points, bold);
    const QFontMetricsF metrics(font, &image);
    // One line, whole inside the picture: a line break or a text wider than the picture
    // would be cut off at its edges, where nobody can read it.
    const double room = image.width() - 2 * kTextInset;
    const QString line = FitOneLine(text, room, [&](const QString& t) { return metrics.horizontalAdvance(t); });
    const double tw = metrics.horizontalAdvance(line), th = metrics.height();
    if (tw > room)
        return;
    QPainter p(&image);
    p.setFont(font);
    double left = 0, top = 0;
    switch (anchor) {
    case 1:
        left = x, top = y;
        break;
    case 2:
        left = x, top = y - th / 2;
        break;
    case 3:
        left = x, top = y - th;
        break;
    case 4:
        left = x - tw, top = y;
        break;
    case 5:
        left = x - tw, top = y - th / 2;
        break;
    case 6:
        left = x - tw, top = y - th;
        break;
    case 7:
        left = x - tw / 2, top = y;
        break;
    case 8:
        left = x - tw / 2, top = y - th / 2;
        break;
    case 9:
        left = x - tw / 2, top = y - th;
        break;
    default:
        break;
    }
    left = std::clamp(left, kTextInset, image.width() - kTextInset - tw);
    p.setPen(qcolour(colour));
    p.drawText(QRectF(left, top, tw * 1.05, th * 1.1), Qt::AlignLeft | Qt::AlignTop, line);
}

bool MakeDisplayImage(const HtmlPageCondition& c, const HtmlEntryList& list, int i, const DisplayLimits& limits,
                      const HtmlMakerPaths& maker, const HtmlPagePaths& page, EntryDispSizes& sizes, MadeNotes& made,
                      QString* why, const QString& from)
{
    auto fail = [why](const ImageResult& result) {
        if (why)
            *why = imageFailureForUser(result);
        return false;
    };
    const orvi::PictureInfo& pic = list.EntryPics[size_t(i)];
    const QString out = list.EntryCreateNames[size_t(i)];
    if (!IsHtmlEntryName(pic.FileName) || !IsHtmlEntryName(out))
        return false;
    const QString source = from.isEmpty() ? childPath(maker.WorkAlbumFolder, pic.FileName) : from;
    // The plan needs the picture's size before it is decoded: the record's, else the header's.
    int pw = pic.PicWidth;
    int ph = pic.PicHeight;
    if (pw <= 0 || ph <= 0) {
        const ImageInfo info = readImageInfo(source);
        if (!info.ok())
            return fail(info.result);
        pw = pic.PicWidth > 0 ? pic.PicWidth : info.size.width();
        ph = pic.PicHeight > 0 ? pic.PicHeight : info.size.height();
    }
    const DisplayImagePlan plan = PlanDisplayImage(pw, ph, limits, c);
    // One decode serves the display image and the thumbnail: a JPEG is reduced inside the
    // decoder as far as it still covers the display image before its trimming.
    const QSize cover = plan.mode == DisplayImagePlan::Keep ? QSize() : QSize(plan.resizeW, plan.resizeH);
    ImagingComponent lead;
    if (const ImageResult loaded = lead.loadForSize(source, cover); !loaded.ok())
        return fail(loaded);
    if (plan.mode != DisplayImagePlan::Keep) {
        if (const ImageResult resized = lead.resize(plan.resizeW, plan.resizeH); !resized.ok())
            return fail(resized);
        if (plan.mode == DisplayImagePlan::Trim) {
            if (const ImageResult cropped = lead.crop(plan.cropLeft, plan.cropTop, plan.w, plan.h); !cropped.ok())
                return fail(cropped);
        }
    }
    const int w = plan.w, h = plan.h;
    sizes[size_t(i)] = {w, h};
    const auto thumb = ThumbnailSize(w, h, c.ThumbWidth, c.ThumbHeight);
    const QImage thumbImage = lead.bitmap().scaled(thumb[0], thumb[1], Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    SaveOptions options;
    options.qualityFactor = JpegQualityFactor(c.JpgLevel);
    options.durable = false;
    const QString base = orvi::GetFileBaseName(out);
    const QString thumbPath = childPath(page.ThumbFolder, QStringLiteral("S_") + base + QStringLiteral(".jpg"));
    made.expect(thumbPath);
    if (const ImageResult saved = saveImage(thumbImage, thumbPath, SaveFormat::Jpeg, options); !saved.ok())
        return fail(saved);
    made.note(thumbPath);
    if (c.FullFramePage != 1)
        return true;
    QImage display = lead.bitmap().convertToFormat(QImage::Format_RGB32);
    if (c.DispTextInner == 1)
        drawPictureTexts(display, w, h, c, pic);
    const QString displayPath = childPath(page.ImageFolder, out);
    made.expect(displayPath);
    const ImageResult saved = saveImage(display, displayPath, SaveFormat::Jpeg, options);
    if (!saved.ok())
        return fail(saved);
    made.note(displayPath);
    return true;
}

bool WriteHtmlPage(const HtmlPageCondition& c, const HtmlEntryList& list, const HtmlMakerPaths& maker,
                   const QString& programFolder, EntryDispSizes& sizes, const CreateProgress& progress,
                   QString* failure)
{
    // A file or folder of the page, named with the reason.
    auto failWith = [&](const QString& why) {
        if (failure)
            *failure = why;
        return false;
    };
    auto step = [&](int percent, const QString& caption) {
        if (progress)
            progress(percent, caption);
    };
    const HtmlPagePaths page = HtmlPagePathsFor(c);
    step(5, QStringLiteral("フォルダ作成"));
    // Nothing of the old page is touched before everything that can be checked was.
    if (!CheckHtmlPageSources(c, list, maker, failure))
        return false;
    RemovePageLeftovers(page);
    const MadeScope scope = HtmlPageScope(page);
    const MadeCheck check = CheckMadeFiles(scope);
    if (check.state == MadeCheck::Unrecorded) {
        // Only the window's question lets an unrecorded page go (to the trash).
        MadeCheck refused = check;
        refused.foreign = check.present.first();
        refused.why = QStringLiteral("このプログラムで作成した記録がないため、削除できません。");
        return failWith(MadeRefusalText(refused));
    }
    if (check.state == MadeCheck::Foreign)
        return failWith(MadeRefusalText(check));
    AsideDeletion old;
    MadeNotes made;
    const QString prepared = preparePageFolders(c, page, scope, check, old, made);
    const bool written =
        prepared.isEmpty() && writePageFiles(c, list, maker, programFolder, page, sizes, step, made, failure);
    // The files of the page made before are gone before the page is complete; what was
    // written, also by a make that stopped on the way, is recorded as the maker's.
    const FsResult removed = old.finish();
    const QString unrecorded = RecordMadeFiles(scope, made);
    if (!prepared.isEmpty())
        return failWith(prepared);
    if (!written)
        return false;
    if (!removed.ok())
        return failWith(HtmlFileFailure(page.PageFolder, removed));
    if (!unrecorded.isEmpty())
        return failWith(unrecorded);
    // The page is complete when it is on the disk: one flush for all its files.
    if (QString why; !flushBesideWindow(c.PageFolder, &why))
        return failWith(HtmlFileFailure(c.PageFolder, why));
    step(100, QString());
    return true;
}

void RemovePageLeftovers(const HtmlPagePaths& page)
{
    RemoveMadeLeftovers(HtmlPageScope(page));
}

} // namespace zv
