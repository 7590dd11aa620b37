#pragma once
// Appending pictures to the open album: files the host has already put into the album
// folder (AddNewPicFile), or pictures whose records the host already has (AddPicFileWithInfo).
// Neither copies or moves a file; thumbnails and corrected copies are written at once, the
// records stay in memory until the album is saved.

#include "control/base/controlstate.h"
#include "control/pictures/picopresult.h"

#include <QList>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace orvi {

// Appends SelPicN pictures named by FileName (only the part after the last "/" counts; the
// file is read from the album folder): dates (Exif shooting date, else the modification
// time), pixel size, file size, thumbnails. Refused (nothing changes) for SelPicN 0, no album,
// "ReadOnly", or more than 300 pictures in all. A name the information file cannot hold
// (outside CP932), or whose derived files could not be named (DerivedNamesFit), is left out
// with a notice. Any other failure leaves PicN, TotalSize,
// AlbDate and Edited as they were: ErrMsg "AddNewPicFile Error".
// A picture's records and thumbnails (a decode of the whole file for one without a reduced
// picture of its own: most of a second for a huge one) are made by runJobs, when given, which
// runs jobs(i) for i = 0..count-1 and answers their results in order: the host runs them
// beside a window that keeps painting. Each job touches only its own record and files.
// Without it they are made one by one on the calling thread. Movies stay on that thread.
using PictureJobs = std::function<QList<bool>(int count, const std::function<bool(int)>& jobs)>;
PicOpStatus AddNewPicFile(ControlState& state, int16_t SelPicN, const QStringList& FileName,
                          const PictureJobs& runJobs = {});

// Tells the user, in one box, which pictures were left out of the album because the
// information file cannot hold their names (outside CP932) and which because their names
// are too long for the files derived from them; nothing is shown for empty lists.
void NoticeUnstorableNames(const QStringList& names, const QStringList& tooLong = {});

// Appends the given records (OriginFileName and OpPicInfo0..3 are not taken: they keep what
// the position held), making a missing thumbnail for an uncorrected picture and a missing
// corrected copy for a corrected one. progress receives 0, then (i + 1) x 50 / SelPicN + 50.
// A corrected copy that cannot be made fails with ErrMsg "AddPicFileWithInfo Error"
// (PicN, TotalSize and Edited unchanged). Refused for no album, "ReadOnly" or more than 300.
PicOpStatus AddPicFileWithInfo(ControlState& state, int16_t SelPicN, const QList<PictureInfo>& records,
                               const std::function<void(int)>& progress = {});

} // namespace orvi
