#pragma once
// The site builder as the exhibition editor's build command drives it: the three steps
// through the editor's builder interface, one ExhibitionSiteBuilder per build (started by
// MakeSiteImages), the byte count handed back in WrittenBytes after every step. The
// program gives the editor one of these. UI thread.

#include "app/web/exhibition/builder/exhibitionsitebuilder.h"
#include "app/web/exhibition/editor/pdssitebuilder.h"

#include <memory>

namespace zv::exhibition {

class EditorSiteBuilder : public PdsSiteBuilder
{
public:
    bool MakeSiteImages(PdsBuildContext& context) override;
    bool CopySiteResources(PdsBuildContext& context) override;
    bool MakeSitePages(PdsBuildContext& context) override;
    QString ThumbnailPageFileName(const QString& prefix, int pageIndex) const override;
    QImage MakeTestPicture(PdsBuildContext& context, int i) override;
    QImage LoadTestBackground(PdsBuildContext& context, int i) override;
    bool MakeTestDisplayPage(PdsBuildContext& context, const QString& testRoot, int i, MadeNotes& made) override;
    QString DisplayPageFileName(const QString& prefix, int i, const QString& k) const override;

private:
    std::unique_ptr<ExhibitionSiteBuilder> m_builder;
};

} // namespace zv::exhibition
