#pragma once
// PictureTransfer: the main window's one way of taking pictures out of the open album.
//   MoveCopyDeletePictures(1, ...) sends the pictures' files to the desktop's trash (the
//     recycle bin) and removes their records from the album;
//   MoveCopyDeletePictures(2, ...) moves them, with their thumbnails, corrected copies and
//     display copies, into another folder and carries their records into that folder's
//     album information (read and written through its files: it is not open);
//   MoveCopyDeletePictures(3, ...) copies them the same way and leaves the album as it is;
//   MovePicturesToChosenFolder(2 or 3) asks for the target folder first.
// Callers: the Edit menu's recycle-bin delete and move/copy commands, the paste of a
// pending picture move or copy, and drops of thumbnails on the folder tree and on album
// cards. Every way out ends the pending paste operation (host). The open album is
// changed only through the control. UI thread only; not re-entrant.

#include "app/foundation/journal/operationjournal.h"
#include "app/foundation/pathhelpers.h"
#include "app/mainwindow/fileops/PictureFileTransfer.h"
#include "app/mainwindow/fileops/PictureTransferChecks.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace orvi {
class IORVI;
}

namespace zv {

class AlbumShelves;
class PictureTransferHost;
class ProtectedFolders;
class TargetAlbumRecords;
class clsListView;
struct OpenAlbumState;

class PictureTransfer
{
public:
    // The references are kept (all owned by the main window); lists may be null.
    struct Context
    {
        orvi::IORVI& control;
        OpenAlbumState& album;
        const PictureTypes& types;
        const ProtectedFolders& protectedFolders;
        AlbumShelves& shelves;
        clsListView* lists = nullptr;
        PictureTransferHost& host;
        QString myDocumentsPath;
        bool limitedRightsUser = false;
        // The data folder, where the journal of a move or copy lies (read at each run: the
        // main window learns it only at its load); null: no journal (tests of the dialogs).
        const QString* dataFolder = nullptr;
    };

    explicit PictureTransfer(const Context& context);

    // operation 1 delete into the recycle bin, 2 move, 3 copy; the first count numbers of
    // picNos (0-based, in the order the pictures are processed and appended); targetFolder
    // the full path of the target (ignored by the delete; its callers pass "TrashBox").
    // True only when the operation went through to its end.
    bool MoveCopyDeletePictures(int operation, int count, const QList<int16_t>& picNos, const QString& targetFolder);

    // operation 2 move or 3 copy: the selected pictures, or the focus picture when none is
    // selected, into a folder chosen in the folder dialog.
    void MovePicturesToChosenFolder(int operation);

    // The selected pictures in ascending order, or the focus picture alone when none is
    // selected (empty without an open album or pictures).
    QList<int16_t> selectedOrFocus() const;
    // The pictures that are selected or are the focus picture, ascending.
    QList<int16_t> selectedAndFocus() const;

    // The shell's confirmation before files go to the recycle bin.
    static QString trashQuestion(const QStringList& names);

private:
    bool run(PictureOp op, const QList<int16_t>& picNos, const QString& targetFolder);
    bool refuse(const TransferRefusal& refusal);
    bool documentsRuleRefuses(PictureOp op, const QString& source, const QString& target);
    bool deletePictures(const QList<int16_t>& picNos, const QStringList& names);
    struct TransferRun;
    bool moveOrCopy(PictureOp op, const QList<int16_t>& picNos, const QStringList& names, const QString& target);
    bool checkTransfer(PictureOp op, const QList<int16_t>& picNos, const QStringList& names, const QString& target,
                       TransferFacts& facts, DestinationNames& dest);
    TransferFolders transferFolders(const QString& target, const TransferFacts& facts) const;
    bool journalAndTargetRecords(TransferRun& r);
    bool moveFilesAndSettle(TransferRun& r, const QString& target);
    void dropMovedSourceRecords(const QList<int16_t>& picNos, const QList<bool>& arrived);
    bool recordAfterTransfer(PictureOp op, const QString& target, const TargetAlbumRecords& info);
    void writeSourceRecords();
    QString journalFolder() const { return m_ctx.dataFolder ? *m_ctx.dataFolder : QString(); }
    // After a stop that waits for a drive: the source album closes while its journal waits; one
    // whose own drive went (no longer albumDevice) closes writing nothing, and a box says so.
    void closeWaitingAlbum(const QByteArray& albumDevice);
    void endJournal();
    static OperationJournal transferJournal(PictureOp op, const TransferFolders& folders,
                                            const PictureFileTransfer& transfer, const orvi::PictureTable& pictures,
                                            const QList<int16_t>& picNos, const QStringList& names,
                                            const QStringList& destNames, const QList<bool>& taken);
    void writeTargetRecords(const QString& target, const TargetAlbumRecords& info, bool books, bool lists);

    Context m_ctx;
    QString m_lastChosenFolder;
    bool m_running = false;
    // Made once the records settled; the writes after it are told of when they fail.
    std::optional<LateWriteCheck> m_lateWrites;
};

} // namespace zv
