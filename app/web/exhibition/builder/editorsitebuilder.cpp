/*
 * Adapts the editor's build interface to ExhibitionSiteBuilder. MakeSiteImages makes a new builder
 * from the context's records, album record, album pictures and folders. CopySiteResources and
 * MakeSitePages reuse that builder, and MakeSitePages drops it, so one build calls the three in
 * that order. After each step the builder's byte count is copied into WrittenBytes. The test
 * methods build their own SiteContext on each call and never touch the held builder.
 */
#include "app/web/exhibition/builder/editorsitebuilder.h"

#include "app/web/exhibition/builder/sitenames.h"
#include "app/web/exhibition/builder/siteresources.h"
#include "app/web/exhibition/builder/testsite.h"

namespace zv::exhibition {

bool EditorSiteBuilder::MakeSiteImages(PdsBuildContext& context)
{
    // The old builder goes first, so a build refused by the check below leaves none, and the later
    // steps then return false.
    m_builder.reset();
    if (!context.records || !context.album || !context.album->AlbumRecord || !context.album->AlbumPics)
        return false;
    std::function<void(double)> progress;
    if (context.progress)
        progress = [report = context.progress](double value) { report(int(value)); };
    m_builder = std::make_unique<ExhibitionSiteBuilder>(
        SiteContext{*context.records, *context.album->AlbumRecord, *context.album->AlbumPics, context.OpenAlbFolder,
                    context.AlbumInfoFolder, context.ProgramFolder, progress});
    const bool ok = m_builder->MakeSiteImages();
    context.WrittenBytes = m_builder->siteBytes();
    return ok;
}

bool EditorSiteBuilder::CopySiteResources(PdsBuildContext& context)
{
    // Called before any MakeSiteImages, or after MakeSitePages has run, there is no builder and
    // the step fails without writing.
    if (!m_builder)
        return false;
    const bool ok = m_builder->CopySiteResources();
    context.WrittenBytes = m_builder->siteBytes();
    return ok;
}

bool EditorSiteBuilder::MakeSitePages(PdsBuildContext& context)
{
    if (!m_builder)
        return false;
    const bool ok = m_builder->MakeSitePages();
    context.WrittenBytes = m_builder->siteBytes();
    // The byte count is read before the reset; the next build must start again with
    // MakeSiteImages.
    m_builder.reset();
    return ok;
}

QString EditorSiteBuilder::ThumbnailPageFileName(const QString& prefix, int pageIndex) const
{
    return exhibition::ThumbnailPageFileName(prefix, pageIndex);
}

namespace {

bool hasAlbum(const PdsBuildContext& context)
{
    // This is the same check MakeSiteImages makes; testSiteContext dereferences all three
    // pointers, so every test method checks this before calling it.
    return context.records && context.album && context.album->AlbumRecord && context.album->AlbumPics;
}

// The test previews run without progress.
SiteContext testSiteContext(const PdsBuildContext& context)
{
    return SiteContext{
        *context.records,        *context.album->AlbumRecord, *context.album->AlbumPics,    context.OpenAlbFolder,
        context.AlbumInfoFolder, context.ProgramFolder,       std::function<void(double)>()};
}

} // namespace

QImage EditorSiteBuilder::MakeTestPicture(PdsBuildContext& context, int i)
{
    if (!hasAlbum(context))
        return {};
    const SiteContext site = testSiteContext(context);
    return ComposeTestImage(site, i);
}

QImage EditorSiteBuilder::LoadTestBackground(PdsBuildContext& context, int i)
{
    if (!hasAlbum(context))
        return {};
    const SiteContext site = testSiteContext(context);
    return LoadTestPicture(site, i);
}

bool EditorSiteBuilder::MakeTestDisplayPage(PdsBuildContext& context, const QString& testRoot, int i, MadeNotes& made)
{
    if (!hasAlbum(context))
        return false;
    const SiteContext site = testSiteContext(context);
    // Resources are copied only when the class images were saved; the pages' own result is not
    // checked, so success here means the first two parts succeeded.
    if (!SaveTestClassImages(site, testRoot, i, made) || !CopyTestSiteResources(site, testRoot, i, made))
        return false;
    MakeTestDisplayPages(site, testRoot, i, made);
    return true;
}

QString EditorSiteBuilder::DisplayPageFileName(const QString& prefix, int i, const QString& k) const
{
    return exhibition::DisplayPageFileName(prefix, i, k, {});
}

} // namespace zv::exhibition
