/*
 * Tests the print maker's files on disk: the exact bytes of a default condition file, the size of
 * an empty list file, and list and user print sizes read back as written. It also checks that
 * damaged or foreign files read back as empty or default, and that a write that fails, is killed
 * or finds the disk full leaves the previous file as it was. Each test starts from preparedPaths,
 * writes through the Write functions, then compares raw bytes or reads back through the matching
 * Read functions. The kill case forks a child that dies inside the writer's step hook; the
 * full-disk case injects ENOSPC.
 */
#include "app/printing/printmaker/printmakerfiles.h"

#include "control/base/signature.h"
#include "platform/fs/attributes.h"
#include "platform/fs/safewrite.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

using namespace zv;

namespace {

// Makes a data folder under the test's temporary folder and lets the paths create their own
// folders; a failed prepare is recorded but still returns the paths.
PrintMakerPaths preparedPaths()
{
    const QString data = test::tempDir() + QStringLiteral("/data");
    QDir().mkpath(data);
    const PrintMakerPaths paths = PrintMakerPaths::forDataFolder(data);
    EXPECT_TRUE(paths.prepare());
    return paths;
}

// Stops the process the moment the new file is whole under its temporary name, before it
// takes the old one's place.
void killAtFirstStep()
{
    ::raise(SIGKILL);
}

// Builds a byte array from small integers, so the expected file contents below read as plain hex.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

} // namespace

TEST(PrintMakerFiles, FreshFolderWritesTheDefaultsAndAnEmptyListByteForByte)
{
    const PrintMakerPaths paths = preparedPaths();
    // The info folder must carry the hidden attribute, while the folder of picture copies must
    // not.
    EXPECT_TRUE(fileAttributes(paths.PrintInfoFolder) & Attr::Hidden);
    EXPECT_FALSE(fileAttributes(paths.PrintFolder) & Attr::Hidden);

    PrintCondition cond;
    // Set away from zero, so this value must have been replaced for the written bytes to match.
    cond.SizeNo = 9;
    ReadPrintCondition(paths, cond); // no file: the defaults
    ASSERT_TRUE(WritePrintCondition(paths, cond));
    QByteArray expected = orvi::signatureBytes();
    expected += bytes({0x05, 0x00});
    for (int i = 0; i < 6; ++i)
        expected += bytes({0x01, 0x00});
    expected += bytes({0x0E, 0x00, 0x0C, 0x00, 0x0C, 0x00});
    for (int i = 0; i < 3; ++i)
        expected += bytes({0xFF, 0xFF, 0xFF, 0x00});
    expected += bytes({0x01, 0x00, 0x00, 0x00, 0x00, 0x00});
    expected += bytes({0x00, 0x00, 0x00, 0x40, 0x01, 0x00, 0x9A, 0x99, 0x99, 0x3F,
                       0x00, 0x00, 0x00, 0x40, 0x01, 0x00, 0x00, 0x00, 0x00, 0x40});
    // After the signature come 2 + 12 + 6 + 12 + 6 + 20 = 58 listed bytes, so the size check of 93
    // also fixes the signature at 35 bytes.
    EXPECT_EQ(test::readFile(paths.PrintConditionPath), expected);
    EXPECT_EQ(expected.size(), 93);

    PrintList list;
    ASSERT_TRUE(WritePrintInfo(paths, list));
    // Even an empty list produces a file of this size.
    EXPECT_EQ(QFileInfo(paths.PrintInfoPath).size(), 31237);
}

TEST(PrintMakerFiles, ListAndUserSizesComeBackAsWritten)
{
    const PrintMakerPaths paths = preparedPaths();
    auto list = std::make_unique<PrintList>();
    list->PrintN = 2;
    list->PrintAlbFolders[0] = QStringLiteral("/albums/旅行");
    list->PrintFileNames[0] = QStringLiteral("IMG_0001.JPG");
    list->PrintPics[0].FileName = QStringLiteral("IMG_0001JPG.JPG");
    list->PrintPics[0].Title = QStringLiteral("富士山");
    list->PrintCopies[0] = 3;
    list->PrintedCopies[0] = 7;
    list->PrintCopies[1] = 1;
    ASSERT_TRUE(WritePrintInfo(paths, *list));
    auto read = std::make_unique<PrintList>();
    ReadPrintInfo(paths, *read);
    EXPECT_EQ(read->PrintN, 2);
    EXPECT_EQ(read->PrintAlbFolders[0], QStringLiteral("/albums/旅行"));
    EXPECT_EQ(read->PrintPics[0].Title, QStringLiteral("富士山"));
    EXPECT_EQ(read->PrintCopies[0], 3);
    EXPECT_EQ(read->PrintedCopies[0], 7);

    PrintTables tables;
    tables.InitPrintSizeTable();
    UserPrintSizeTable user{};
    // With no user sizes file, the read falls back to the table's own rows, so user[1] carries the
    // table's default name.
    ReadUserPrintSizes(paths, user, tables); // no file: the table's rows
    EXPECT_EQ(user[1].Name, QStringLiteral("ﾕｰｻﾞｰ2"));
    user[1] = PrintSizeEntry{QStringLiteral("名刺大"), 91, 55, 6};
    ASSERT_TRUE(WriteUserPrintSizes(paths, user));
    // The table is reset first, so row 13 can only get the new name from the file just written.
    tables.InitPrintSizeTable();
    UserPrintSizeTable again{};
    ReadUserPrintSizes(paths, again, tables);
    // User row 1 lands in table row 13 and row 0 stays in row 12, so user row i maps to table row
    // 12 + i.
    EXPECT_EQ(tables.PrintSizes[13].Name, QStringLiteral("名刺大"));
    EXPECT_EQ(tables.PrintSizes[13].Width, 91.0f);
    EXPECT_EQ(tables.PrintSizes[12].Name, QStringLiteral("ﾕｰｻﾞｰ1"));
}

TEST(PrintMakerFiles, DamagedOrForeignFilesFallBackSilently)
{
    const PrintMakerPaths paths = preparedPaths();
    auto list = std::make_unique<PrintList>();
    list->PrintN = 1;
    list->PrintCopies[0] = 1;
    ASSERT_TRUE(WritePrintInfo(paths, *list));
    QByteArray good = test::readFile(paths.PrintInfoPath);

    struct Case
    {
        const char* what;
        QByteArray file;
    };
    QByteArray n301 = good;
    // Bytes 35 and 36 follow the 35-byte signature and hold PrintN as a little-endian 16-bit
    // value: 301 gives 45 and 1.
    n301[35] = char(301 & 0xFF);
    n301[36] = char(301 >> 8);
    QByteArray longText = good;
    // Bytes 37 and 38 become 0x7FFF, a length of 32767 for the first text, far beyond the file's
    // end.
    longText[37] = char(0xFF); // the first folder's length runs past the end
    longText[38] = char(0x7F);
    QByteArray foreign = good;
    foreign[0] = 'X';
    const Case cases[] = {{"PrintN 301", n301},
                          {"a text longer than the file", longText},
                          {"cut short", good.left(good.size() - 10)},
                          {"a foreign signature", foreign}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(test::writeFile(paths.PrintInfoPath, c.file));
        auto read = std::make_unique<PrintList>();
        // Starting from 5, a result of 0 shows the read reset the list rather than leaving it as
        // it was.
        read->PrintN = 5;
        ReadPrintInfo(paths, *read);
        EXPECT_EQ(read->PrintN, 0);
    }

    // The signature is compared without regard to case.
    PrintCondition cond;
    cond.TitlePoint = 20;
    ASSERT_TRUE(WritePrintCondition(paths, cond));
    QByteArray lower = test::readFile(paths.PrintConditionPath);
    // Lowercases the first 27 bytes, all of which lie within the signature.
    for (int i = 0; i < 27; ++i)
        lower[i] = char(QChar::toLower(uint(lower[i])));
    ASSERT_TRUE(test::writeFile(paths.PrintConditionPath, lower));
    PrintCondition read;
    ReadPrintCondition(paths, read);
    EXPECT_EQ(read.TitlePoint, 20);
    // A file cut to 60 bytes must reset every field, including the TitlePoint of 20 just read
    // back.
    ASSERT_TRUE(test::writeFile(paths.PrintConditionPath, lower.left(60)));
    ReadPrintCondition(paths, read);
    EXPECT_EQ(read, PrintCondition{});
}

TEST(PrintMakerFiles, AFailedWriteLeavesTheOldFile)
{
    const PrintMakerPaths paths = preparedPaths();
    auto list = std::make_unique<PrintList>();
    list->PrintN = 1;
    list->PrintCopies[0] = 2;
    ASSERT_TRUE(WritePrintInfo(paths, *list));
    const QByteArray before = test::readFile(paths.PrintInfoPath);

    // A text the file cannot hold stops the writer before anything reaches the disk.
    list->PrintPics[0].Title = QStringLiteral("Café ☃ \U0001F600");
    // The write refuses the title before touching the disk, so the earlier file keeps every byte.
    EXPECT_FALSE(WritePrintInfo(paths, *list));
    EXPECT_EQ(test::readFile(paths.PrintInfoPath), before);

    // A folder that cannot be written to: the old file stays whole.
    list->PrintPics[0].Title.clear();
    list->PrintCopies[0] = 9;
    // Read and execute only on the folder, so neither a temporary nor a replacement can be created
    // in it.
    QFile::setPermissions(paths.PrintInfoFolder, QFile::ReadOwner | QFile::ExeOwner);
    const bool written = WritePrintInfo(paths, *list);
    // Permissions are restored before any check, so a failing expectation cannot leave the folder
    // unwritable for later cleanup.
    QFile::setPermissions(paths.PrintInfoFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Where the permissions do not stop the write, as when running as root, there is no failure to
    // check.
    if (!written) {
        EXPECT_EQ(test::readFile(paths.PrintInfoPath), before);
    }
}

TEST(PrintMakerFiles, AWriteKilledMidwayOrOnAFullDiskLeavesTheOldFile)
{
    const PrintMakerPaths paths = preparedPaths();
    auto list = std::make_unique<PrintList>();
    list->PrintN = 1;
    list->PrintFileNames[0] = QStringLiteral("IMG_0001.JPG");
    list->PrintCopies[0] = 2;
    ASSERT_TRUE(WritePrintInfo(paths, *list));
    const QByteArray before = test::readFile(paths.PrintInfoPath);

    list->PrintN = 2;
    list->PrintFileNames[1] = QStringLiteral("IMG_0002.JPG");
    list->PrintCopies[0] = 9;
    // The child runs the write with the hook set, so SIGKILL arrives once the temporary is
    // complete; _exit is reached only if the hook never fires.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setFileStepHookForTests(&killAtFirstStep);
        WritePrintInfo(paths, *list);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer was stopped midway";
    EXPECT_EQ(test::readFile(paths.PrintInfoPath), before);
    auto read = std::make_unique<PrintList>();
    ReadPrintInfo(paths, *read);
    EXPECT_EQ(read->PrintN, 1);
    EXPECT_EQ(read->PrintCopies[0], 2);
    // What the killed writer left is only its temporary, which the next start removes.
    const QStringList left =
        QDir(paths.PrintInfoFolder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    // The old file and the killed writer's temporary.
    EXPECT_EQ(left.size(), 2);
    // Exactly one leftover is removed, leaving the old file in place.
    EXPECT_EQ(removeLeftovers(paths.PrintInfoFolder), 1);

    // Every write now fails with ENOSPC until the failure is reset to 0 below.
    setWriteFailureForTests(ENOSPC);
    EXPECT_FALSE(WritePrintInfo(paths, *list));
    EXPECT_FALSE(WritePrintCondition(paths, PrintCondition{}));
    setWriteFailureForTests(0);
    EXPECT_EQ(test::readFile(paths.PrintInfoPath), before);
    // This test never wrote a condition file, so a failed write must not create one.
    EXPECT_FALSE(QFileInfo::exists(paths.PrintConditionPath));
}
