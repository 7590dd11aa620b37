#pragma once
// The editor's test previews built with the site build's own code: picture i's framed
// class F image composed as the image step composes it, and the private test site (its
// three display images, the test resources and its three display pages) written into a
// folder the editor removes when it closes. No thumbnail, enlarged image or thumbnail page
// is made, no folder is emptied and no byte is counted. UI thread.

#include "app/web/exhibition/builder/sitecontext.h"

#include <QImage>

namespace zv::exhibition {

// Album picture i as the build reads it; a missing corrected copy is reported with
// "画像ファイルがありません。" and gives a null image.
QImage LoadTestPicture(const SiteContext& ctx, int i);

// Picture i's framed class F image, its class F sizes stored in its settings as a build
// stores them; null when it cannot be made. A missing corrected copy of the source or the
// frame picture is reported with "画像ファイルがありません。"; any other failure is silent.
QImage ComposeTestImage(const SiteContext& ctx, int i);

// Picture i's display images of the three classes written into testRoot's "imageF",
// "imageE" and "imageL" (made when missing), its class E and L sizes stored. False when
// nothing could be composed. What it wrote is noted in `made`.
bool SaveTestClassImages(const SiteContext& ctx, const QString& testRoot, int i, MadeNotes& made);

// Picture i's display pages of the three classes expanded from the program folder's
// "pds_T.txt" into testRoot. Without the template, or at the first failure, the pages not
// yet written stay missing. What it wrote is noted in `made`.
void MakeTestDisplayPages(const SiteContext& ctx, const QString& testRoot, int i, MadeNotes& made);

} // namespace zv::exhibition
