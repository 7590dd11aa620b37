/*
 * Tests for ProtectedFolders, which decides which paths the program must not write into or make
 * albums of, and tells the user through the prompt. isProtected matches system prefixes by whole
 * path component, trash and recycle folders anywhere, and system folder names on drives the fake
 * service registers. Links are resolved before checking. The file helpers IsAviFile and
 * RenameBareAviFiles are tested here as well.
 */
#include "app/mainwindow/navigation/ProtectedFolders.h"

#include "platform/drives/fakedriveservice.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace zv;

TEST(ProtectedFolders, SystemTrashAndWindowsFoldersAreProtected)
{
    ScopedFakeDrives drives;
    const QString base = test::tempDir();
    const QString winDisk = base + QStringLiteral("/win");
    QDir().mkpath(winDisk);
    drives.fake.addDrive(winDisk, DriveType::Fixed, 0x11, QStringLiteral("WINDOWS"));
    const QString trash = QStringLiteral("/home/u/.local/share/Trash");
    // The trash folder is passed in, so protection of trash paths follows that argument rather
    // than the real home folder.
    ProtectedFolders protectedFolders(trash);

    struct Case
    {
        QString path;
        bool isProtected;
    };
    // Prefixes match whole components: /usr and /var are protected while /usr2 and /variety are
    // not. /run is protected except under /run/media, and RECYCLER is matched inside a name.
    // System names on the fixed drive count only when they match exactly, so Windows2 and "Program
    // Files (x86)" stay open; an empty path is not protected.
    const Case cases[] = {
        {"/usr", true},
        {"/usr/share/backgrounds", true},
        {"/usr2/photos", false},
        {"/etc/", true},
        {"/variety/photos", false},
        {"/var/lib/x", true},
        {"/lib64/x", true},
        {"/run/user/1000/photos", true},
        {"/run/media/u/CARD/DCIM", false},
        {"/media/u/CARD/DCIM", false},
        {"/home/u/Pictures/Trip", false},
        {trash + "/files/Trip", true},
        {"/media/u/CARD/.Trash-1000/files/Trip", true},
        {"/home/u/.Trashy/Trip", false},
        {"/mnt/disk/lost+found/#1234", true},
        {"/home/u/MyRECYCLERpictures", true},
        {"/media/u/USB/$Recycle.Bin/S-1-5", true},
        {winDisk + "/WINDOWS/Photos", true},
        {winDisk + "/Windows2", false},
        {winDisk + "/Program Files", true},
        {winDisk + "/Program Files (x86)/App", false},
        {winDisk + "/System Volume Information/x", true},
        {winDisk + "/Users/Bob/Pictures", false},
        {QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(protectedFolders.isProtected(c.path), c.isProtected) << qPrintable(c.path);
}

TEST(ProtectedFolders, ALinkIntoASystemFolderIsProtectedAndTheUserIsTold)
{
    const QString link = test::tempDir() + QStringLiteral("/config");
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc"), link));
    ProtectedFolders protectedFolders(QStringLiteral("/nonexistent/Trash"));
    // The link to /etc is resolved, so it is protected, and one restriction message of nine lines
    // is shown.
    EXPECT_TRUE(protectedFolders.CheckProtectedFolder(link));
    ASSERT_EQ(test::prompt().shown().size(), 1);
    EXPECT_EQ(test::prompt().shown().at(0).title, QStringLiteral("フォルダ書き込み/削除の制限"));
    EXPECT_EQ(test::prompt().shown().at(0).text.split(QStringLiteral("\r\n")).size(), 9);
    // An unprotected folder returns false and shows nothing more.
    EXPECT_FALSE(protectedFolders.CheckProtectedFolder(test::tempDir()));
    EXPECT_EQ(test::prompt().shown().size(), 1);
}

// "/" and the home folder itself never become albums, as given or through a link; the
// folders in the home folder do. Neither is protected from the other folder commands.
TEST(ProtectedFolders, TheRootAndTheHomeFolderItselfAreNeverMadeAlbums)
{
    const QString home = QDir::homePath();
    const QString pictures = home + QStringLiteral("/Pictures");
    QDir().mkpath(pictures);
    const QString linkToHome = test::tempDir() + QStringLiteral("/home-link");
    ASSERT_TRUE(QFile::link(home, linkToHome));
    ProtectedFolders protectedFolders(QStringLiteral("/nonexistent/Trash"));
    const struct
    {
        QString path;
        bool refused;
    } cases[] = {
        {QStringLiteral("/"), true},        {QStringLiteral("//"), true}, {home, true},
        {home + QStringLiteral("/"), true}, {linkToHome, true},           {pictures, false},
        {QStringLiteral("/etc"), true},     {test::tempDir(), false},
    };
    for (const auto& c : cases) {
        test::prompt().clear();
        EXPECT_EQ(protectedFolders.RefuseNewAlbum(c.path), c.refused) << qPrintable(c.path);
        EXPECT_EQ(test::prompt().shown().size(), c.refused ? 1 : 0) << qPrintable(c.path);
        EXPECT_EQ(protectedFolders.isProtectedForAlbum(c.path), c.refused) << qPrintable(c.path);
    }
    EXPECT_FALSE(protectedFolders.isProtected(home));
}

TEST(ProtectedFolders, AviHeaderTest)
{
    const QString dir = test::tempDir();
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool avi;
    };
    // The file must hold RIFF at the start and "AVI " at byte 8. Twelve bytes are enough and
    // eleven are not, a WAVE form is refused, and a missing file gives false.
    const Case cases[] = {
        {"movie", QByteArray("RIFF\x10\0\0\0AVI LIST", 16), true},
        {"exact12", QByteArray("RIFF\0\0\0\0AVI ", 12), true},
        {"wave", QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16), false},
        {"short", QByteArray("RIFF\0\0\0\0AVI", 11), false},
        {"jpeg", test::tinyJpeg(4, 4), false},
    };
    for (const Case& c : cases) {
        test::writeFile(dir + "/" + c.name, c.bytes);
        EXPECT_EQ(ProtectedFolders::IsAviFile(dir + "/" + c.name), c.avi) << c.name;
    }
    EXPECT_FALSE(ProtectedFolders::IsAviFile(dir + "/missing"));
}

TEST(ProtectedFolders, BareMoviesGetAviWithoutReplacingAnything)
{
    const QString dir = test::tempDir();
    const QByteArray avi("RIFF\x10\0\0\0AVI LIST", 16);
    test::writeFile(dir + "/clip", avi);
    test::writeFile(dir + "/sound", QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16));
    test::writeFile(dir + "/clip.dat", avi);
    test::writeFile(dir + "/taken", avi);
    test::writeFile(dir + "/taken.avi", "earlier file");

    // Only extensionless files with an AVI header get ".avi" appended. The WAVE file, the file
    // with another extension and the one whose .avi name is taken stay as they were, and the
    // existing taken.avi keeps its content.
    ProtectedFolders::RenameBareAviFiles(dir);
    EXPECT_TRUE(QFileInfo::exists(dir + "/clip.avi"));
    EXPECT_FALSE(QFileInfo::exists(dir + "/clip"));
    EXPECT_TRUE(QFileInfo::exists(dir + "/sound"));
    EXPECT_TRUE(QFileInfo::exists(dir + "/clip.dat"));
    EXPECT_TRUE(QFileInfo::exists(dir + "/taken"));
    EXPECT_EQ(test::readFile(dir + "/taken.avi"), QByteArray("earlier file"));

    ProtectedFolders::RenameBareAviFiles(dir + "/missing"); // nothing to list: no failure
}
