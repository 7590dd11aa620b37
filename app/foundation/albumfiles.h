#pragma once
// The album information files of albums that are not open: the main program's writer and
// two folder tests. The writer is the control's own (same files, same bytes) called with
// the main program's variants: it never refuses, keeps the spare values, makes sFolder
// hidden, fills a missing album date, and reports failure only by its result. UI thread;
// each file is opened and closed within one call.

#include "control/base/albuminfo.h"
#include "control/base/pictureinfo.h"

#include <QString>

namespace zv {

// Writes <infoFolder>/sFolder/PicInfo3.afi and the hidden <infoFolder>/TextPicInfo3.txt
// (each through a temporary file), then deletes the older information files. An album
// date of 0 with pictures becomes the index picture's TakeDate first, in `album` too; an
// index outside the table then fails before anything is written. True when both were
// written.
bool SaveAlbumInfo(const QString& infoFolder, orvi::AlbumInfo& album, orvi::PictureTable& pictures);

// True when the path is an existing folder that this user could rename where it is: not a
// mount point, in a folder we may write (and, in a sticky folder, ours or the folder's).
// Nothing is renamed to find out.
bool CanRenameFolder(const QString& folder);

// True when the folder's sFolder holds PicInfo3.afi, PicInfo2.afi or PicInfo.afi as a
// plain (not hidden) file; text information files do not count.
bool IsAlbumFolder(const QString& folder);

// True when an information file of any version, binary or text, hidden or not, is in the
// folder, whether or not it can be read. A writer that found nothing readable asks this
// before it makes new information: a damaged file is never written over.
bool HoldsAlbumInformation(const QString& infoFolder);

} // namespace zv
