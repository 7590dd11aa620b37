#include "app/web/exhibition/builder/editorsitebuilder.h"

#include "app/web/exhibition/builder/sitenames.h"

namespace zv::exhibition {

bool EditorSiteBuilder::MakeSiteImages(PdsBuildContext& context)
{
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
    m_builder.reset();
    return ok;
}

QString EditorSiteBuilder::ThumbnailPageFileName(const QString& prefix, int pageIndex) const
{
    return exhibition::ThumbnailPageFileName(prefix, pageIndex);
}

} // namespace zv::exhibition
