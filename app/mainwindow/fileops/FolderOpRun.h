#pragma once
// FolderOpRun: what one folder delete, move or copy knows about its tree: the source and
// where it goes, every folder below it with its destination path, and the albums and
// picture folders among them with what their information needs after the transfer.
// Built once before the transfer (inventory) and read by the follow-up. Plain data.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace zv {

class FolderFacts;

struct FolderOpAlbum
{
    QString folder;
    bool infoInFolder = false; // an album whose information lies in the folder itself
    QString destination;       // move and copy
    bool destinationExists = false;
    QString destinationInfoFile; // the information of an album standing at the destination
    QString backupFile;          // where that information was saved before the transfer
    double created = -1;         // the source folder's creation date, -1 when unreadable
    int16_t stockRow = -1;       // delete: the album's stock row once its information came home
};

struct FolderOpRun
{
    int mode = 0;
    QString source;      // without a trailing "/"
    QString destination; // as passed in (may end with "/")
    QString newFolder;   // the path the source takes at the destination
    bool overwrite = false;

    QStringList folders;              // the source and every folder below it, hidden ones too
    QStringList destinationFolders;   // the same places at the destination
    QStringList existedAtDestination; // destination folders that were there before the transfer
    QList<FolderOpAlbum> albums;
    int openAlbum = -1;                  // index of the open album that the transfer closed, -1 none
    bool openAlbumAtDestination = false; // it stood at the album's destination (overwritten)
    bool sourceNodeExisted = false;
    QString journalFolder; // a merge's journal lies there until the information followed
    QString backupFolder;  // the run's own folder of the joined albums' saved information

    // The path a folder of the source tree takes at the destination.
    QString destinationOf(const QString& folder) const { return newFolder + folder.mid(source.size()); }

    // The source and its sub-folders (not hidden, no information folders) that are
    // albums or picture folders, with their destinations (move, copy).
    void collectAlbums(const FolderFacts& facts, const QString& moveWorkFolder);
};

} // namespace zv
