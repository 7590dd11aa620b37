#pragma once
// The page step of a site build (the builder emptied the root of the old site first): the
// display pages, the three class style sheets, the enlarged pages and the thumbnail
// pages expanded from the program folder's templates and written in CP932.

#include "app/web/exhibition/builder/sitecontext.h"

namespace zv::exhibition {

// False when the build must stop (the failure is in run). A page that cannot be written
// is passed over and listed in run.notWritten.
bool MakeSitePages(const SiteContext& ctx, SiteRun& run);

} // namespace zv::exhibition
