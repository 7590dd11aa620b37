#pragma once
// ExhibitionSiteBuilder: the one entry the exhibition editor runs for its build command,
// after its parameter checks and the saving of its settings. It makes the site's images,
// copies its resources and writes its pages under the root folder (which must exist), in
// that order, each only when the one before succeeded. After success it stores the byte
// total in TotalSiteBytes. A failure that stops the build shows one box (prompt service)
// naming the step and the file; files the build went on without are listed in one box at
// its end. A root that is or holds the album's own folder (or one of the site folders in
// it), or that holds anything the record of the builds does not name, is refused before
// anything is written; a root without such a record is emptied into the desktop trash only
// when the user agrees. What a build wrote is recorded in the root. Widget-free; runs on the
// UI thread without letting window events run.

#include "app/foundation/madefiles/asidedeletion.h"
#include "app/foundation/madefiles/maderecord.h"
#include "app/web/exhibition/builder/sitecontext.h"

namespace zv::exhibition {

class ExhibitionSiteBuilder
{
public:
    explicit ExhibitionSiteBuilder(SiteContext context) : m_ctx(std::move(context)) {}

    // The whole build; true when every step succeeded (TotalSiteBytes then holds the new
    // total; after a failure it keeps the earlier one).
    bool buildSite();

    // The steps one by one, in this order (the first starts a new build); each shows its
    // own failure, and the last lists the files the build went on without.
    bool MakeSiteImages();
    bool CopySiteResources();
    bool MakeSitePages();

    // The first thumbnail page, the page the editor opens after a build.
    QString firstThumbnailPage() const;

    const SiteRun& run() const { return m_run; }
    int32_t siteBytes() const { return m_run.bytes.value(); }

private:
    bool rootHoldsNoAlbum();
    bool claimRoot();
    bool finish(bool ok, bool lastStep);
    void reportFailure() const;
    void reportNotWritten() const;

    SiteContext m_ctx;
    SiteRun m_run;
    AsideDeletion m_oldSite;
    bool m_claimed = false; // the root was emptied for this build: what it holds is recorded
};

} // namespace zv::exhibition
