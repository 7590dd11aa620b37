#pragma once
// The image step of a site build: the seven image folders made when missing (the builder
// emptied the root of the old site first), then for every picture of the site its framed
// class F image composed and the display images of the three classes, the thumbnail and
// the three enlarged images written as JPEG (quality factor 15), their sizes stored in the
// picture's settings and their lengths counted.

#include "app/web/exhibition/builder/framecomposer.h"
#include "app/web/exhibition/builder/sitecontext.h"

#include <QImage>

namespace zv::exhibition {

// The picture that stands for album picture i, decoded: its corrected copy when it has one
// (the older name tried too), else its own file. On failure the image is null and *file
// names what could not be found or read; *missingCopy tells a missing corrected copy.
QImage LoadSitePicture(const SiteContext& ctx, int i, QString* file, bool* missingCopy);

// True when every picture the build will read (each picture of the site and its frame
// picture) is there and can be read, checked before the old site is touched so that a
// rebuild stopped by a missing picture leaves the earlier site whole. Else the run's
// failure names the picture, as the image step would.
bool CheckSitePictures(const SiteContext& ctx, SiteRun& run);

// Thumbnail base size: 990 over the largest ThumbsPerRow of the pages; 0 when no page has one.
int ThumbnailBaseSize(const PdsRecords& records);

// The composer inputs of picture i.
FrameInputs frameInputsOf(const SiteContext& ctx, int i, const QImage& source, const QImage& framePicture);
FrameKind frameKindOf(const PdsPictureSetting& pic);

// Writes the seven files of picture i from its composed class F image; false with the
// failure in run when a file cannot be written or a size does not fit.
// sourceFullSize is the picture's own size when source was decoded reduced.
bool WriteSiteImages(const SiteContext& ctx, SiteRun& run, int i, FrameKind kind, const QImage& canvas,
                     const QImage& source, int thumbBase, QSize sourceFullSize = {});

// The whole step, the pictures on all cores. False when the build must stop (the failure
// is in run).
bool MakeSiteImages(const SiteContext& ctx, SiteRun& run);

} // namespace zv::exhibition
