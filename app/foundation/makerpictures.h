#pragma once
// The copies of chosen pictures that the picture makers (print, page and HTML makers) keep
// in a work folder: the work name of a picture, the copy of the picture (or its corrected
// copy) and of its thumbnail, the question for a name when numbering runs out, and the
// removal of an entry's files or of every work file. The album the pictures came from is
// never written. UI thread (questions go through the prompt service).

#include "control/base/pictureinfo.h"

#include <QString>
#include <QStringList>

namespace zv {

// Where a chosen picture comes from.
struct MakerPictureSource
{
    QString OpenAlbFolder;   // the album's folder
    QString AlbumInfoFolder; // the folder holding its sFolder and rFolder
    bool AlbOldInfo = false; // the album's information is of the older format
    bool Temporary = false;  // the album was opened "Temporary"
};

// The work name of a picture: the name without the dot before its extension, a dot, the
// extension (IMG_0001.JPG gives IMG_0001JPG.JPG); "jpg" as extension for a corrected copy.
QString MakerWorkName(const QString& fileName, bool corrected);

// The file a picture is copied from: the picture itself, or its corrected copy (the older
// name first for older information, the other name when that one is missing); empty when
// a corrected picture has no corrected copy.
QString MakerPictureSourcePath(const orvi::PictureInfo& pic, const MakerPictureSource& source);

// Copies the picture file and its thumbnail (j.jpg, else .bmp, older albums' .bmp) into the
// work folder under workName. A picture without any thumbnail file fails when
// thumbnailRequired; a corrected picture without its copy fails when pictureRequired.
// On failure the picture copy made here is removed again and why (when given) says in the
// user's words what was missing or what the system refused. Without durable the copies are
// not flushed to the disk: the caller copies many and flushes them at once
// (syncFileSystemOf). Thread-safe: asks nothing.
bool CopyMakerPictureFiles(const orvi::PictureInfo& pic, const MakerPictureSource& source, const QString& workFolder,
                           const QString& workName, bool pictureRequired, bool thumbnailRequired,
                           QString* why = nullptr, bool durable = true);

// The thumbnail part of CopyMakerPictureFiles alone, for a maker that copies the picture later.
bool CopyMakerThumbnail(const orvi::PictureInfo& pic, const MakerPictureSource& source, const QString& workFolder,
                        const QString& workName, bool thumbnailRequired, QString* why = nullptr, bool durable = true);

// The names in a folder (hidden ones too).
QStringList MakerFolderFiles(const QString& folder);
bool ContainsIgnoringCase(const QStringList& names, const QString& name);

// The typed name when automatic numbering ran out (the question titled title, asked again
// after a refused name); empty when the user skips. The answer keeps the picture's
// extension, is one portable file name and none of taken.
QString AskMakerWorkName(const QString& fileName, const QStringList& taken, const QString& dataFolder,
                         const QString& title);

// The pictures an adding left out, each "name: why", while it went on with the rest. One message titled title, naming
// them (the first 20, then how many more); nothing when none was left out.
void ShowMakerPicturesSkipped(const QStringList& skipped, const QString& title);
// The reason given for a picture whose name cannot be used for its copies.
QString MakerUnusableNameReason();

// The entry's picture and thumbnails in the work folder (none for a name that is not a plain
// file name).
QStringList EntryFilePaths(const QString& workFolder, const QString& workName);
// The entry's picture and thumbnails in the work folder, each removed when present.
void DeleteEntryFiles(const QString& workFolder, const QString& workName);
// Every file of the work folder's information folder, then of the work folder itself.
void DeleteAllWorkFiles(const QString& workFolder);

} // namespace zv
