/*
 * Copies the site's fixed program-folder files and the album pictures it needs into its css, java
 * and image folders, adding copied lengths to run.bytes. Each target is recorded in run.made
 * before and after its copy. CopySiteResources stops at the first failure through run.fail. Its
 * copyBackgrounds calls also store each page's and picture's BgSiteFile. CopyTestSiteResources
 * fills a test site leniently, copying only files that are absent and ignoring failures.
 * AlbumPicturePath decides which file stands for an album picture and serves both paths.
 */
#include "app/web/exhibition/builder/siteresources.h"

#include "app/web/exhibition/builder/sitenames.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace zv::exhibition {

namespace {

const QString kStep = QStringLiteral("ファイルのコピー");

// These are copied with count false, so their lengths are not added to run.bytes; the script and
// buttons are counted.
const QStringList kStyleSheets = {
    QStringLiteral("pds_maincss.css"), QStringLiteral("pds_Fcss.css"),  QStringLiteral("pds_Ecss.css"),
    QStringLiteral("pds_Lcss.css"),    QStringLiteral("pds_FEcss.css"), QStringLiteral("pds_EEcss.css"),
    QStringLiteral("pds_LEcss.css"),
};
const QStringList kButtons = {
    QStringLiteral("pds_leftbtn.gif"),   QStringLiteral("pds_rightbtn.gif"), QStringLiteral("pds_largerbtn.gif"),
    QStringLiteral("pds_returnbtn.gif"), QStringLiteral("pds_closebtn.gif"),
};

QString programFile(const SiteContext& ctx, const QString& name)
{
    return ctx.programFolder + QLatin1Char('/') + name;
}

// Copies source to target (replacing it), counting its length when asked.
bool copyInto(SiteRun& run, const QString& source, const QString& target, bool count)
{
    // existingFile gives empty for an absent source, so the build stops before the target is
    // expected in run.made.
    const QString found = existingFile(source);
    if (found.isEmpty())
        return run.fail(kStep, source, QStringLiteral("ファイルがありません。"));
    // The target is expected before the copy and noted only after it succeeds, so a failed copy
    // leaves it expected but not noted.
    run.made.expect(target);
    const FsResult copied = copyFileOwned(found, target, true, true);
    if (!copied)
        return run.fail(kStep, target, failureReason(copied));
    run.made.note(target);
    // The length is read back from the copied target. A total that no longer fits stops the build
    // with byteCountOverflowText.
    if (count && !run.bytes.add(fileLength(target)))
        return run.fail(kStep, target, byteCountOverflowText());
    return true;
}

QString logoSource(const SiteContext& ctx, int picNo, const QString& defaultName)
{
    // picNo is 1-based, and 0 selects the program's default file. For example, picNo 3 reads album
    // picture index 2.
    return picNo != 0 ? AlbumPicturePath(ctx, picNo - 1) : programFile(ctx, defaultName);
}

// Sets each background's site name ("sbg-3.jpg") and copies each distinct picture once.
bool copyBackgrounds(const SiteContext& ctx, SiteRun& run, const QString& imageFolder, const QString& stem, int count,
                     const std::function<int16_t(int)>& picNoOf, const std::function<QString&(int)>& siteFileOf)
{
    // distinct and names stay index-aligned: names[d] is the site name built for distinct[d].
    QList<int> distinct;
    QStringList names;
    for (int e = 0; e < count; ++e) {
        const int b = picNoOf(e);
        // A zero or negative picture number clears the stored site name and copies nothing for
        // that entry.
        if (b <= 0) {
            siteFileOf(e).clear();
            continue;
        }
        // The name uses the picture number, not e. So every page that uses picture 3 gets the same
        // name, such as "sbg-3.jpg", and one copy serves them all.
        const QString name =
            stem + QString::number(b) + QLatin1Char('.') + orvi::GetExtension(AlbumPicturePath(ctx, b - 1));
        siteFileOf(e) = name;
        if (!distinct.contains(b)) {
            distinct << b;
            names << name;
        }
    }
    for (qsizetype d = 0; d < distinct.size(); ++d) {
        const QString source = AlbumPicturePath(ctx, distinct[d] - 1);
        // A picture whose file is missing is skipped without failing; the name already stored for
        // it above is kept.
        if (source.isEmpty())
            continue;
        if (!copyInto(run, source, imageFolder + QLatin1Char('/') + names[d], true))
            return false;
    }
    return true;
}

// A test-site file copied when not there yet, noted when it was. Failures ignored.
void copyIfMissing(const QString& source, const QString& target, MadeNotes& made)
{
    // An empty source or a target that already exists leaves everything as it is.
    if (source.isEmpty() || !existingFile(target).isEmpty())
        return;
    const QString found = existingFile(source);
    // The target is expected even when the source is missing; it is noted only after a successful
    // copy.
    made.expect(target);
    if (!found.isEmpty() && copyFileOwned(found, target, false, true))
        made.note(target);
}

} // namespace

QString AlbumPicturePath(const SiteContext& ctx, int i)
{
    // An index outside the album's range gives empty, as a missing file does, so callers only test
    // isEmpty.
    if (i < 0 || i >= orvi::kMaxPictures)
        return {};
    const orvi::PictureInfo& rec = ctx.pics[size_t(i)];
    // A modified picture uses its rotated copy, first under the current naming and then under the
    // old naming. The album file itself is not used in this case.
    if (rec.PicModified) {
        const QString copy = existingFile(orvi::GetRotatedFilePath(ctx.albumInfoFolder, rec, 0));
        return !copy.isEmpty() ? copy : existingFile(orvi::GetOldRotatedFilePath(ctx.albumInfoFolder, rec.FileName));
    }
    // A stored name that IsPlainFileName rejects gives empty, so no path is built from it.
    if (!orvi::IsPlainFileName(rec.FileName))
        return {};
    return existingFile(ctx.openAlbFolder + QLatin1Char('/') + rec.FileName);
}

bool CopySiteResources(const SiteContext& ctx, SiteRun& run)
{
    PdsRecords& records = ctx.records;
    const PdsSettings& info = records.PdsInfo;
    // root already ends in a slash, so each folder name is appended directly.
    const QString root = info.RootFolder + QLatin1Char('/');
    // Each folder is ensured, and recorded in run.made, before its files are copied into it. The
    // final else branch is the "image" folder, which receives the buttons.
    for (const QString& folder : resourceFolders()) {
        const QString why = ensureSiteFolder(root + folder, run.made);
        if (!why.isEmpty())
            return run.fail(kStep, root + folder, why);
        if (folder == QLatin1String("css")) {
            for (const QString& sheet : kStyleSheets)
                if (!copyInto(run, programFile(ctx, sheet), root + folder + QLatin1Char('/') + sheet, false))
                    return false;
        } else if (folder == QLatin1String("java")) {
            const QString script = QStringLiteral("pds_script.js");
            if (!copyInto(run, programFile(ctx, script), root + folder + QLatin1Char('/') + script, true))
                return false;
        } else {
            for (const QString& button : kButtons)
                if (!copyInto(run, programFile(ctx, button), root + folder + QLatin1Char('/') + button, true))
                    return false;
        }
    }
    const QString image = root + QStringLiteral("image");
    const struct
    {
        int picNo;
        const char* defaultName;
        const char* stem;
    } logos[] = {
        {info.ThumbLogoPicNo, "pds_slogo.gif", "slogo"},
        {info.DispLogoPicNo, "pds_dlogo.gif", "dlogo"},
    };
    // The thumbnail logo comes first, then the display logo. Each target keeps its source's
    // extension, so an album picture ending in ".png" becomes image/slogo.png.
    for (const auto& logo : logos) {
        const QString source = logoSource(ctx, logo.picNo, QLatin1String(logo.defaultName));
        if (source.isEmpty())
            continue; // a logo picture missing from the album is left out
        const QString target =
            image + QLatin1Char('/') + QLatin1String(logo.stem) + QLatin1Char('.') + orvi::GetExtension(source);
        if (!copyInto(run, source, target, true))
            return false;
    }
    // Counts are clamped to the record arrays' limits before PdsPages and PdsPictures are indexed;
    // a negative count copies nothing.
    const int pageCount = std::clamp<int>(records.PageCount, 0, kPdsMaxPages);
    if (!copyBackgrounds(
            ctx, run, image, QStringLiteral("sbg-"), pageCount,
            [&](int p) { return records.PdsPages[size_t(p)].BgPicNo; },
            [&](int p) -> QString& { return records.PdsPages[size_t(p)].BgSiteFile; }))
        return false;
    const int picCount = std::clamp<int>(info.PicCount, 0, kPdsMaxPictures);
    // Picture backgrounds use the "dbg-" stem and page backgrounds "sbg-", so the two sets never
    // share a name, even when they use the same album picture.
    return copyBackgrounds(
        ctx, run, image, QStringLiteral("dbg-"), picCount,
        [&](int i) { return records.PdsPictures[size_t(i)].BgPicNo; },
        [&](int i) -> QString& { return records.PdsPictures[size_t(i)].BgSiteFile; });
}

bool CopyTestSiteResources(const SiteContext& ctx, const QString& testRoot, int i, MadeNotes& made)
{
    const QString css = testRoot + QStringLiteral("/css");
    // ensureSiteFolder's result is ignored here. A missing folder only makes the copies into it
    // fail, and those failures are ignored too.
    ensureSiteFolder(css, made);
    for (const char* sheet : {"pds_Fcss.css", "pds_Ecss.css", "pds_Lcss.css"})
        copyIfMissing(programFile(ctx, QLatin1String(sheet)), css + QLatin1Char('/') + QLatin1String(sheet), made);
    const QString java = testRoot + QStringLiteral("/java");
    ensureSiteFolder(java, made);
    copyIfMissing(programFile(ctx, QStringLiteral("pds_script.js")), java + QStringLiteral("/pds_script.js"), made);
    const QString image = testRoot + QStringLiteral("/image");
    ensureSiteFolder(image, made);
    for (const char* button : {"pds_Fbutton.gif", "pds_Ebutton.gif", "pds_Lbutton.gif"})
        copyIfMissing(programFile(ctx, QLatin1String(button)), image + QLatin1Char('/') + QLatin1String(button), made);
    // Only the program's default display logo is copied, and it takes the site name dlogo.gif.
    copyIfMissing(programFile(ctx, QStringLiteral("pds_dlogo.gif")), image + QStringLiteral("/dlogo.gif"), made);
    if (i >= 0 && i < kPdsMaxPictures) {
        const PdsPictureSetting& pic = ctx.records.PdsPictures[size_t(i)];
        // The background is copied only when the picture has one and its stored BgSiteFile is a
        // plain file name.
        if (pic.BgPicNo > 0 && orvi::IsPlainFileName(pic.BgSiteFile))
            copyIfMissing(AlbumPicturePath(ctx, pic.BgPicNo - 1), image + QLatin1Char('/') + pic.BgSiteFile, made);
    }
    // The result is true on every path.
    return true;
}

} // namespace zv::exhibition
