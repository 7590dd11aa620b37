#pragma once
// Saving an album's information (PicInfo3.afi and TextPicInfo3.txt) and choosing the
// file to read it from. Both work on records and an explicit information folder (the
// album folder or its stock folder); what they need of the caller's state comes in
// InfoFileOptions and as parameters. UI thread; every file is opened and closed within
// one call.

#include "control/base/albuminfo.h"
#include "control/base/infofileoptions.h"
#include "control/base/orviexport.h"
#include "control/base/pictureinfo.h"

#include <QString>

#include <cstdint>

namespace orvi {

enum class SaveStatus {
    Saved,
    RefusedNonStockOpen, // unforced save while NonStockOpen: the user was told, nothing written
    AfiFailed,           // nothing replaced; ErrMsg "...(afi)"
    TxtFailed            // PicInfo3.afi written, the text file not; ErrMsg "...(txt)"
};

struct SaveResult
{
    SaveStatus status = SaveStatus::Saved;
    QString errMsg; // the control's ErrMsg for a failure, empty otherwise
    QString reason; // why this save failed, in the user's words (never another write's)

    // SaveAlbumInfo's boolean: true when written, and when refused for NonStockOpen.
    bool ok() const { return status == SaveStatus::Saved || status == SaveStatus::RefusedNonStockOpen; }
};

// SaveAlbumInfo: writes sFolder/PicInfo3.afi (creating sFolder when missing) and the
// hidden TextPicInfo3.txt, each to a temporary file renamed into place, then deletes the
// older files. A text that CP932 cannot hold or that is too long for its count fails the
// save before anything is written. Unless options.keepSpareValues, the records' ExAlbInfo0,
// ExAlbInfo1 and the OpPicInfo3 of the pictures in use hold empty texts afterwards (once
// PicInfo3.afi is written). With force false and options.nonStockOpen, a message box
// tells the user and nothing is written.
ORVI_EXPORT SaveResult SaveAlbumInfo(const QString& infoFolder, AlbumInfo& album, PictureTable& pictures, bool force,
                                     const InfoFileOptions& options = {});

// True when the folder holds an album information file of any version (sFolder's
// PicInfo3.afi, PicInfo2.afi, PicInfo.afi, or a text information file), readable or not.
ORVI_EXPORT bool HoldsAlbumInformation(const QString& folder);

// Result codes of OpenAlbumInfo: the version of the file that was read.
enum : int16_t {
    kInfoPicInfo3 = 1,
    kInfoTextPicInfo3 = 2,
    kInfoPicInfo2 = 3,
    kInfoTextPicInfo2 = 4,
    kInfoPicInfo1 = 5,
    kInfoTextPicInfo1 = 6,
    kInfoNone = -1,
    kInfoFailure = -2,
};

// OpenAlbumInfo: reads the newest readable information file of the folder (binary before
// text, each version before the older ones) and returns its code; oldAlbum is set to
// whether it was an older version (left as it was for -1 and -2). When no file can be
// read, PicN is 0 and IndexPicNo -1 (the rest keeps what failed readers left).
ORVI_EXPORT int16_t OpenAlbumInfo(const QString& infoFolder, AlbumInfo& album, PictureTable& pictures, bool& oldAlbum,
                                  const InfoFileOptions& options = {});

} // namespace orvi
