#pragma once
// The File menu's commands that move (mnuAlbumMove) or copy (mnuAlbumCopy) the open album
// as a whole into a folder of its own name below a folder the user chooses: its picture
// files, its text information file and its sFolder, rFolder and pFolder, or its stock
// entry. Other files and sub-folders of the album folder stay. After a move the old path
// leaves the shelves and lists and the album is opened at its new place; after a copy
// the user may open the copy. The target is checked before anything moves, and a file
// already standing at a picture's place in the target is never replaced: that picture
// stays where it was. UI thread only; no other events run while the files travel.

#include "app/mainwindow/fileops/albumtransferrules.h"
#include "control/base/pictureinfo.h"

#include <QStringList>

#include <optional>

namespace orvi {
class IORVI;
} // namespace orvi

namespace zv {

class AlbumCommandHost;
class ShellOperations;
struct AppFolders;
struct FsResult;
struct OperationJournal;
struct SavedAlbum;
class LateWriteCheck;
class OperationDriveCheck;
struct MainSettings;
struct OpenAlbumState;

class AlbumTransferCommand
{
public:
    // picExt: the start table's picture extensions; the movie switch is read from the
    // settings at each run. The references are kept (the main window owns them all).
    AlbumTransferCommand(orvi::IORVI& control, OpenAlbumState& album, MainSettings& settings, const AppFolders& folders,
                         const QStringList& picExt, const ShellOperations& shell, AlbumCommandHost& host)
        : m_control(control), m_album(album), m_settings(settings), m_folders(folders), m_picExt(picExt),
          m_shell(shell), m_host(host)
    {
    }

    void mnuAlbumMove_Click() { run(AlbumTransfer::Move); }
    void mnuAlbumCopy_Click() { run(AlbumTransfer::Copy); }

    // The parent folder chosen last by either command, for the whole run of the program.
    const QString& LastAlbTargetFolder() const { return m_LastAlbTargetFolder; }

private:
    void run(AlbumTransfer kind);
    // The checks after the folder dialog; false after a refusal (shown) or a failure.
    bool checkTarget(AlbumTransfer kind, const QString& chosen, const QString& target, bool& failed);
    bool moveAlbum(const QString& target, bool drvDirect);
    // Where a move started and where it was going, for taking it back.
    struct MoveEnds
    {
        QString oldFolder;
        QString stockFolder;
        QString target;
        bool targetMade = false;
    };
    // The failed step's result, or nothing where a drive left during the move: the journal then
    // waits for it, and the user has been told which.
    std::optional<FsResult> moveJournalFiles(const OperationJournal& journal, const QString& text, int max);
    // Stops before a step where the drives say no (drives.stopped()).
    FsResult moveJournalSteps(const OperationJournal& journal, OperationDriveCheck& drives, const QString& text,
                              int max);
    bool finishAlbumMove(const QString& oldFolder, const QString& target, bool drvDirect, const QString& text, int max,
                         const LateWriteCheck& late);
    // The move of the rest of an album a move set aside half-way split (its journal written):
    // the rest joins the half that went first, its album's own record kept.
    bool finishSplitMove(const OperationJournal& journal, const QList<orvi::PictureInfo>& records,
                         const SavedAlbum& own, const SavedAlbum& began, bool drvDirect, const LateWriteCheck& late);
    // Where pictures of the rest of a split album take numbered names in the half that went
    // first (joinNames, one a picture), the user is asked, as before a picture move; false: no.
    bool namesAgreed(const orvi::PictureTable& pictures, const QStringList& joinNames);
    // Puts what arrived back (when it can) and shows the failure.
    void undoAlbumMove(const OperationJournal& journal, const FsResult& failure, const MoveEnds& where,
                       const QString& text, int max);
    bool copyAlbum(const QString& chosen, const QString& target);
    // The journal of a copy of an album the stock keeps: its pictures, phase 0.
    OperationJournal albumCopyJournal(const QString& target) const;
    // The copy's own stock entry and stock folder, then the journal's phase 1 (when one is
    // kept); false after a failure (shown; the target folder made for the copy is gone again).
    bool copyStockEntry(OperationJournal* journal, const QString& target, bool targetMade);
    // Moves (2) or copies (3) one picture file unless its place in the target is taken.
    // False when the copy or move failed.
    bool transferPicture(int mode, const QString& fromFolder, const QString& name, const QString& target);
    // TextPicInfo3.txt, sFolder, rFolder and pFolder, with the progress steps after them.
    // False when a part of it that is there could not be carried.
    bool transferInformation(int mode, const QString& infoFolder, const QString& target, AlbumTransfer kind, int max);
    bool removeOldFolder(const QString& oldFolder, bool drvDirect);
    // The failure box, with the system's reason when one is known; max > 0 ends the
    // progress display that was started with it.
    void fail(AlbumTransfer kind, int max, const QString& reason = QString());

    orvi::IORVI& m_control;
    OpenAlbumState& m_album;
    MainSettings& m_settings;
    const AppFolders& m_folders;
    const QStringList& m_picExt;
    const ShellOperations& m_shell;
    AlbumCommandHost& m_host;
    QString m_LastAlbTargetFolder;
};

} // namespace zv
