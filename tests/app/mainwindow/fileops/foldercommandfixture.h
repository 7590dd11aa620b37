/*
 * Gives the folder command tests a navigation fixture together with shelves and a host that record
 * what they are asked. RootedShelves keeps five slots, each with a root, a volume label and books,
 * and logs every add request before deciding whether to keep the book. RecordingFolderHost writes
 * one text entry into calls for each view, tree or album request, and passes album opening and
 * record deletion on to the fixture's AlbumOpening and AlbumRecords. makeAlbum uses the inherited
 * opening, control and settings, so it needs SetUp to have run.
 */
#pragma once
// The fixture of the album folder command tests: the navigation fixture's real control,
// album opening and records, and a main window that records what the folder commands
// ask of it.

#include "app/mainwindow/fileops/AlbumFolderHost.h"
#include "app/mainwindow/fileops/AlbumPathFixup.h"
#include "tests/app/mainwindow/navigation/navigationfixture.h"

#include <QMap>

namespace zv::test {

// Shelves with a root folder and a volume label each; like the real shelf, a book of
// another volume or outside the root is refused.
class RootedShelves : public AlbumShelves
{
public:
    struct Shelf
    {
        bool opened = false;
        QString root;
        QString volume;
        QList<ShelfBook> books;
    };

    // slot indexes a std::array without a bounds check, so every slot argument must lie in 0 to 4.
    bool BookShelfOpened(int slot) override { return shelves[slot].opened; }
    void BookShelfOpen(int, const QString&, const QString&, const QString&, bool, int) override {}
    int BookN(int slot) override { return int(shelves[slot].books.size()); }
    // QList::value returns a default ShelfBook for a bookNo out of range, so AlbFolder and Book
    // read an empty book instead of failing; BookDelete and setAlbFolder have no such fallback.
    QString AlbFolder(int slot, int bookNo) override { return shelves[slot].books.value(bookNo).AlbFolder; }
    void NewBookAdd(int slot, const ShelfBook& book, bool thumbChange, const QString& openMode) override
    {
        Shelf& s = shelves[slot];
        // The request is logged before the checks, so added also lists refused books, each as
        // slot, folder, thumbChange and openMode joined by spaces.
        added.append(QStringLiteral("%1 %2 %3 %4").arg(slot).arg(book.AlbFolder).arg(thumbChange).arg(openMode));
        // A differing volume label, or a folder that withinShelfRoot rejects, drops the book with
        // no trace beyond the log entry.
        if (book.VolumeName != s.volume || !AlbumPathFixup::withinShelfRoot(book.AlbFolder, s.root))
            return;
        s.books.append(book);
    }
    void BookDelete(int slot, int bookNo) override { shelves[slot].books.removeAt(bookNo); }
    void BookInfoDelete(int, int) override {}
    void UpdateSaveBookShelfInfo(int, bool) override {}
    double PercentDone(int) override { return 0; }
    QString BookShelfRootFolder(int slot) override { return shelves[slot].root; }
    void setAlbFolder(int slot, int bookNo, const QString& folder) override
    {
        shelves[slot].books[bookNo].AlbFolder = folder;
    }
    ShelfBook Book(int slot, int bookNo) override { return shelves[slot].books.value(bookNo); }

    QStringList folders(int slot) const
    {
        QStringList list;
        for (const ShelfBook& b : shelves[slot].books)
            list.append(b.AlbFolder);
        return list;
    }

    std::array<Shelf, 5> shelves;
    QStringList added;
};

class RecordingFolderHost : public AlbumFolderHost
{
public:
    // Keeps references: the fixture passes its inherited opening and records, which are built
    // before this member and outlive it.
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
    // Only a flag of 1 is recorded; with explainTicks the flag then drops to 0, so a repeat with
    // the same flag adds nothing.
    void explain(const QString& caption, const QString& text, int& flag) override
    {
        if (flag != 1)
            return;
        explained.append(caption + QLatin1Char('|') + text);
        if (explainTicks)
            flag = 0;
    }
    // Logged before forwarding, so calls holds the attempt even when the real OpenAlbum returns a
    // failure code.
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
        // Every ABMode entry is set while the album is opened; the reset afterwards keeps later
        // opens from inheriting the stock setting.
        settings.ABMode.fill(stockKept ? 1 : 0);
        // EXPECT rather than ASSERT: a failed open is reported, but the helper still closes the
        // album and returns the folder.
        EXPECT_EQ(opening.OpenAlbum(folder, false, false, false), AlbumOpening::kOpened);
        if (locked)
            control.setReadOnlyAlb(true);
        control.AlbumClose(QString(), QString(), true);
        // Clearing OpenAlbFolder after the close leaves no folder recorded as open.
        album.OpenAlbFolder.clear();
        settings.ABMode.fill(0);
        return folder;
    }

    QString trashed(const QString& name) const
    {
        // With XDG_DATA_HOME at /t/data, trashed("A") gives /t/data/Trash/files/A; the variable is
        // joined without an added separator.
        return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files/") + name;
    }

    RecordingFolderHost folderHost{opening, records};
};

} // namespace zv::test
