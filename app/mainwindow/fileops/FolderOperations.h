#pragma once
// FolderOperations: the main window's one procedure that deletes a folder into the
// desktop's trash, moves it or copies it with everything below it (MoveCopyDeleteFolder):
// albums whose information lies in the folder or in a stock folder, picture folders,
// other files and sub-folders. It refuses what must not be done (FolderOpChecks), asks
// what the user must decide (FolderOpQuestions), hands the open album over, transfers the
// tree in one step (FolderTransferShell), repairs a transfer left half done
// (FolderMoveRepair), and then brings the stock, the tree, the bookshelves and lists and
// the open album up to date (FolderOpFollowUp). Every outcome is shown in a box.
// Moves and copies check the destination before anything moves.
//
// Callers: the folder tree's delete, the paste of a cut or copied folder, a folder
// dropped on a tree node (FolderTreeCommands). UI thread only; not re-entrant.

#include "app/mainwindow/fileops/FolderOpRun.h"
#include "app/mainwindow/fileops/folderopchecks.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace orvi {
class IORVI;
}

namespace zv {

class FolderFacts;
class FolderOpHost;
class FolderTransferShell;
class ProtectedFolders;
struct OpenAlbumState;
struct PendingPasteState;

class FolderOperations : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDelete = FolderOpChecks::kDelete;
    static constexpr int kMove = FolderOpChecks::kMove;
    static constexpr int kCopy = FolderOpChecks::kCopy;

    // All references are kept (owned by the main window). shell may be null: the real
    // one is used (tests stand in one that fails half-way).
    struct Context
    {
        orvi::IORVI& control;
        OpenAlbumState& album;
        PendingPasteState& pending;
        const FolderFacts& facts;
        const ProtectedFolders& protectedFolders;
        FolderOpHost& host;
        QString myDocumentsPath;
        QString moveWorkFolder;  // backups of destination information
        QString stockRootFolder; // work folder of the silent copies
        QStringList excludeFileNames;
        bool limitedRightsUser = false;
        FolderTransferShell* shell = nullptr;
        QString dataFolder; // where the journal of a merge lies
    };

    explicit FolderOperations(const Context& context, QObject* parent = nullptr);
    ~FolderOperations() override;

    // mode 1 delete (destination ignored), 2 move, 3 copy into the destination folder.
    void MoveCopyDeleteFolder(int mode, const QString& source, const QString& destination);

    // The documents folder's own name, after which long paths are broken in the boxes.
    QString documentsName() const;

private:
    bool refuse(const MaybeRefusal& refusal);
    bool ask(const QString& title, const QString& text);
    bool inventory(FolderOpRun& run);
    bool askBeforeDelete(FolderOpRun& run);
    bool askBeforeMoveOrCopy(FolderOpRun& run);
    // Copies the information of every album the transfer joins into a fresh folder of the
    // run's own in the work folder (the merge of information reads it back afterwards);
    // false, with the user told why, when a copy cannot be made: then nothing moves.
    bool makeBackups(FolderOpRun& run);
    bool executeDelete(FolderOpRun& run);
    bool executeMoveOrCopy(FolderOpRun& run);
    bool journalMerge(FolderOpRun& run);
    bool journalCopy(const FolderOpRun& run);
    bool settledBefore(const FolderOpRun& run);
    bool spaceChecks(const FolderOpRun& run);
    bool handOverOpenAlbum(FolderOpRun& run);
    bool rightsChecks(FolderOpRun& run);
    void repair(const FolderOpRun& run);
    void removeEmptyLeftovers(const FolderOpRun& run);
    void showRunError();
    void normalEnd();
    void abortCleanUp(const FolderOpRun* run);
    bool isOpenAlbum(const QString& folder) const;

    Context m_ctx;
    FolderTransferShell* m_shell;
    bool m_ownShell = false;
    bool m_running = false;
};

} // namespace zv
