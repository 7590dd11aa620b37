#pragma once
// The questions of the folder delete, move and copy, and the texts of the open album's
// hand-over, without widgets: what is asked is worked out from the facts the transfer
// gathered, the transfer shows it (OK and Cancel, information icon, Cancel the default).
// ListFolderExtras lists what a delete would take beyond the album's own files.
// Modes: 1 delete, 2 move, 3 copy.

#include "app/mainwindow/fileops/folderopchecks.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvi {
class IORVI;
}

namespace zv {

class FolderOpQuestions
{
public:
    struct Question
    {
        QString title;
        QString text; // empty: nothing to ask
    };

    // The edit-lock question over the locked album folders (in album-list order): up to
    // ten numbered, then one dot each; one locked folder is named alone. documentsName:
    // the documents folder's own name, after which long paths are broken.
    static Question editLock(int mode, const QStringList& lockedFolders, const QString& documentsName);

    // An album opened in the mode that keeps no information cannot be deleted or moved.
    static FolderOpRefusal nonStockDelete();
    static FolderOpRefusal nonStockMove();

    // The delete question over the listing of ListFolderExtras (empty listing: none).
    static Question deleteExtras(const QString& listing);

    // The warning before album information is lost at a destination that cannot tell
    // albums apart later; unidentified: the destination album folders concerned.
    static Question informationLoss(int mode, const QStringList& unidentified);
    // The destination folders (in order) whose album information the stock could not
    // find again: on a medium that is not a fixed disk, has neither serial number nor
    // label, and where the path is too short to tell albums apart.
    static QStringList unidentifiableFolders(const QStringList& destinationFolders);

    // The control's close prompt when the open album is handed over.
    struct ClosePrompt
    {
        QString title;
        QString message;
    };
    static ClosePrompt moveOpenAlbum();
    static ClosePrompt moveOverOpenAlbum();
    static ClosePrompt copyOverOpenAlbum();

    // The question after a copy of a folder holding the open album.
    static Question openCopiedAlbum(const QString& copiedFolder, const QString& documentsName);

    // The names of the album's pictures, for ListFolderExtras: the open album's from the
    // control when folder is it, else those of the album information read from
    // infoFolder (the folder itself or its stock folder); nullopt when there is none.
    static std::optional<QStringList> albumPictureNames(orvi::IORVI& control, const QString& openAlbFolder,
                                                        const QString& folder, const QString& infoFolder);

    // The other files and sub-folders of a folder, one line each (each line begins with
    // a line break): files that are no picture of the album (every file when there is no
    // album information), at most five, then its sub-folders and theirs, at most five
    // folder lines together. The album's own information files, "Thumbs.db" and the
    // hidden-names list ".hidden" are not counted. Empty when there is nothing else.
    static QString ListFolderExtras(const QString& folder, const std::optional<QStringList>& pictureNames);
};

} // namespace zv
