#pragma once
// The fixture of the folder transfer tests: the navigation fixture (real control, album
// opening, lists, fake drives, scripted prompts) with the folder operations and tree
// commands on top, and a main window that records what it was asked to do.

#include "app/mainwindow/fileops/FolderOpHost.h"
#include "app/mainwindow/fileops/FolderOperations.h"
#include "app/mainwindow/fileops/FolderTreeCommands.h"
#include "app/mainwindow/state/PendingPasteState.h"
#include "tests/app/mainwindow/navigation/navigationfixture.h"

#include <QDirIterator>
#include <QStandardPaths>

namespace zv::test {

class RecordingFolderHost : public FolderOpHost
{
public:
    explicit RecordingFolderHost(AlbumOpening& opening) : m_opening(opening) {}

    void setBusy(bool busy) override { this->busy = busy; }
    void ArrangeWindowLayout(bool redraw) override { calls.append(QStringLiteral("Arrange(%1)").arg(redraw)); }
    void setReleaseItemEnabled(bool enabled) override { releaseEnabled = enabled; }
    // Logs "caption|text". When explainTicks is set it writes 0 into the caller's flag, and it
    // returns whatever explainProceeds holds, so a test scripts both answers.
    bool explain(const QString& caption, const QString& text, int& flag) override
    {
        explained.append(caption + QLatin1Char('|') + text);
        if (explainTicks)
            flag = 0;
        return explainProceeds;
    }
    // popupChoice runs before this returns, so a test can pick a popup item during the operation's
    // own call.
    void showDropPopup(const QString& caption) override
    {
        popups.append(caption);
        if (popupChoice)
            popupChoice();
    }
    // The call is logged and then passed to the fixture's real AlbumOpening with all flags false,
    // so the operation sees a real result code.
    int OpenAlbum(const QString& folder) override
    {
        calls.append(QStringLiteral("OpenAlbum ") + folder);
        return m_opening.OpenAlbum(folder, false, false, false);
    }
    // Each folder becomes old->new, with * for ownInfo. For example, operation 1 over a->b
    // (ownInfo) and c->d gives "MoveBookAndList 1 a->b*,c->d".
    void MoveBookAndList(int operation, const QList<AffectedFolder>& folders) override
    {
        QStringList parts;
        for (const AffectedFolder& f : folders)
            parts.append(f.oldPath + QStringLiteral("->") + f.newPath + (f.ownInfo ? QStringLiteral("*") : QString()));
        calls.append(QStringLiteral("MoveBookAndList %1 ").arg(operation) + parts.join(QLatin1Char(',')));
    }
    bool IsEditLockedAlbum(const QString& folder) override { return locked.contains(folder); }
    bool hasTreeNode(const QString& key) const override { return nodes.contains(key); }
    void removeTreeNode(const QString& key) override { calls.append(QStringLiteral("removeNode ") + key); }
    void refreshTreeNode(const QString& key) override { calls.append(QStringLiteral("refreshNode ") + key); }
    // For example, operation 2, pictures {1,3} and target T give "Pictures 2 [1,3] T".
    void MoveCopyDeletePictures(int operation, const QList<int16_t>& picNos, const QString& target) override
    {
        QStringList n;
        for (int16_t p : picNos)
            n.append(QString::number(p));
        calls.append(QStringLiteral("Pictures %1 [%2] %3").arg(operation).arg(n.join(QLatin1Char(','))).arg(target));
    }
    void pastePictureMark(const QString& target) override
    {
        calls.append(QStringLiteral("pastePictureMark ") + target);
    }
    QList<int16_t> selectedAndFocusPictures() const override { return pictures; }
    // A fixed text that does not follow the pictures field.
    QString selectedNumbersText() const override { return QStringLiteral("1, 3-4"); }
    void deleteIntoInternalTrashLater() override { calls.append(QStringLiteral("internalTrashLater")); }
    void ProgressDisp(const QString&, int, int, int) override {}
    bool treeVisible() const override { return true; }
    int shownAlbumList() const override { return -1; }
    void markListStale(int list) override { calls.append(QStringLiteral("markListStale %1").arg(list)); }

    bool busy = false;
    bool releaseEnabled = true;
    bool explainProceeds = true;
    bool explainTicks = false;
    QStringList explained;
    QStringList popups;
    std::function<void()> popupChoice;
    QStringList calls;
    QStringList locked;
    QStringList nodes;
    QList<int16_t> pictures;

private:
    AlbumOpening& m_opening;
};

class FolderOpsTest : public NavigationTest
{
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        moveWork = base + QStringLiteral("/data/MoveWorkFolder");
        QDir().mkpath(moveWork);
        settings.ExpertMode = 1;
    }

    // Built anew on each call from the fixture's current members, so a test can change them before
    // asking.
    FolderOperations::Context context(FolderTransferShell* shell = nullptr)
    {
        return FolderOperations::Context{control,
                                         album,
                                         pending,
                                         facts,
                                         protectedFolders,
                                         folderHost,
                                         base + QStringLiteral("/docs"),
                                         moveWork,
                                         dataFolder,
                                         {"USER.DAT", "NTUSER.DAT", "*.CFG", "*.SYS", "*.EXE"},
                                         false,
                                         shell,
                                         base + QStringLiteral("/data")};
    }

    // A folder of pictures made an album by the control (information in the folder).
    QString makeAlbum(const QString& name, int count)
    {
        const QString folder = makePictures(name, count);
        // Opening must succeed and the close must return true; clearing OpenAlbFolder then leaves
        // no album open for the test.
        EXPECT_EQ(opening.OpenAlbum(folder, false, false, false), AlbumOpening::kOpened);
        EXPECT_TRUE(control.AlbumClose(QString(), QString(), true));
        album.OpenAlbFolder.clear();
        return folder;
    }

    QStringList treeFiles(const QString& folder) const
    {
        QStringList out;
        // Recurses through files only, hidden and system ones included. Each path is cut to be
        // relative to folder: /x/a/b.jpg under /x gives a/b.jpg. The list is sorted so that two
        // trees compare by content.
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            out.append(it.next().mid(folder.size() + 1));
        out.sort();
        return out;
    }

    QString moveWork;
    PendingPasteState pending;
    RecordingFolderHost folderHost{opening};
};

} // namespace zv::test
