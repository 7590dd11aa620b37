// The HTML page maker's work files: their exact sizes and bytes, what a reader accepts, and
// that a failed or refused save never damages the file already there.
#include "app/web/htmlmaker/htmlrecords.h"
#include "control/base/signature.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

using namespace zv;

namespace {

// Each test gets the paths under its temporary data folder, with prepare() expected to succeed
// first.
HtmlMakerPaths preparedPaths()
{
    const HtmlMakerPaths paths = HtmlMakerPaths::forDataFolder(test::tempDir());
    EXPECT_TRUE(paths.prepare());
    return paths;
}

// Entry 0 is a picture with a Japanese title, a source folder and file, and a made name. Entry 1
// is a text area with two lines, a colour and a padding. Its picture slot also holds a TakeDate,
// which must survive the round trip.
std::unique_ptr<HtmlEntryList> listWithPictureAndTextArea()
{
    auto list = std::make_unique<HtmlEntryList>();
    list->EntryN = 2;
    list->EntryPics[0].FileName = QStringLiteral("AJPG.JPG");
    list->EntryPics[0].Title = QStringLiteral("海の写真");
    list->EntrySourceFolders[0] = QStringLiteral("/albums/X");
    list->EntrySourceFiles[0] = QStringLiteral("A.JPG");
    list->EntryCreateNames[0] = QStringLiteral("AJPG.jpg");
    list->EntryPics[1].TakeDate = 45000.5;
    list->EntryTextAreas[1] = HtmlTextArea::defaults();
    list->EntryTextAreas[1].Text = QStringLiteral("一行目\r\n二行目");
    list->EntryTextAreas[1].ForeColor = 0x123456;
    list->EntryTextAreas[1].Padding = 9;
    return list;
}

// The record bytes carry no signature. Prepending it lets the cases below change offsets 0 and 1
// of the record, where the entry count sits.
QByteArray withSignature(const QByteArray& body)
{
    return orvi::signatureBytes() + body;
}

// Puts a lead byte followed by a byte no character has over the end of the text in the file.
QByteArray damageText(const QString& path, const QByteArray& text)
{
    QByteArray bytes = test::readFile(path);
    const qsizetype at = bytes.indexOf(text);
    EXPECT_GT(at, 0) << text.toStdString();
    bytes[at + text.size() - 2] = char(0x81);
    bytes[at + text.size() - 1] = char(0x20);
    EXPECT_TRUE(test::writeFile(path, bytes));
    return bytes;
}

} // namespace

TEST(HtmlWorkFiles, DefaultSettingsAndAnEmptyListHaveTheirFixedSizes)
{
    const HtmlMakerPaths paths = preparedPaths();
    HtmlPageCondition cond;
    cond.ThumbRows = 2;
    ASSERT_TRUE(SaveHtmlCondition(paths, cond));
    const QByteArray condBytes = test::readFile(paths.HtmlConditionPath);
    // The settings file is always 201 bytes. Values are little-endian: ThumbRows 2 is 02 00 at
    // offset 77, and DispWidth 1024 (0x400) is 00 04 00 00 at offset 45.
    ASSERT_EQ(condBytes.size(), 201);
    EXPECT_EQ(condBytes.mid(77, 2), QByteArray("\x02\x00", 2));         // ThumbRows
    EXPECT_EQ(condBytes.mid(45, 4), QByteArray("\x00\x04\x00\x00", 4)); // DispWidth 1024

    auto list = std::make_unique<HtmlEntryList>();
    ASSERT_TRUE(SaveHtmlInfo(paths, *list));
    // With an empty list the entries file is 42037 bytes. The count is stored as two little-endian
    // bytes at offset 35.
    EXPECT_EQ(QFileInfo(paths.HtmlInfoPath).size(), 42037);
    list->EntryN = 5;
    ASSERT_TRUE(SaveHtmlInfo(paths, *list));
    EXPECT_EQ(test::readFile(paths.HtmlInfoPath).mid(35, 2), QByteArray("\x05\x00", 2));
}

TEST(HtmlWorkFiles, SettingsAndEntriesComeBackAsSaved)
{
    const HtmlMakerPaths paths = preparedPaths();
    HtmlPageCondition cond;
    cond.PageTitle = QStringLiteral("夏休み");
    cond.OverScan = 1.06f;
    cond.SpareInt1 = 99; // spare values are carried, not reset
    cond.ExCondition[2] = QVariant(int(7));
    ASSERT_TRUE(SaveHtmlCondition(paths, cond));
    HtmlPageCondition read;
    // A title set beforehand shows that loading replaces the field rather than skipping it.
    // OverScan must come back exactly, and the spare values must be carried as they are.
    read.PageTitle = QStringLiteral("old");
    LoadHtmlCondition(paths, read);
    EXPECT_EQ(read, cond);

    const auto list = listWithPictureAndTextArea();
    ASSERT_TRUE(SaveHtmlInfo(paths, *list));
    auto back = std::make_unique<HtmlEntryList>();
    LoadHtmlInfo(paths, *back);
    ASSERT_EQ(back->EntryN, 2);
    EXPECT_EQ(back->EntryPics[0].Title, QStringLiteral("海の写真"));
    EXPECT_EQ(back->EntryCreateNames[0], QStringLiteral("AJPG.jpg"));
    // Entry 1 comes back as a text area and still holds its TakeDate.
    EXPECT_TRUE(back->isTextArea(1));
    EXPECT_EQ(back->EntryPics[1].TakeDate, 45000.5);
    EXPECT_EQ(back->EntryTextAreas[1], list->EntryTextAreas[1]);
}

// A text with a damaged byte (a title, a source folder, a text area) is saved again with the
// bytes it was read with: the files can always be saved, and keep what they held.
TEST(HtmlWorkFiles, DamagedTextsAreSavedAsTheyWereRead)
{
    const HtmlMakerPaths paths = preparedPaths();
    HtmlPageCondition cond;
    cond.PageTitle = QStringLiteral("Title");
    ASSERT_TRUE(SaveHtmlCondition(paths, cond));
    // The damaged title cannot decode to "Title". Saving it again must give back the exact damaged
    // bytes; why receives the reason if the save fails.
    const QByteArray condBytes = damageText(paths.HtmlConditionPath, "Title");
    HtmlPageCondition read;
    LoadHtmlCondition(paths, read);
    ASSERT_NE(read.PageTitle, cond.PageTitle);
    QString why;
    ASSERT_TRUE(SaveHtmlCondition(paths, read, &why)) << why.toStdString();
    EXPECT_EQ(test::readFile(paths.HtmlConditionPath), condBytes);

    const auto list = listWithPictureAndTextArea();
    list->EntryTextAreas[1].Text = QStringLiteral("Area");
    ASSERT_TRUE(SaveHtmlInfo(paths, *list));
    // damageText reads the file as it is at that moment. infoBytes therefore holds both the
    // damaged source folder and the damaged text area.
    damageText(paths.HtmlInfoPath, "/albums/X");
    const QByteArray infoBytes = damageText(paths.HtmlInfoPath, "Area");
    auto back = std::make_unique<HtmlEntryList>();
    LoadHtmlInfo(paths, *back);
    ASSERT_EQ(back->EntryN, 2);
    ASSERT_TRUE(SaveHtmlInfo(paths, *back, &why)) << why.toStdString();
    EXPECT_EQ(test::readFile(paths.HtmlInfoPath), infoBytes);
}

TEST(HtmlWorkFiles, UnusableFilesGiveTheDefaultsAndAnEmptyList)
{
    const HtmlMakerPaths paths = preparedPaths();
    HtmlPageCondition defaults;
    const QByteArray goodCond = HtmlConditionBytes(defaults);
    const auto good = listWithPictureAndTextArea();
    const QByteArray goodInfo = HtmlInfoBytes(*good);

    // Builds valid record bytes, without the signature, from the test list after one change.
    auto infoWith = [&](auto change) {
        auto list = listWithPictureAndTextArea();
        change(*list);
        QByteArray bytes = HtmlInfoBytes(*list);
        return bytes;
    };
    // 0x012D little-endian is 301, one more than the 300 the reader accepts.
    QByteArray countTooLarge = goodInfo;
    countTooLarge[0] = char(0x2D); // 301
    countTooLarge[1] = char(0x01);
    // Read as a signed 16-bit value, FF FF is -1.
    QByteArray countNegative = goodInfo;
    countNegative[0] = char(0xFF);
    countNegative[1] = char(0xFF);
    QByteArray foreign = withSignature(goodInfo);
    foreign[3] = 'X';
    // The first 27 bytes are uppercased, and the file is still used with its 2 entries.
    QByteArray upper = withSignature(goodInfo);
    for (int i = 0; i < 27; ++i)
        upper[i] = QChar::fromLatin1(upper[i]).toUpper().toLatin1();

    const struct
    {
        const char* what;
        QByteArray fileBytes;
        int entries; // -1: the file is used
    } cases[] = {
        {"signature in other case", upper, 2},
        {"foreign signature", foreign, 0},
        {"cut short", withSignature(goodInfo.left(goodInfo.size() - 3)), 0},
        {"count above 300", withSignature(countTooLarge), 0},
        {"negative count", withSignature(countNegative), 0},
        {"work name leaving the folder",
         withSignature(infoWith([](HtmlEntryList& l) { l.EntryPics[0].FileName = QStringLiteral("../a.JPG"); })), 0},
        {"create name with a folder",
         withSignature(infoWith([](HtmlEntryList& l) { l.EntryCreateNames[0] = QStringLiteral("sub/a.jpg"); })), 0},
    };
    // The list starts with 7 entries, so a rejected file shows by resetting it to 0 rather than
    // leaving it untouched.
    for (const auto& c : cases) {
        ASSERT_TRUE(test::writeFile(paths.HtmlInfoPath, c.fileBytes));
        auto list = std::make_unique<HtmlEntryList>();
        list->EntryN = 7;
        LoadHtmlInfo(paths, *list);
        EXPECT_EQ(list->EntryN, c.entries) << c.what;
    }

    // Only 100 bytes of the 201-byte record remain. The whole record falls back to its defaults,
    // PageName included.
    ASSERT_TRUE(test::writeFile(paths.HtmlConditionPath, withSignature(goodCond.left(100))));
    HtmlPageCondition cond;
    cond.PageName = QStringLiteral("kept?");
    LoadHtmlCondition(paths, cond);
    EXPECT_EQ(cond, defaults) << "a short file gives the defaults, not a half-read record";

    // With the work folder gone, the file is missing and loading again gives the defaults.
    QDir(paths.WorkSFolder).removeRecursively();
    cond.PageName = QStringLiteral("x");
    LoadHtmlCondition(paths, cond);
    EXPECT_EQ(cond, defaults);
}

TEST(HtmlWorkFiles, AFailedSaveKeepsTheFileThatWasThere)
{
    const HtmlMakerPaths paths = preparedPaths();
    HtmlPageCondition cond;
    cond.PageTitle = QStringLiteral("first");
    ASSERT_TRUE(SaveHtmlCondition(paths, cond));
    const QByteArray before = test::readFile(paths.HtmlConditionPath);

    cond.PageTitle = QStringLiteral("emoji 😀 cannot be stored");
    // The title holds an emoji, so the save is refused and the earlier file stays byte for byte.
    // No file with "zvtmp" in its name may be left behind, hidden ones included.
    EXPECT_FALSE(SaveHtmlCondition(paths, cond));
    EXPECT_EQ(test::readFile(paths.HtmlConditionPath), before);
    const QStringList leftovers = QDir(paths.WorkSFolder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : leftovers)
        EXPECT_FALSE(name.contains(QStringLiteral("zvtmp"))) << name.toStdString();
}

TEST(HtmlWorkFiles, ResetEmptiesTheWorkAlbumButKeepsItsFolders)
{
    const HtmlMakerPaths paths = preparedPaths();
    ASSERT_TRUE(test::writeFile(paths.WorkAlbumFolder + QStringLiteral("/AJPG.JPG"), test::tinyJpeg(8, 8)));
    ASSERT_TRUE(test::writeFile(paths.WorkSFolder + QStringLiteral("/AJPGJPGsj.jpg"), test::tinyJpeg(8, 8)));
    HtmlPageCondition cond;
    ASSERT_TRUE(SaveHtmlCondition(paths, cond));
    auto list = listWithPictureAndTextArea();
    ASSERT_TRUE(SaveHtmlInfo(paths, *list));
    cond.SpareInt1 = 3;
    cond.PageName = QStringLiteral("album");

    // Reset returns the settings and the list to their defaults and clears text area 1 to an empty
    // HtmlTextArea, not to the text-area defaults. It deletes the work pictures, both record files
    // and the S-folder image, but keeps the folders.
    ResetHtmlWorkArea(paths, cond, *list);
    EXPECT_EQ(cond, HtmlPageCondition{});
    EXPECT_EQ(list->EntryN, 0);
    EXPECT_TRUE(list->EntryTextAreas[1] == HtmlTextArea{});
    EXPECT_TRUE(QFileInfo(paths.WorkSFolder).isDir());
    EXPECT_EQ(QDir(paths.WorkAlbumFolder).entryList(QDir::Files).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(paths.HtmlInfoPath));
    EXPECT_FALSE(QFileInfo::exists(paths.HtmlConditionPath));
    EXPECT_FALSE(QFileInfo::exists(paths.WorkSFolder + QStringLiteral("/AJPGJPGsj.jpg")));
}
