#include "app/web/exhibition/builder/sitepages.h"

#include "app/foundation/paralleljobs.h"
#include "app/web/exhibition/builder/pageexpansion.h"
#include "app/web/exhibition/builder/pagevalues.h"
#include "app/web/exhibition/builder/sitenames.h"
#include "platform/fs/safewrite.h"

#include <algorithm>
#include <vector>

namespace zv::exhibition {

namespace {

const QString kStep = QStringLiteral("ページ作成");

// Reads a template of the program folder; false (the build stops) when it is missing.
bool readTemplate(const SiteContext& ctx, SiteRun& run, const QString& name, QString& text)
{
    const QString path = ctx.programFolder + QLatin1Char('/') + name;
    const QString found = existingFile(path);
    if (found.isEmpty())
        return run.fail(kStep, path, QStringLiteral("ひな形のファイルがありません。"));
    text = ReadWholeTextFile(found);
    return true;
}

// A page of the site: its file and its text.
struct PageFile
{
    QString path;
    QString text;
};

// Expands the template with the run's values into the page of path; false when the build
// must stop (a placeholder without a value).
bool addPage(SiteRun& run, std::vector<PageFile>& pages, const QString& templateName, const QString& templateText,
             const QString& path)
{
    Expansion page = ExpandTemplate(templateText, run.slotValues);
    if (!page.ok)
        return run.fail(kStep, templateName,
                        QStringLiteral("差し込み位置 %1 に入れる値がありません。").arg(page.placeholder));
    pages.push_back({path, std::move(page.text)});
    return true;
}

// Writes the pages on all cores while the window paints (the bar stays at the last page
// made), each through a temporary and a rename, and flushes them to the disk once, beside
// the window: a site has thousands of pages, and a flush of each on the window's thread
// stopped it for many seconds. A page that cannot be written is named afterwards; false
// when the build must stop (a byte count beyond its range, the flush failed, the program
// ends).
bool writePages(const SiteContext& ctx, SiteRun& run, const std::vector<PageFile>& pages)
{
    const int n = int(pages.size());
    std::vector<qint64> lengths(pages.size(), -1);
    const QList<bool> ran = runWindowJobs(n, [&](int i) {
        run.made.expect(pages[size_t(i)].path);
        lengths[size_t(i)] = WritePageFile(pages[size_t(i)].path, pages[size_t(i)].text);
        if (lengths[size_t(i)] >= 0)
            run.made.note(pages[size_t(i)].path);
        return true;
    });
    if (ran.contains(false))
        return run.fail(kStep, QString(), QString());
    for (size_t i = 0; i < pages.size(); ++i) {
        if (lengths[i] < 0)
            run.notWritten << pages[i].path;
        else if (!run.bytes.add(lengths[i]))
            return run.fail(kStep, pages[i].path, byteCountOverflowText());
    }
    if (QString why; n > 0 && !flushBesideWindow(ctx.records.PdsInfo.RootFolder, &why))
        return run.fail(kStep, ctx.records.PdsInfo.RootFolder, why);
    return true;
}

} // namespace

bool MakeSitePages(const SiteContext& ctx, SiteRun& run)
{
    PdsRecords& records = ctx.records;
    const PdsSettings& info = records.PdsInfo;
    const QString root = info.RootFolder;
    const int picCount = std::clamp<int>(info.PicCount, 0, kPdsMaxPictures);
    const int pageCount = std::clamp<int>(records.PageCount, 0, kPdsMaxPages);

    // The pages' values are made one after another on this thread (each may change the
    // records the next one reads); the window paints meanwhile.
    WindowWork work;
    const auto stopped = [&] {
        if (work.handleWindowEvents())
            return false;
        run.fail(kStep, QString(), QString());
        return true;
    };
    std::vector<PageFile> pages;
    QString text;
    const QString displayTemplate = QStringLiteral("pds_F.txt");
    if (!readTemplate(ctx, run, displayTemplate, text))
        return false;
    for (int i = 0; i < picCount; ++i) {
        ctx.reportProgress(94 + 2.0f * float(i) / float(picCount));
        if (stopped())
            return false;
        for (const QString& k : screenClasses()) {
            run.slotValues = DisplayPageValues(records, ctx.pics, i, k);
            if (!addPage(run, pages, displayTemplate, text,
                         root + QLatin1Char('/') + DisplayPageFileName(info.FilePrefix, i, k, {})))
                return false;
        }
    }

    // The class style sheets take the values the last display page left.
    for (const QString& k : screenClasses()) {
        const QString path = root + QStringLiteral("/css/pds_") + k + QStringLiteral("css.css");
        const QString found = existingFile(path);
        if (found.isEmpty())
            return run.fail(kStep, path, QStringLiteral("スタイルシートがありません。"));
        if (!addPage(run, pages, path, ReadWholeTextFile(found), found))
            return false;
    }

    const QString enlargedTemplate = QStringLiteral("pds_FE.txt");
    if (!readTemplate(ctx, run, enlargedTemplate, text))
        return false;
    for (int i = 0; i < picCount; ++i) {
        ctx.reportProgress(96 + 2.0f * float(i) / float(picCount));
        if (stopped())
            return false;
        for (const QString& k : screenClasses()) {
            run.slotValues = EnlargedPageValues(records, ctx.pics, i, k);
            const QString path =
                root + QLatin1Char('/') + DisplayPageFileName(info.FilePrefix, i, k, QStringLiteral("E"));
            if (!addPage(run, pages, enlargedTemplate, text, path))
                return false;
        }
    }

    const QString thumbnailTemplate = QStringLiteral("pds_main.txt");
    if (!readTemplate(ctx, run, thumbnailTemplate, text))
        return false;
    for (int p = 0; p < pageCount; ++p) {
        ctx.reportProgress(98 + 2.0f * float(p) / float(pageCount));
        if (stopped())
            return false;
        run.slotValues = ThumbnailPageValues(records, ctx.album, ctx.pics, p);
        if (!addPage(run, pages, thumbnailTemplate, text,
                     root + QLatin1Char('/') + ThumbnailPageFileName(info.FilePrefix, p)))
            return false;
    }
    return writePages(ctx, run, pages);
}

} // namespace zv::exhibition
