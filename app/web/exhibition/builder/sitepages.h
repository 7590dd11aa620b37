#pragma once
// The page step of a site build: the root folder cleared of the files an earlier build
// left (the site's own pages are deleted, any other file goes to the desktop's trash), then
// the display pages, the three class style sheets, the enlarged pages and the thumbnail
// pages expanded from the program folder's templates and written in CP932.

#include "app/web/exhibition/builder/sitecontext.h"

namespace zv::exhibition {

// True for a page name a build with this prefix writes into the root: prefix n F|E|L
// [E] ".html" or the thumbnail stem "th" n ".html".
bool isSitePageName(const QString& prefix, const QString& name);

// False when the build must stop (the failure is in run). A page that cannot be written
// is passed over and listed in run.notWritten.
bool MakeSitePages(const SiteContext& ctx, SiteRun& run);

} // namespace zv::exhibition
