/*
 * Builds the run's album list from the source and the folders CollectSubFolders adds, keeping only
 * albums and picture folders, and for any mode but 1 records each one's destination and creation
 * date, then gives every album whose destination already holds album information a numbered backup
 * path in the work folder.
 */
#include "app/mainwindow/fileops/FolderOpRun.h"

#include "app/foundation/folderlisting.h"
#include "app/mainwindow/navigation/FolderFacts.h"
#include "platform/fs/pathjoin.h"

#include <QFileInfo>

namespace zv {

void FolderOpRun::collectAlbums(const FolderFacts& facts, const QString& moveWorkFolder)
{
    QStringList candidates{source};
    FolderFacts::CollectSubFolders(source, candidates);
    albums.clear();
    for (const QString& folder : std::as_const(candidates)) {
        int count = -1;
        int place = -1;
        QString infoFile;
        const int kind = facts.ClassifyFolder(folder, count, place, infoFile);
        if (kind != kAlbumFolder && kind != kPictureFolder)
            continue;
        FolderOpAlbum a;
        a.folder = folder;
        // Only an album whose place is 0 keeps its information in the folder itself; a picture
        // folder never does.
        a.infoInFolder = kind == kAlbumFolder && place == 0;
        if (mode != 1) {
            a.destination = destinationOf(folder);
            a.destinationExists = QFileInfo(a.destination).isDir();
            a.created = GetFolderDateCreated(folder);
        }
        albums.append(a);
    }
    if (mode == 1)
        return;
    // Second pass, for any mode but 1: only a destination that exists, is itself an album and
    // names an information file gets a backup path.
    for (qsizetype i = 0; i < albums.size(); ++i) {
        FolderOpAlbum& a = albums[i];
        if (!a.destinationExists)
            continue;
        int count = -1;
        int place = -1;
        QString infoFile;
        if (facts.ClassifyFolder(a.destination, count, place, infoFile) != kAlbumFolder || infoFile.isEmpty())
            continue;
        a.destinationInfoFile = infoFile;
        // The name is the album's index as four zero-padded digits followed by the information
        // file's name, for example index 3 and info.dat give 0003info.dat, so equal file names
        // from different albums never collide.
        a.backupFile = childPath(moveWorkFolder,
                                 QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')) + QFileInfo(infoFile).fileName());
    }
}

} // namespace zv
