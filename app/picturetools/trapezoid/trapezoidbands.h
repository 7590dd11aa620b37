#pragma once
// The full-size keystone copy of a picture too large to hold whole, made band by band: a
// 14000 x 14000 picture is 784 MB of pixels, and decoding and correcting it whole took 1.6 GB.
// For each band of output rows the source point of every pixel is found first (the same
// arithmetic as the whole picture's run, TrapeRun), then the source rows those points need are
// read from a JPEG of one scan (forward, dropping the rows no later band of a keystone needs;
// from the file's start again when a band needs rows already dropped), the band is sampled and
// handed to a JPEG writer. The copy equals the one made of the whole picture. The memory is the
// band and the source rows one band's points span: a few MB for a tilt up or down, more for a
// strong sideways tilt, whose rows slant across the picture.

#include "app/picturetools/trapezoid/trapezoidtransform.h"

#include "platform/threads/workprogress.h"

#include <QString>

namespace zv {

// Whether the keystone copy of the picture at source is made band by band: a JPEG of one scan
// too large to hold whole (the size from which corrected copies are made so too).
bool trapeBandRoadFor(const QString& source);

// Writes the keystone copy (the corrected rectangle, or with `full` the canvas 1.1 times the
// source) of the JPEG at source as a JPEG of the quality factor at path, through a temporary
// name. Called on the window's thread, the reading, computing and writing run beside it (from
// another thread on the jobs' threads; inside a job, one by one). False when nothing was
// written, then *failure says why in the user's words (empty for a refused setting and a run
// stopped as the program ends). progress (when given) rises to its end as bands are written.
bool MakeTrapeCopyInBands(const QString& source, const TrapeParams& params, bool full, const QString& path,
                          int qualityFactor, QString* failure, WorkProgress* progress = nullptr);

} // namespace zv
