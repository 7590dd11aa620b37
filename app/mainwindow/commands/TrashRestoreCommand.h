#pragma once
// TrashRestoreCommand: what the trash box does after the picture table asked to restore
// entries. It checks every destination first (missing, taken, not writable, locked, a
// clash with another entry), asking for another folder where the user wants one, lists
// the entries it gives up, then restores album by album: the album's information is read
// (a damaged one refuses), the records are appended and saved, then the files move back
// under the operation journal; a picture whose file does not move loses its record
// again. Only entries fully restored leave the trash. An album that was open and got
// entries is closed first and opened again at the end. UI thread.

#include "app/foundation/pathhelpers.h"
#include "app/mainwindow/commands/pictureedithost.h"

#include <QList>
#include <QString>

#include <functional>

namespace zv {

class InternalTrash;
struct TrashFolders;
class OperationDriveCheck;

class TrashRestoreCommand
{
public:
    struct Setup
    {
        // The folder dialog "戻し先フォルダ選択" (new folders allowed), starting at the
        // folder; empty when cancelled.
        std::function<QString(const QString& start)> chooseFolder;
        // Opens the album again (OpenAlbum with OpenAlbFolder emptied first), drops a
        // pending cut and renews the records and the thumbnails.
        std::function<void(const QString& folder)> reopenAlbum;
        std::function<void()> refreshFolderTree;
        // Bytes free on the folder's drive; GetAvailableSpace when not set.
        std::function<qint64(const QString& folder)> freeSpace;
        PictureTypes types;
    };

    TrashRestoreCommand(PictureEditContext& context, InternalTrash& trash, const TrashFolders& folders, Setup setup);

    // Restores the entries (positions in the trash table, ascending) the table returned.
    void restore(const QList<int>& restoreNos);

private:
    struct Group;
    bool checkDestination(int position, const QList<int>& restoreNos);
    bool chooseAnother(int entry, QString& origin);
    bool lockedAt(const QString& folder);
    bool entryClashes(int entry, const QString& folder, const QString& fileName) const;
    bool checkBeforeRestore(int position, const Group& pending);
    struct RestoreBatch;
    void restoreInGroups(const QList<int>& restoreNos);
    void flush(Group& group);
    bool readTargetAlbum(const Group& group, const QList<int>& positions, RestoreBatch& b);
    void planRestore(const Group& group, const QList<int>& positions, RestoreBatch& b);
    bool writeRestoreRecords(const Group& group, RestoreBatch& b);
    QList<int> moveRestoredFiles(const Group& group, const RestoreBatch& b, OperationDriveCheck& drives);
    // After a stop for a drive that went: the journal waits for it, and the album is not opened again.
    void waitForDrive(const Group& group, OperationDriveCheck& drives);
    QString infoFolderOf(const QString& folder);

    PictureEditContext& m_ctx;
    InternalTrash& m_trash;
    const TrashFolders& m_folders;
    Setup m_setup;

    // One run's state.
    QList<int> m_nos;
    QList<bool> m_flagged;
    QString m_startFolder;
    QString m_lockReadFolder;
    bool m_lockReadLocked = false;
    QString m_declinedFolder;
    QString m_lastNoRoomFolder;
    QString m_reopenFolder;
    QStringList m_failedMoves;
};

} // namespace zv
