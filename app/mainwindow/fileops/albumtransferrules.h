#pragma once
// The rules and texts of moving and copying the open album as a whole (File menu): the
// target folder, the order of the refusals, the boxes, and whether the old folder may
// go after a move. Pure functions; paths are POSIX paths.

#include <QString>
#include <QStringList>

namespace zv {

enum class AlbumTransfer { Move, Copy };

// "アルバム全体を移動" or "アルバム全体をコピー": the explanation's caption and the title of
// the command's boxes.
QString albumTransferTitle(AlbumTransfer kind);
// "アルバム移動" or "アルバムコピー": the title of the two refusals about the target itself.
QString albumTransferShortTitle(AlbumTransfer kind);
// The lines about the folder tree are left out for an album at a drive's root or the
// documents folder (drvDirect).
QString albumTransferExplanation(AlbumTransfer kind, bool drvDirect);
QString albumTransferFolderCaption(AlbumTransfer kind);
QString albumCopiedQuestion();
QString albumTransferFailure(AlbumTransfer kind);
QString albumTransferProgressText(AlbumTransfer kind);
// The first line of the refusal of a target where the album would open without its
// information; the album opening's notice follows it.
QString albumTransferProtectedTarget(AlbumTransfer kind);

// The chosen folder without one trailing "/" (the root "/" stays as it is).
QString withoutTrailingSlash(const QString& folder);
// The new album folder: the chosen folder and the album folder's own name.
QString albumTransferTarget(const QString& chosenFolder, const QString& albumFolder);

// What the checks found, in the order they are made.
struct AlbumTransferFacts
{
    bool limitedRightsUser = false;
    bool insideDocuments = true;
    bool chosenIsAlbum = false;  // the album folder itself was chosen
    bool targetIsAlbum = false;  // the album's own parent was chosen
    bool targetOccupied = false; // move: the target holds pictures; copy: any file
    bool writable = true;        // the chosen folder can be written
    bool spaceShort = false;     // less free space than the album needs
};
struct AlbumTransferRefusal
{
    QString text; // empty: accepted
    bool shortTitle = false;
};
AlbumTransferRefusal albumTransferRefusal(AlbumTransfer kind, const AlbumTransferFacts& facts);

// After a move: the old folder may be removed when no sub-folder is left in it and its
// files (hidden ones included) are at most "Thumbs.db" and the folder's own ".hidden"
// list; never for an album at a drive's root or the documents folder.
bool oldAlbumFolderRemovable(bool drvDirect, bool subFolderLeft, const QStringList& filesLeft);

} // namespace zv
