#include "app/web/exhibition/builder/sitepages.h"

#include "app/web/exhibition/builder/pageexpansion.h"
#include "app/web/exhibition/builder/pagevalues.h"
#include "app/web/exhibition/builder/sitenames.h"
#include "platform/fs/safewrite.h"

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

// Expands the template with the run's values and writes the page; false when the build
// must stop (a placeholder without a value, a byte count beyond its range).
bool writePage(SiteRun& run, const QString& templateName, const QString& templateText, const QString& path)
{
    const Expansion page = ExpandTemplate(templateText, run.slotValues);
    if (!page.ok)
        return run.fail(kStep, templateName,
                        QStringLiteral("差し込み位置 %1 に入れる値がありません。").arg(page.placeholder));
    switch (WriteWholeTextFile(path, page.text, run.bytes)) {
    case TextWrite::Written:
        return true;
    case TextWrite::NotWritten:
        run.notWritten << path;
        return true;
    case TextWrite::CountOverflow:
        return run.fail(kStep, path, byteCountOverflowText());
    }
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

    QString text;
    const QString displayTemplate = QStringLiteral("pds_F.txt");
    if (!readTemplate(ctx, run, displayTemplate, text))
        return false;
    for (int i = 0; i < picCount; ++i) {
        ctx.reportProgress(94 + 2.0f * float(i) / float(picCount));
        for (const QString& k : screenClasses()) {
            run.slotValues = DisplayPageValues(records, ctx.pics, i, k);
            if (!writePage(run, displayTemplate, text,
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
        if (!writePage(run, path, ReadWholeTextFile(found), found))
            return false;
    }

    const QString enlargedTemplate = QStringLiteral("pds_FE.txt");
    if (!readTemplate(ctx, run, enlargedTemplate, text))
        return false;
    for (int i = 0; i < picCount; ++i) {
        ctx.reportProgress(96 + 2.0f * float(i) / float(picCount));
        for (const QString& k : screenClasses()) {
            run.slotValues = EnlargedPageValues(records, ctx.pics, i, k);
            const QString path =
                root + QLatin1Char('/') + DisplayPageFileName(info.FilePrefix, i, k, QStringLiteral("E"));
            if (!writePage(run, enlargedTemplate, text, path))
                return false;
        }
    }

    const QString thumbnailTemplate = QStringLiteral("pds_main.txt");
    if (!readTemplate(ctx, run, thumbnailTemplate, text))
        return false;
    for (int p = 0; p < pageCount; ++p) {
        ctx.reportProgress(98 + 2.0f * float(p) / float(pageCount));
        run.slotValues = ThumbnailPageValues(records, ctx.album, ctx.pics, p);
        if (!writePage(run, thumbnailTemplate, text,
                       root + QLatin1Char('/') + ThumbnailPageFileName(info.FilePrefix, p)))
            return false;
    }
    return true;
}

} // namespace zv::exhibition
