#pragma once
// AlbumInfoMerge: merges the pictures of a saved information file into a destination
// album's information after the main program merged two album folders
// (CompenMoveAlbumInfo). Saved pictures whose file the destination does not list yet go
// to the front, in the saved order; the index picture stays the same picture.
// UI thread only; the 300-picture limit is reported in a message box of its own.

#include "control/base/albuminfo.h"
#include "control/base/controlstate.h"
#include "control/base/pictureinfo.h"

#include <QString>

namespace orvi {

class AlbumInfoMerge
{
public:
    enum class Outcome { NothingNew, Merged, TooManyPictures, Failed };

    // The merge on records: `dst` and `dstPictures` take the new pictures; unchanged
    // unless the outcome is Merged.
    static Outcome mergeRecords(AlbumInfo& dst, PictureTable& dstPictures, const AlbumInfo& saved,
                                const PictureTable& savedPictures);

    // CompenMoveAlbumInfo: `whereStock` false reads and writes the destination album folder,
    // true its stock folder. The saved file (four characters and an information file name)
    // is read through a fresh private sub-folder of MoveWorkFolderPath, removed afterwards;
    // the saved file and everything else in the work folder stay as they are. Destination
    // information that is present but cannot be read is left as it is. True when the merge
    // is done or has nothing to do (the 300-picture limit told in its box); false when the
    // saved information could not be read or the merged information not written, with
    // the reason in state.ErrMsg (the saved file is then still needed).
    static bool CompenMoveAlbumInfo(ControlState& state, bool whereStock, const QString& dstAlbum,
                                    const QString& savedFile);
};

} // namespace orvi
