#pragma once
// MakeThumbnail: the large (160 x 120 at most) and small (80 x 60 at most) thumbnail files of
// one picture of the open album, and the record's thumbnail box and pixel size. Pictures take
// the first way that applies: a corrected bitmap handed in; the reduced picture a JPEG file
// carries (right angles and no quality correction only); the whole picture (its corrected
// copy while PicModified). A preview serves at once, its picture's data unchecked: the file is
// named in state.PreviewsUsed, and CheckPreviewedPicture tells later whether the data is sound.
// Movies get the background bitmaps with their caption. The record's changes are in memory
// only. Touches no state but the record and PreviewsUsed (thread-safe), so jobs for different
// pictures may run on several threads.

#include "control/base/controlstate.h"
#include "control/pictures/thumbnailfit.h"
#include "platform/imaging/imagingcomponent.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace orvi {

// Large and small thumbnail of picture PicNo (0..299). corrected, when given, is the finished
// corrected bitmap, or a reduction of it when correctedSize (its own size) is given. True
// when both files were written (or their writing tried twice); false after a failure, with
// ThumbL, ThumbT, ThumbW, ThumbH all 0.
bool MakeThumbnail(ControlState& state, int PicNo, const QImage* corrected = nullptr, QSize correctedSize = {});

// The thumbnails of a picture file that has no slot yet, from its bytes read whole (so the file
// is read once for its probe and its thumbnails): rec is the record it will get (FileName set),
// and takes the thumbnail box and pixel size as MakeThumbnail would give them. Never for a
// movie. Touches nothing but rec and the thumbnail files; any thread.
bool MakeNewPictureThumbnail(const ControlState& state, PictureInfo& rec, QByteArrayView bytes);

// The two thumbnails of a picture, made and not yet written, with the record's box and pixel
// size they give.
struct MadeThumbnails
{
    QImage large;
    QImage small;
    ThumbBox box;
    QSize pixelSize;
};

// What the data of a picture whose thumbnails came from its preview holds.
struct PreviewedPictureCheck
{
    bool decoded = false; // the picture decoded (a failure keeps the preview's thumbnails)
    // The picture's note as its thumbnail's decode gives it (ImageLoad::incomplete, the same on
    // every road): empty for sound data.
    QString note;
    // The data is sound, yet the preview shows another picture (a file that carries another
    // file's preview): the thumbnails made from it show what the user does not have.
    bool previewDiffers = false;
    // For a picture with a note or another picture's preview: its thumbnails from what decodes,
    // as MakeThumbnail makes them where no preview serves (empty when they could not be made).
    std::optional<MadeThumbnails> remade;
};

// Decodes the picture of rec (FileName in state.OpenAlbFolder) as its thumbnail is decoded,
// compares sound data with the preview, and for damaged data or a preview that shows another
// picture makes its thumbnails again. Writes nothing, touches nothing; any thread (the
// state a copy the caller does not change meanwhile).
PreviewedPictureCheck CheckPreviewedPicture(const ControlState& state, const PictureInfo& rec);

// Writes the remade thumbnails of rec, as every thumbnail is written, and gives rec their box
// and pixel size. False when rec names no thumbnail files.
bool SaveRemadeThumbnails(const ControlState& state, PictureInfo& rec, const MadeThumbnails& made);

// The same from the file's first bytes alone (head: its first
// zv::ImagingComponent::kPreviewHeadBytes), where its preview serves: the rest of the file is
// not read, and its data (that it is complete too) is left to CheckPreviewedPicture. False,
// nothing written, where the preview does not serve: the caller reads the file whole.
bool MakeNewPictureThumbnailFromHead(const ControlState& state, PictureInfo& rec, QByteArrayView head);

// The movie branch: the background bitmaps with the movie's name, length and size.
bool MakeMovieThumbnail(ControlState& state, int PicNo);

// The format thumbnails and corrected copies are saved in: the host's SetLeedSavePicType
// code, or JPEG when it names no format we write.
zv::SaveFormat DerivedSaveFormat(const HostSetup& state);

// True when picture PicNo is an avi movie while movies are enabled.
bool IsMoviePicture(const HostSetup& state, const PictureInfo& rec);

} // namespace orvi
