/*
 * Tests the folder and file operations of ShellOperations and the album size it reports, on real
 * folders with the NavigationTest fixture. A folder copy or move must replace the target rather
 * than merge into it and leave nothing in the work folder under stockRoot. A delete removes the
 * tree for good, and refused operations change nothing. File operations replace read-only targets,
 * treat a missing source as success and refuse a file onto itself. GetAlbumTotalSize sums the
 * pictures and the kept information, or gives nullopt when a listed picture is gone.
 */
#include "app/mainwindow/fileops/ShellOperations.h"

#include "platform/fs/attributes.h"
#include "tests/app/mainwindow/navigation/navigationfixture.h"

#include <QDirIterator>

using namespace zv;
using namespace zv::test;

namespace {

class ShellOperationsTest : public NavigationTest
{
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        // The work folder under dataFolder, which every folder operation must leave empty.
        stockRoot = dataFolder + QStringLiteral("/TmpOpenStockFolder33");
        QDir().mkpath(stockRoot);
    }

    // A folder with one file "f.txt" holding text, and a sub-folder "sub/g.txt".
    QString makeTree(const QString& path, const QByteArray& text)
    {
        writeFile(path + QStringLiteral("/f.txt"), text);
        writeFile(path + QStringLiteral("/sub/g.txt"), text + "-sub");
        return path;
    }

    QStringList entriesOf(const QString& folder) const
    {
        QStringList names;
        // Hidden entries are listed too, recursively; mid strips the folder and its slash, leaving
        // relative paths. Sorting makes two listings comparable whatever order the iterator used.
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            names.append(it.next().mid(folder.size() + 1));
        names.sort();
        return names;
    }

    QString stockRoot;
    // Declared after stockRoot, so stockRoot is constructed before shell.
    ShellOperations shell{control, album, stockRoot};
};

} // namespace

// Read-only attributes on the file and the folder do not stop the delete. No box is shown, and the
// tree is found in neither trash location.
TEST_F(ShellOperationsTest, DeleteRemovesTheTreeForGoodWithoutAQuestion)
{
    const QString x = makeTree(base + QStringLiteral("/A/X"), "x");
    setFileAttributes(x + QStringLiteral("/f.txt"), Attr::ReadOnly);
    setFileAttributes(x, Attr::ReadOnly);
    EXPECT_TRUE(shell.ShellFolderOperation(ShellOperations::kDelete, x, QString()));
    EXPECT_FALSE(exists(x));
    EXPECT_TRUE(prompt().shown().isEmpty());
    EXPECT_FALSE(exists(QDir::homePath() + QStringLiteral("/.local/share/Trash/files/X")));
    EXPECT_FALSE(exists(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files/X")));
    // A second delete has no source.
    EXPECT_FALSE(shell.ShellFolderOperation(ShellOperations::kDelete, x, QString()));
}

TEST_F(ShellOperationsTest, MovesAndCopiesLandAtTheTargetAndReplaceIt)
{
    struct Case
    {
        const char* what;
        int mode;
        const char* source;
        const char* target;
        bool targetExisted;
    };
    const Case cases[] = {
        {"copy to another parent", ShellOperations::kCopy, "A/X", "B/X", false},
        {"copy over an existing target", ShellOperations::kCopy, "A/X", "B/X", true},
        {"copy under another name elsewhere", ShellOperations::kCopy, "A/X", "B/Z", true},
        {"copy beside the source", ShellOperations::kCopy, "A/X", "A/Y", false},
        {"copy beside the source over a folder", ShellOperations::kCopy, "A/X", "A/Y", true},
        {"move to another parent", ShellOperations::kMove, "A/X", "B/X", false},
        {"move over an existing target", ShellOperations::kMove, "A/X", "B/X", true},
        {"rename by move", ShellOperations::kMove, "A/X", "A/Y", true},
    };
    for (const Case& c : cases) {
        // The case's index (&c - cases) gives each case its own root, so cases cannot see each
        // other's files.
        const QString root = base + QStringLiteral("/case-%1").arg(&c - cases);
        const QString source = makeTree(root + QLatin1Char('/') + QLatin1String(c.source), "new");
        const QString target = root + QLatin1Char('/') + QLatin1String(c.target);
        QDir().mkpath(QFileInfo(target).path());
        if (c.targetExisted) {
            makeTree(target, "old");
            // stale.txt exists only in the old target, so its absence proves the target was
            // replaced, not merged.
            writeFile(target + QStringLiteral("/stale.txt"), "stale");
        }
        EXPECT_TRUE(shell.ShellFolderOperation(c.mode, source, target)) << c.what;
        EXPECT_EQ(readFile(target + QStringLiteral("/f.txt")), QByteArray("new")) << c.what;
        EXPECT_EQ(readFile(target + QStringLiteral("/sub/g.txt")), QByteArray("new-sub")) << c.what;
        EXPECT_FALSE(exists(target + QStringLiteral("/stale.txt"))) << c.what << ": merged, not replaced";
        // Only a copy leaves the source in place.
        EXPECT_EQ(exists(source), c.mode == ShellOperations::kCopy) << c.what;
        EXPECT_TRUE(entriesOf(stockRoot).isEmpty()) << c.what << ": work folder left";
    }
}

TEST_F(ShellOperationsTest, RefusedFolderOperationsTouchNothing)
{
    const QString x = makeTree(base + QStringLiteral("/A/X"), "x");
    const QString existing = makeTree(base + QStringLiteral("/A/X/sub/Inner"), "inner");
    // Snapshot of the whole A tree, compared after all the refused cases ran.
    const QStringList before = entriesOf(base + QStringLiteral("/A"));
    struct Case
    {
        const char* what;
        int mode;
        QString source;
        QString target;
    };
    const Case cases[] = {
        {"missing target parent", ShellOperations::kMove, x, base + QStringLiteral("/Nowhere/X")},
        {"copy with missing target parent", ShellOperations::kCopy, x, base + QStringLiteral("/Nowhere/X")},
        {"empty target", ShellOperations::kCopy, x, QString()},
        {"relative target", ShellOperations::kMove, x, QStringLiteral("X")},
        {"missing source", ShellOperations::kMove, base + QStringLiteral("/A/Q"), base + QStringLiteral("/A/R")},
        {"a file as source", ShellOperations::kCopy, x + QStringLiteral("/f.txt"), base + QStringLiteral("/A/R")},
        {"target inside the source", ShellOperations::kMove, x, existing},
        {"source inside the target", ShellOperations::kCopy, existing, x},
        {"unknown mode", 4, x, base + QStringLiteral("/A/R")},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(shell.ShellFolderOperation(c.mode, c.source, c.target)) << c.what;
    EXPECT_EQ(entriesOf(base + QStringLiteral("/A")), before);
}

// A read-only, hidden target is overwritten by a copy and by a move. A second move without a
// source, or a copy of a source whose target parent is missing, counts as success and creates
// nothing.
TEST_F(ShellOperationsTest, FileOperationsReplaceTheTargetAndSkipWhatIsMissing)
{
    const QString a = base + QStringLiteral("/a.txt");
    const QString b = base + QStringLiteral("/dir/b.txt");
    writeFile(a, "A");
    writeFile(b, "B");
    setFileAttributes(b, Attr::ReadOnly | Attr::Hidden);
    EXPECT_TRUE(shell.ShellFileOperation(ShellOperations::kCopy, a, b));
    EXPECT_EQ(readFile(b), QByteArray("A"));
    EXPECT_TRUE(exists(a));
    writeFile(a, "A2");
    setFileAttributes(b, Attr::ReadOnly);
    EXPECT_TRUE(shell.ShellFileOperation(ShellOperations::kMove, a, b));
    EXPECT_EQ(readFile(b), QByteArray("A2"));
    EXPECT_FALSE(exists(a));

    // Nothing to do is success, and changes nothing.
    EXPECT_TRUE(shell.ShellFileOperation(ShellOperations::kMove, a, b));
    EXPECT_EQ(readFile(b), QByteArray("A2"));
    EXPECT_TRUE(shell.ShellFileOperation(ShellOperations::kCopy, b, base + QStringLiteral("/none/b.txt")));
    EXPECT_FALSE(exists(base + QStringLiteral("/none")));
    // A file is never replaced by itself.
    EXPECT_FALSE(shell.ShellFileOperation(ShellOperations::kMove, b, b));
    EXPECT_EQ(readFile(b), QByteArray("A2"));
    // The delete is not a file operation of the main window.
    EXPECT_FALSE(shell.ShellFileOperation(ShellOperations::kDelete, b, QString()));
    EXPECT_TRUE(exists(b));
}

TEST_F(ShellOperationsTest, AlbumTotalSizeCountsPicturesAndKeptInformation)
{
    // With no album open the size is 0, not nullopt.
    EXPECT_EQ(shell.GetAlbumTotalSize(), std::optional<qint64>(0));

    settings.NewAlbumMakeDescription = 0;
    const QString trip = makePictures(QStringLiteral("Trip"), 3);
    qint64 pictures = 0;
    // Summed before notes.txt is written, so the expected total leaves that non-picture file out.
    for (const QFileInfo& fi : QDir(trip).entryInfoList(QDir::Files))
        pictures += fi.size();
    writeFile(trip + QStringLiteral("/notes.txt"), QByteArray(1000, 'n'));
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    ASSERT_EQ(control.AlbOpenMode(), QStringLiteral("Writable"));
    // An extra file in the rFolder must be counted as part of the kept information.
    writeFile(album.AlbRFolder + QStringLiteral("/extra.jpg"), QByteArray(777, 'r'));
    qint64 info = 0;
    for (const QString& folder : {album.AlbSFolder, album.AlbRFolder}) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            info += QFileInfo(it.next()).size();
    }
    // More than 777 shows the sFolder held files of its own besides extra.jpg.
    ASSERT_GT(info, 777);
    EXPECT_EQ(shell.GetAlbumTotalSize(), std::optional<qint64>(pictures + info));

    // A picture that vanished outside the program is reported, not counted as 0.
    QFile::remove(trip + QStringLiteral("/IMG_0002.jpg"));
    EXPECT_EQ(shell.GetAlbumTotalSize(), std::nullopt);
}

TEST_F(ShellOperationsTest, AlbumTotalSizeOfATemporaryAlbumIsItsPictures)
{
    settings.NewAlbumMakeDescription = 0;
    const QString trip = makePictures(QStringLiteral("Trip"), 2);
    qint64 pictures = 0;
    for (const QFileInfo& fi : QDir(trip).entryInfoList(QDir::Files))
        pictures += fi.size();
    settings.ABMode.fill(1); // information kept in the stock: opened "Temporary"
    ASSERT_EQ(opening.OpenAlbum(trip, false, false, false), AlbumOpening::kOpened);
    ASSERT_EQ(control.AlbOpenMode(), QStringLiteral("Temporary"));
    // Information kept in the stock adds nothing; only the two pictures count.
    EXPECT_EQ(shell.GetAlbumTotalSize(), std::optional<qint64>(pictures));
}
