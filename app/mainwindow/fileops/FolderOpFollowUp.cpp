#include "app/mainwindow/fileops/FolderOpFollowUp.h"

#include "app/mainwindow/fileops/FolderOpHost.h"
#include "app/mainwindow/fileops/folderopquestions.h"
#include "app/mainwindow/navigation/FolderFacts.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "platform/prompt/prompt.h"

#include <QFileInfo>

namespace zv {

namespace {

bool folderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

int FolderOpFollowUp::reopen(const QString& folder)
{
    m_album.OpenAlbFolder.clear();
    return m_host.OpenAlbum(folder);
}

QList<AffectedFolder> FolderOpFollowUp::affected(const FolderOpRun& run) const
{
    QList<AffectedFolder> out;
    for (const FolderOpAlbum& a : run.albums)
        out.append(AffectedFolder{a.folder, a.infoInFolder, a.destination});
    return out;
}

bool FolderOpFollowUp::afterDelete(const FolderOpRun& run)
{
    if (run.sourceNodeExisted && !folderExists(run.source))
        m_host.removeTreeNode(run.source);
    if (!run.albums.isEmpty())
        m_host.MoveBookAndList(1, affected(run));
    if (run.openAlbum < 0)
        return true;
    // The album the delete closed: open again only when the user kept the folder.
    m_album.OpenAlbFolder.clear();
    const QString folder = run.albums.at(run.openAlbum).folder;
    if (!folderExists(folder))
        return true;
    return reopen(folder) == 0;
}

void FolderOpFollowUp::carryInformation(const FolderOpRun& run, int mode)
{
    for (const FolderOpAlbum& a : run.albums) {
        const bool sourceThere = folderExists(a.folder);
        const bool destinationThere = folderExists(a.destination);
        if (!destinationThere)
            continue;
        // A move that left the source (a partial move or a merge), and every copy, carry
        // the information only to an album or picture folder.
        if ((mode == 3 || sourceThere) && m_facts.ClassifyFolder(a.destination) == kPlainFolder)
            continue;
        carryAlbumInformation(m_control, mode, a.folder, a.destination, a.destinationExists, a.created, a.backupFile);
    }
}

bool FolderOpFollowUp::carryAlbumInformation(orvi::IORVI& control, int mode, const QString& folder,
                                             const QString& destination, bool destinationExisted, double created,
                                             const QString& savedFile)
{
    if (!folderExists(destination))
        return true;
    return control.MoveAlbInfo(mode, folder, destination, destinationExisted, created, savedFile);
}

bool FolderOpFollowUp::afterMove(const FolderOpRun& run)
{
    carryInformation(run, 2);
    // The merge is complete with its information.
    if (!run.journalFolder.isEmpty())
        removeJournal(run.journalFolder);
    // A source that still stands (the repair took the move back) keeps its node.
    if (m_host.hasTreeNode(run.source) && !folderExists(run.source))
        m_host.removeTreeNode(run.source);
    if (m_host.hasTreeNode(run.destination))
        m_host.refreshTreeNode(run.destination);
    if (!run.albums.isEmpty())
        m_host.MoveBookAndList(2, affected(run));
    if (run.openAlbum < 0)
        return true;
    // Where the album now lies: a repair that took the move back leaves both folders,
    // and then the album is where its pictures stayed.
    const FolderOpAlbum& a = run.albums.at(run.openAlbum);
    const bool atSource = folderExists(a.folder);
    const bool atDestination = folderExists(a.destination);
    if (atDestination && (!atSource || m_facts.ClassifyFolder(a.folder) == kPlainFolder))
        return reopen(a.destination) == 0;
    if (atSource)
        return reopen(a.folder) == 0;
    m_album.OpenAlbFolder.clear();
    return true;
}

RecoveredMergeFollower::RecoveredMergeFollower(orvi::IORVI& control, const QString& workFolder,
                                               std::function<AlbumPathFixup*()> fixup, QObject* parent)
    : QObject(parent), m_control(control), m_workFolder(workFolder), m_fixup(std::move(fixup))
{
    setFolderMergeFollower(this);
}

RecoveredMergeFollower::~RecoveredMergeFollower()
{
    // Another one installed since stays.
    if (FolderMergeFollower* current = setFolderMergeFollower(nullptr); current != this)
        setFolderMergeFollower(current);
}

bool RecoveredMergeFollower::carryInformation(const JournalAlbum& album, const QString& savedFile)
{
    return FolderOpFollowUp::carryAlbumInformation(m_control, 2, album.folder, album.destination,
                                                   album.destinationExisted, album.created, savedFile);
}

void RecoveredMergeFollower::albumsMoved(const QList<JournalAlbum>& albums)
{
    AlbumPathFixup* fixup = m_fixup ? m_fixup() : nullptr;
    if (!fixup)
        return;
    QList<AffectedFolder> moved;
    for (const JournalAlbum& a : albums)
        moved.append(AffectedFolder{a.folder, a.ownInfo, a.destination});
    fixup->MoveBookAndList(AlbumPathFixup::kMoved, moved);
}

void FolderOpFollowUp::afterCopy(const FolderOpRun& run)
{
    carryInformation(run, 3);
    if (m_host.hasTreeNode(run.destination))
        m_host.refreshTreeNode(run.destination);
    if (run.openAlbum >= 0) {
        // The album at the destination that the copy overwrote.
        const FolderOpAlbum& a = run.albums.at(run.openAlbum);
        if (folderExists(a.destination))
            reopen(a.destination);
        else
            m_album.OpenAlbFolder.clear();
    } else if (m_control.AlbOpened()) {
        for (const FolderOpAlbum& a : run.albums) {
            if (a.folder != m_album.OpenAlbFolder)
                continue;
            if (folderExists(a.destination)) {
                const FolderOpQuestions::Question q =
                    FolderOpQuestions::openCopiedAlbum(a.destination, m_documentsName);
                if (msgBox(q.text, MsgButtons::OKCancel, q.title, MsgIcon::None, 2) == MsgResult::OK)
                    reopen(a.destination);
            }
            break;
        }
    }
    if (!run.albums.isEmpty())
        m_host.MoveBookAndList(3, affected(run));
}

} // namespace zv
