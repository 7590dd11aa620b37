#pragma once
// TrashDeleteCommand: the Edit menu's delete into the program's internal trash
// (mnuEditDeleteInAlb, also run by the picture-delete timer after a drop on the tree's
// trash node). The focus picture and the selected pictures go with their thumbnails,
// corrected copies and records into the trash, from which the trash box restores them.
// A picture whose file cannot be moved stays in the album: only pictures whose file is in
// the trash (or was already missing) leave the album's records. UI thread.

#include "app/foundation/operationjournal.h"
#include "app/mainwindow/commands/pictureedithost.h"

#include <QStringList>

#include <functional>

namespace zv {

class InternalTrash;
struct TrashFolders;

class TrashDeleteCommand
{
public:
    TrashDeleteCommand(PictureEditContext& context, InternalTrash& trash, const TrashFolders& folders)
        : m_ctx(context), m_trash(trash), m_folders(folders)
    {
    }

    void mnuEditDeleteInAlb_Click();
    // Drops a pending cut (m_CutPicNo, ここに移動) once pictures left the album.
    void setCancelCut(std::function<void()> cancelCut) { m_cancelCut = std::move(cancelCut); }

private:
    struct Moved
    {
        QString from, to;
    };
    bool prepareTrashFolders();
    void purgeEntry(int position);
    // The existing files of one picture with their places in the trash: the picture first
    // (picture = journalIndex), then its thumbnails and corrected copy (derived).
    QList<JournalFile> planPicture(const QString& fileName, const QString& trashName, int journalIndex) const;
    // Moves one picture's planned files; false when the picture file stayed.
    bool movePicture(const QList<JournalFile>& files, QList<Moved>& moved);
    void end();

    PictureEditContext& m_ctx;
    InternalTrash& m_trash;
    const TrashFolders& m_folders;
    std::function<void()> m_cancelCut;
};

} // namespace zv
