#pragma once
// The fixture of the album folder command tests: the navigation fixture's real control,
// album opening and records, and a main window that records what the folder commands
// ask of it.

#include "app/mainwindow/fileops/AlbumFolderHost.h"
#include "tests/app/mainwindow/navigation/navigationfixture.h"

#include <QMap>

namespace zv::test {

class RecordingFolderHost : public AlbumFolderHost
{
public:
    explicit RecordingFolderHost(AlbumOpening& opening, AlbumRecords& records) : m_opening(opening), m_records(records)
    {
    }

    bool fullFrameShown() const override { return fullFrame; }
    void RefreshViews(bool keep) override { calls.append(QStringLiteral("RefreshViews(%1)").arg(keep)); }
    void ArrangeWindowLayout(bool redraw) override
    {
        calls.append(QStringLiteral("ArrangeWindowLayout(%1)").arg(redraw));
    }
    void setBusy(bool busy) override { busyNow = busy; }
    void useSmallThumbnails() override { calls.append(QStringLiteral("useSmallThumbnails")); }
    void setMenuEnabled(const QString& name, bool enabled) override { menus[name] = enabled; }
    void explain(const QString& caption, const QString& text, int& flag) override
    {
        if (flag != 1)
            return;
        explained.append(caption + QLatin1Char('|') + text);
        if (explainTicks)
            flag = 0;
    }
    int OpenAlbum(const QString& folder, bool newMake, bool tempMode, bool readOnlyMode) override
    {
        calls.append(QStringLiteral("OpenAlbum ") + folder);
        return m_opening.OpenAlbum(folder, newMake, tempMode, readOnlyMode);
    }
    void DeleteAlbumInfoFromRecords(const QString& folder) override
    {
        calls.append(QStringLiteral("DeleteAlbumInfoFromRecords ") + folder);
        m_records.DeleteAlbumInfoFromRecords(folder);
    }
    void markListStale(int list) override { stale.append(list); }
    void UpdateFolderNodeImage(const QString& folder, int select, int kind) override
    {
        calls.append(QStringLiteral("NodeImage %1 %2 %3").arg(folder).arg(select).arg(kind));
    }
    void renameTreeNode(const QString& oldPath, const QString& newPath) override
    {
        calls.append(QStringLiteral("renameTreeNode %1 %2").arg(oldPath, newPath));
    }

    bool fullFrame = false;
    bool busyNow = false;
    bool explainTicks = false;
    QStringList calls;
    QStringList explained;
    QMap<QString, bool> menus;
    QList<int> stale;

private:
    AlbumOpening& m_opening;
    AlbumRecords& m_records;
};

class FolderCommandTest : public NavigationTest
{
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        settings.NewAlbumMakeDescription = 0;
    }

    // An album with its own information (or, with stockKept, kept in the stock), closed.
    QString makeAlbum(const QString& name, int pictures, bool stockKept = false, bool locked = false)
    {
        const QString folder = makePictures(name, pictures);
        settings.ABMode.fill(stockKept ? 1 : 0);
        EXPECT_EQ(opening.OpenAlbum(folder, false, false, false), AlbumOpening::kOpened);
        if (locked)
            control.setReadOnlyAlb(true);
        control.AlbumClose(QString(), QString(), true);
        album.OpenAlbFolder.clear();
        settings.ABMode.fill(0);
        return folder;
    }

    QString trashed(const QString& name) const
    {
        return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files/") + name;
    }

    RecordingFolderHost folderHost{opening, records};
};

} // namespace zv::test
