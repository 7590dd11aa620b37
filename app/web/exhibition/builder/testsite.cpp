/*
 * Builds one picture's preview in a test-site folder. It loads the album picture, warning the user
 * when a corrected copy is missing, and composes the framed image, storing the framed and inner
 * sizes back into that picture's record. It then saves the class JPEGs with scaled sizes and
 * writes the display pages expanded from pds_T.txt. The image functions change ctx.records, which
 * MakeTestDisplayPages then hands to DisplayPageValues. Failures are quiet: each step returns
 * early, and every file written is recorded in made.
 */
#include "app/web/exhibition/builder/testsite.h"

#include "app/web/exhibition/builder/pageexpansion.h"
#include "app/web/exhibition/builder/pagevalues.h"
#include "app/web/exhibition/builder/siteimages.h"
#include "app/web/exhibition/builder/sitenames.h"
#include "platform/fs/fileops.h"
#include "platform/imaging/imageops.h"
#include "platform/imaging/imagesave.h"
#include "platform/prompt/prompt.h"
#include "platform/text/rounding.h"

#include <QFileInfo>

namespace zv::exhibition {

namespace {

// Every test-site JPEG is saved with quality factor 15.
constexpr int kJpegQuality = 15;

// The prefix names files inside the test site; one holding a folder separator would lead
// out of it, so nothing is written for it.
bool stays(const QString& prefix)
{
    // Only '/' is tested as a separator.
    return !prefix.contains(QLatin1Char('/'));
}

bool saveJpeg(const QImage& image, const QString& path, MadeNotes& made)
{
    SaveOptions options;
    options.qualityFactor = kJpegQuality;
    // A null image returns false after the path is expected but before anything is written; the
    // path is noted only after a successful save.
    made.expect(path);
    if (image.isNull() || !saveImage(image, path, SaveFormat::Jpeg, options).ok())
        return false;
    made.note(path);
    return true;
}

} // namespace

QImage LoadTestPicture(const SiteContext& ctx, int i)
{
    if (i < 0 || i >= orvi::kMaxPictures)
        return {};
    QString file;
    bool missingCopy = false;
    const QImage image = LoadSitePicture(ctx, i, &file, &missingCopy);
    // The user gets a modal OK message box when the copy is missing. The image, possibly null, is
    // still returned.
    if (missingCopy)
        msgBox(QStringLiteral("画像ファイルがありません。"), MsgButtons::OK, QStringLiteral("表示画像作成"));
    return image;
}

QImage ComposeTestImage(const SiteContext& ctx, int i)
{
    // The index is bounded by the clamped picture count, so only pictures in use are composed.
    if (i < 0 || i >= std::min<int>(ctx.records.PdsInfo.PicCount, kPdsMaxPictures))
        return {};
    PdsPictureSetting& pic = ctx.records.PdsPictures[size_t(i)];
    const QImage source = LoadTestPicture(ctx, i);
    if (source.isNull())
        return {};
    QImage framePicture;
    const FrameKind kind = frameKindOf(pic);
    // A picture frame needs FramePicNo (1-based) to name a loadable album picture; otherwise
    // nothing is composed.
    if (kind == FrameKind::FramePicture) {
        const int frameIndex = pic.FramePicNo - 1;
        if (frameIndex < 0 || frameIndex >= orvi::kMaxPictures)
            return {};
        framePicture = LoadTestPicture(ctx, frameIndex);
        if (framePicture.isNull())
            return {};
    }
    const Composition composed =
        composeFramedImage(kind, frameInputsOf(ctx, i, source, framePicture), source, framePicture, ctx.programFolder);
    // Slot 0's sizes are stored whenever they are known, even when the composition failed and a
    // null image is returned.
    if (composed.sizesKnown) {
        pic.FramedW[0] = composed.sizes.imageWidth;
        pic.FramedH[0] = composed.sizes.imageHeight;
        if (composed.sizes.hasInner) {
            pic.PicW[0] = composed.sizes.innerWidth;
            pic.PicH[0] = composed.sizes.innerHeight;
        }
        if (composed.sizes.frameAspect)
            pic.FrameAspect = *composed.sizes.frameAspect;
    }
    return composed.ok() ? composed.canvas : QImage();
}

bool SaveTestClassImages(const SiteContext& ctx, const QString& testRoot, int i, MadeNotes& made)
{
    if (!stays(ctx.records.PdsInfo.FilePrefix))
        return false;
    // The test root itself is the record's folder, never recorded.
    if (!QFileInfo(testRoot).isDir())
        makeFolder(testRoot);
    // Folder creation results are ignored; a failed save below then ends the work.
    for (const char* folder : {"image", "imageF", "imageE", "imageL"})
        ensureSiteFolder(testRoot + QLatin1Char('/') + QLatin1String(folder), made);
    const QImage canvas = ComposeTestImage(ctx, i);
    if (canvas.isNull())
        return false;
    PdsPictureSetting& pic = ctx.records.PdsPictures[size_t(i)];
    const QString& prefix = ctx.records.PdsInfo.FilePrefix;
    auto pathOf = [&](const QString& k) {
        return testRoot + QStringLiteral("/image") + k + QLatin1Char('/') +
               imageFileName(prefix, i, k + QStringLiteral(".jpg"));
    };
    // A failed save still returns true. False only means the prefix was rejected or nothing was
    // composed.
    if (!saveJpeg(canvas, pathOf(QStringLiteral("F")), made))
        return true;
    for (int k = 1; k <= 2; ++k) {
        // Every composer's inner sizes are scaled, whatever the fields hold without a mat.
        const float f = float(classBase(k)) / 860.0f;
        const auto w = roundToInt16(double(f * pic.FramedW[0]));
        const auto h = roundToInt16(double(f * pic.FramedH[0]));
        const auto iw = roundToInt16(double(f * pic.PicW[0]));
        const auto ih = roundToInt16(double(f * pic.PicH[0]));
        // When any rounded size is absent, the function stops before storing class k's sizes or
        // saving its image.
        if (!w || !h || !iw || !ih)
            return true;
        pic.FramedW[k] = *w;
        pic.FramedH[k] = *h;
        pic.PicW[k] = *iw;
        pic.PicH[k] = *ih;
        // screenClasses()[k] supplies both the folder letter and the file ending for class k,
        // matching the folders ensured above.
        if (!saveJpeg(resized(canvas, *w, *h), pathOf(screenClasses()[k]), made))
            return true;
    }
    return true;
}

void MakeTestDisplayPages(const SiteContext& ctx, const QString& testRoot, int i, MadeNotes& made)
{
    if (i < 0 || i >= std::min<int>(ctx.records.PdsInfo.PicCount, kPdsMaxPictures) ||
        !stays(ctx.records.PdsInfo.FilePrefix))
        return;
    const QString found = existingFile(ctx.programFolder + QStringLiteral("/pds_T.txt"));
    if (found.isEmpty())
        return;
    const QString text = ReadWholeTextFile(found);
    // The written lengths go to this local SiteBytes, which is then discarded, so the test pages
    // count toward no total.
    SiteBytes bytes; // the test site's size counts for nothing
    for (const QString& k : screenClasses()) {
        // A failed expansion or write ends the loop; pages already written for earlier classes
        // stay.
        const Expansion page = ExpandTemplate(text, DisplayPageValues(ctx.records, ctx.pics, i, k));
        if (!page.ok)
            return;
        const QString path =
            testRoot + QLatin1Char('/') + DisplayPageFileName(ctx.records.PdsInfo.FilePrefix, i, k, {});
        made.expect(path);
        if (WriteWholeTextFile(path, page.text, bytes) != TextWrite::Written)
            return;
        made.note(path);
    }
}

} // namespace zv::exhibition
