#pragma once
// The resource step of a site build: the style sheets, the script, the button pictures,
// the two logos and the background pictures copied into the site's "css", "java" and
// "image" folders (each made when missing), with the background copies' names stored
// in the pages' and pictures' BgSiteFile. Also the same for the editor's test site, and
// the file that stands for an album picture.

#include "app/web/exhibition/builder/sitecontext.h"

namespace zv::exhibition {

// The file that stands for album picture i (0-based): its corrected copy when it has one
// (in either naming), else the album's file; empty when that file is missing.
QString AlbumPicturePath(const SiteContext& ctx, int i);

// False when the build must stop (the failure is in run).
bool CopySiteResources(const SiteContext& ctx, SiteRun& run);

// The test site's css, java and image folders under testRoot, each file copied only when
// not there yet; picture i's background too. Failures leave a file missing, nothing else.
// What it wrote is noted in `made`.
bool CopyTestSiteResources(const SiteContext& ctx, const QString& testRoot, int i, MadeNotes& made);

} // namespace zv::exhibition
