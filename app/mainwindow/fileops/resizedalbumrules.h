#pragma once
// The texts of the resized-album command (Album menu) and its rule for the target's
// information version. Pure functions.

#include <QString>

namespace zv {

QString resizedAlbumExplanation();
QString resizedAlbumNothingSelected();
QString resizedAlbumFolderCaption();
QString resizedAlbumSameFolder();
QString resizedAlbumNotWritable();
QString resizedAlbumLocked();
QString resizedAlbumAddQuestion();
QString resizedAlbumOverLimit(int existing, int added);
QString resizedAlbumHiddenFolder();
QString resizedAlbumOldVersion();
QString resizedAlbumNotEmpty();
QString resizedAlbumNoRoom();
QString resizedAlbumCreatedQuestion();
QString resizedAlbumFailure();

// How the target's information, as OpenAlbumInfo read it, is used.
enum class ResizeTargetKind {
    Append,     // 1, 2: the current version; the pictures are added
    OldVersion, // 3 to 6: refused until the album was opened once
    NewAlbum    // -1, -2: none (or unreadable); the folder must be empty
};
ResizeTargetKind resizeTargetKind(int infoVersion);

} // namespace zv
