#pragma once
// FolderOpFollowUp: after a folder delete, move or copy has changed the disk, brings the
// rest of the program in line with what is there now: stock-kept album information
// follows its album (the control's MoveAlbInfo, with the saved information of an album
// that was overwritten), the folder tree loses or re-reads the nodes concerned, the
// bookshelves and lists are corrected (MoveBookAndList), and the album that was open is
// opened again where it now lies. Every step looks at the disk, so the same follow-up
// serves a complete transfer, one the user stopped and one the repair finished or took
// back. UI thread only.

#include "app/foundation/journal/operationjournal.h"
#include "app/mainwindow/fileops/AlbumPathFixup.h"
#include "app/mainwindow/fileops/FolderOpRun.h"

#include <QObject>

#include <functional>

namespace orvi {
class IORVI;
}

namespace zv {

struct OperationJournal;
class FolderFacts;
class FolderOpHost;
struct OpenAlbumState;

class FolderOpFollowUp
{
public:
    FolderOpFollowUp(orvi::IORVI& control, OpenAlbumState& album, const FolderFacts& facts, FolderOpHost& host,
                     const QString& documentsName)
        : m_control(control), m_album(album), m_facts(facts), m_host(host), m_documentsName(documentsName)
    {
    }

    // False when the album that was open could not be opened again (the caller reports
    // it and ends through its clean-up).
    bool afterDelete(const FolderOpRun& run);
    bool afterMove(const FolderOpRun& run);
    void afterCopy(const FolderOpRun& run);

    // Opens the folder as the open album again (OpenAlbFolder emptied first).
    int reopen(const QString& folder);

    // The information of one album that moved (mode 2) or was copied (3) follows it to its
    // destination, merged with the destination's saved information (savedFile) where it
    // joined an album; also when a merge interrupted by a kill is completed at the start.
    static bool carryAlbumInformation(orvi::IORVI& control, int mode, const QString& folder, const QString& destination,
                                      bool destinationExisted, double created, const QString& savedFile);

private:
    // An album whose information could not follow, and why.
    struct Unmerged
    {
        const FolderOpAlbum* album;
        QString reason;
    };
    QList<Unmerged> carryInformation(const FolderOpRun& run, int mode);
    // A merge's journal after its information step: removed with the saved copies when
    // every album's information arrived, else kept for the albums that failed (the next
    // start merges them) and the user told.
    void settleMerge(const FolderOpRun& run, const QList<Unmerged>& failed);
    // The copies of the joined albums' information made before the transfer, once they
    // are no longer needed.
    void removeBackups(const FolderOpRun& run, const QList<Unmerged>& failed) const;
    static void tellUnmerged(int mode, const QList<Unmerged>& failed, bool keptForNextStart,
                             const QString& keptFolder = QString());
    // Renames the run's folder of saved information so that the start keeps it; the new
    // folder, or empty when nothing was kept.
    static QString keepNamedBackups(const FolderOpRun& run, const QList<Unmerged>& failed);
    QList<AffectedFolder> affected(const FolderOpRun& run) const;

    orvi::IORVI& m_control;
    OpenAlbumState& m_album;
    const FolderFacts& m_facts;
    FolderOpHost& m_host;
    QString m_documentsName;
};

// What follows a folder merge or move that the journal's recovery completed (at the start,
// before an album opens, before another operation), as the follow-up above does after one
// that ran whole: each album's information follows it, and the lists and bookshelves name
// the albums where they are now. Installed for the journal's recovery while it lives (the
// main window keeps it); fixup gives the window's lists once they are read.
class RecoveredMergeFollower : public QObject, public FolderMergeFollower
{
public:
    RecoveredMergeFollower(orvi::IORVI& control, const QString& workFolder, std::function<AlbumPathFixup*()> fixup,
                           QObject* parent);
    ~RecoveredMergeFollower() override;

    QString workFolder() const override { return m_workFolder; }
    bool carryInformation(const JournalAlbum& album, const QString& savedFile) override;
    void albumsMoved(const QList<JournalAlbum>& albums) override;

private:
    orvi::IORVI& m_control;
    QString m_workFolder;
    std::function<AlbumPathFixup*()> m_fixup;
};

} // namespace zv
