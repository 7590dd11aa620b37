#pragma once
// TrashDeleteCommand: the Edit menu's delete into the program's internal trash
// (mnuEditDeleteInAlb, also run by the picture-delete timer after a drop on the tree's
// trash node). The focus picture and the selected pictures go with their thumbnails,
// corrected copies and records into the trash, from which the trash box restores them.
// A picture whose file cannot be moved stays in the album: only pictures whose file is in
// the trash (or was already missing) leave the album's records. UI thread.

#include "app/foundation/journal/operationjournal.h"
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
    // One delete's values, handed from step to step.
    struct Run
    {
        QString title;
        QList<int> list;                  // picture numbers: the focus, then the selected
        QList<orvi::PictureInfo> records; // their records, in the order of list
        QList<int> numbers;               // the trash numbers they take, in the order of list
        QString dataFolder;               // where the journal lies
        OperationJournal journal;
        QList<int> planned; // positions in list of the pictures that go
        QList<QList<JournalFile>> plans;
        QStringList failed; // "number : file name" of the pictures that stayed
        int firstNew = 0;   // the trash's count before the delete's entries
    };
    // The steps of the delete; a step that returns false has ended the command.
    bool chooseAndConfirm(Run& run);
    bool makeRoom(Run& run);
    bool listInTrash(Run& run);
    void planJournal(Run& run);
    void moveAndRemove(Run& run);
    // The entries of the pictures at the positions which of list follow the trash's old ones.
    void addEntries(const Run& run, const QList<int>& which);
    // The journal and the trash table keep only the pictures whose files arrived.
    void keepArrivedOnly(const Run& run, const QList<int>& arrived);
    void fail(const Run& run);
    void failWithReason(const Run& run, const QString& reason);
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
