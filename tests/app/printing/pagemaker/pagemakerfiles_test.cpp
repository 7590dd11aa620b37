/*
 * Checks how the page maker's settings and page list are read from and written to their files
 * under PageMakerPaths. Each file starts with the 35-byte signature, followed by a record. The
 * settings record has a fixed size and field offsets checked byte for byte, while the list record
 * holds 300 elements of every array. Reading checks the values and falls back as a whole: settings
 * that cannot be ours become the defaults, and a damaged or foreign list becomes empty while the
 * texts held in memory stay. Writes either replace the old file whole or leave it untouched, and
 * reading the settings also copies the user grids into the layout table's V12 and H12 rows.
 */
#include "app/printing/pagemaker/pagemakerfiles.h"

#include "control/base/signature.h"
#include "platform/fs/attributes.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <memory>

using namespace zv;

namespace {

PageMakerPaths preparedPaths()
{
    // Every call uses the same data folder under the temporary directory. prepare must succeed so
    // that later reads and writes find the folders.
    const QString data = test::tempDir() + QStringLiteral("/data");
    QDir().mkpath(data);
    const PageMakerPaths paths = PageMakerPaths::forDataFolder(data);
    EXPECT_TRUE(paths.prepare());
    return paths;
}

// Builds raw bytes from small integers, so expected file contents can be written as they lie in
// the file.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// A layout table filled by InitPageLayoutTable. Its rows 4 and 9 are the V12 and H12 user grids
// that the settings fill.
PrintTables layoutTable()
{
    PrintTables tables;
    tables.InitPageLayoutTable();
    return tables;
}

} // namespace

TEST(PageMakerFiles, FreshDataFolderWritesTheDefaultsAndAnEmptyListByteForByte)
{
    const PageMakerPaths paths = preparedPaths();
    EXPECT_TRUE(paths.PageFolder.endsWith(QStringLiteral("/data/PageMaker3")));
    EXPECT_TRUE(fileAttributes(paths.PageInfoFolder) & Attr::Hidden);
    EXPECT_FALSE(fileAttributes(paths.PageFolder) & Attr::Hidden);

    PrintTables tables = layoutTable();
    PageCondition cond;
    cond.LayoutNo = 7;
    cond.BindWidth = 3;
    // With no file, ReadPageCondition overwrites every field with the defaults, including the
    // LayoutNo and BindWidth set above. The default layout is the V6 row.
    ReadPageCondition(paths, cond, tables); // no file: the defaults
    EXPECT_EQ(cond, PageCondition{});
    EXPECT_EQ(tables.PageLayouts[size_t(cond.LayoutNo)].Name, QStringLiteral("V6"));
    ASSERT_TRUE(WritePageCondition(paths, cond));
    const QByteArray file = test::readFile(paths.PageConditionPath);
    // 35 bytes of signature plus a 94-byte record.
    ASSERT_EQ(file.size(), 129);
    EXPECT_EQ(file.left(35), orvi::signatureBytes());
    // These offsets count from the start of the file, so each is 35 more than the record offset
    // used in the later settings test. The outer margin at 85 is record offset 50, and the binding
    // side at 123 is 88.
    struct Expected
    {
        int offset;
        QByteArray bytes;
    } const expected[] = {
        {35, bytes({0x03, 0x00, 0x03, 0x00, 0x04, 0x00, 0x04, 0x00, 0x03, 0x00, 0x02, 0x00})},
        {59, bytes({0x0C, 0x00, 0x0A, 0x00, 0x0A, 0x00})},  // title, comment and date points
        {65, bytes({0, 0, 0, 0, 0, 0, 0, 0})},              // title and comment black
        {73, bytes({0xFF, 0xFF, 0xFF, 0x00})},              // the date white
        {85, bytes({0x00, 0x00, 0xA0, 0x40})},              // outer margin 5
        {89, bytes({0x00, 0x00, 0x00, 0x40})},              // text shift 2
        {93, bytes({0x9A, 0x99, 0x99, 0x3F})},              // overscan 1.2
        {97, bytes({0x00, 0x00, 0x00, 0x40})},              // photo space 2
        {101, bytes({0x01, 0x00, 0x10, 0x00})},             // page title on, 16 points
        {109, bytes({0x01, 0x00, 0x01, 0x00, 0x0E, 0x00})}, // bold title, page comment on, 14 points
        {121, bytes({0x00, 0x00, 0x00, 0x00})},             // no binding margin, on the left
        {125, bytes({0x00, 0x00, 0xC8, 0x41})},             // binding width 25
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.offset);
        EXPECT_EQ(file.mid(e.offset, e.bytes.size()).toHex(' '), e.bytes.toHex(' '));
    }

    // The fresh list: every one of the 300 elements of every array, emptied ones too.
    auto list = std::make_unique<PageList>();
    auto texts = std::make_unique<PageTexts>();
    ReadPageInfo(paths, *list, *texts);
    ASSERT_TRUE(WritePageInfo(paths, *list, *texts));
    // Writing the freshly read empty list gives a file of fixed size, since every array is written
    // in full whatever PageN is.
    EXPECT_EQ(QFileInfo(paths.PageInfoPath).size(), 39637);
}

TEST(PageMakerFiles, ListTextsAndSettingsComeBackAsWritten)
{
    const PageMakerPaths paths = preparedPaths();
    auto list = std::make_unique<PageList>();
    auto texts = std::make_unique<PageTexts>();
    list->PageN = 2;
    list->PageAlbFolders[0] = QStringLiteral("/albums/旅行");
    list->PageFileNames[0] = QStringLiteral("IMG_0001.JPG");
    list->PagePics[0].FileName = QStringLiteral("IMG_0001JPG.JPG");
    list->PagePics[0].Title = QStringLiteral("富士山");
    texts->PageTitles[0] = QStringLiteral("夏の旅");
    texts->PageComments[299] = QStringLiteral("最後の頁");
    PageTextArea area = NewPageTextArea();
    area.Text = QStringLiteral("一行目\r\n二行目");
    area.FontItalic = 1;
    area.ForeColor = 0x0000FF;
    area.VertAlign = 2;
    texts->PageTextAreas[1] = area;
    ASSERT_TRUE(WritePageInfo(paths, *list, *texts));

    auto readList = std::make_unique<PageList>();
    auto readTexts = std::make_unique<PageTexts>();
    readTexts->PageTextAreas[5] = NewPageTextArea(); // emptied by the read
    ReadPageInfo(paths, *readList, *readTexts);
    EXPECT_EQ(readList->PageN, 2);
    EXPECT_EQ(readList->PageAlbFolders[0], QStringLiteral("/albums/旅行"));
    EXPECT_EQ(readList->PageFileNames[0], QStringLiteral("IMG_0001.JPG"));
    EXPECT_EQ(readList->PagePics[0].Title, QStringLiteral("富士山"));
    EXPECT_TRUE(readList->PagePics[1].FileName.isEmpty()) << "entry 1 is the text area";
    EXPECT_EQ(readTexts->PageTitles[0], QStringLiteral("夏の旅"));
    EXPECT_EQ(readTexts->PageComments[299], QStringLiteral("最後の頁"));
    EXPECT_EQ(readTexts->PageTextAreas[1], area);
    EXPECT_EQ(readTexts->PageTextAreas[5], PageTextArea{});

    // The text area's record: two texts, then five Integers, two Longs, three Integers.
    const QByteArray file = test::readFile(paths.PageInfoPath);
    // contains only checks that these bytes appear somewhere, so the record's field order and
    // values are checked but not its position.
    const QByteArray tail = bytes({0x0A, 0x00, 0,    0,    0x01, 0x00, 0,    0,    0,    0,    0xFF, 0,
                                   0,    0,    0xFF, 0xFF, 0xFF, 0x00, 0x02, 0x00, 0x1C, 0x00, 0x71, 0x00});
    EXPECT_TRUE(file.contains(tail));

    // Settings: the user grids reach the layout rows, which keep their names.
    PrintTables tables = layoutTable();
    PageCondition cond;
    cond.V12XN = 5;
    cond.V12YN = 6;
    cond.H12XN = 10;
    cond.H12YN = 1;
    cond.LayoutNo = 4;
    cond.BindMargin = 1;
    cond.BindSide = 3;
    cond.BindWidth = 12.5f;
    cond.PageCommentColor = 0x123456;
    ASSERT_TRUE(WritePageCondition(paths, cond));
    PageCondition read;
    ReadPageCondition(paths, read, tables);
    EXPECT_EQ(read, cond);
    EXPECT_EQ(tables.PageLayouts[4].Name, QStringLiteral("V12"));
    EXPECT_EQ(tables.PageLayouts[4].XN, 5);
    EXPECT_EQ(tables.PageLayouts[4].YN, 6);
    EXPECT_EQ(tables.PageLayouts[9].Name, QStringLiteral("H12"));
    EXPECT_EQ(tables.PageLayouts[9].XN, 10);
    EXPECT_EQ(tables.PageLayouts[9].YN, 1);

    // The defaults put the user grids back as well.
    SetPageMakerDefaults(read, tables);
    EXPECT_EQ(tables.PageLayouts[4].XN, 3);
    EXPECT_EQ(tables.PageLayouts[4].YN, 4);
    EXPECT_EQ(tables.PageLayouts[9].XN, 4);
    EXPECT_EQ(tables.PageLayouts[9].YN, 3);
}

// Texts with a damaged byte (a folder, a page title, a text area) are saved again with the
// bytes they were read with: the list can always be saved, and keeps what it held.
TEST(PageMakerFiles, DamagedTextsAreSavedAsTheyWereRead)
{
    const PageMakerPaths paths = preparedPaths();
    auto list = std::make_unique<PageList>();
    auto texts = std::make_unique<PageTexts>();
    list->PageN = 2;
    list->PageAlbFolders[0] = QStringLiteral("/albums/Trip");
    list->PagePics[0].FileName = QStringLiteral("A.JPG");
    texts->PageTitles[0] = QStringLiteral("Summer");
    texts->PageTextAreas[1] = NewPageTextArea();
    texts->PageTextAreas[1].Text = QStringLiteral("Area");
    ASSERT_TRUE(WritePageInfo(paths, *list, *texts));
    QByteArray bytes = test::readFile(paths.PageInfoPath);
    // Each text's first occurrence is found, and ASSERT_GT rejects a miss (-1). The two bytes
    // after its first character are overwritten in place, so lengths and offsets in the file stay
    // valid and only the text's content is damaged.
    for (const QByteArray text : {QByteArray("Trip"), QByteArray("Summer"), QByteArray("Area")}) {
        const qsizetype at = bytes.indexOf(text);
        ASSERT_GT(at, 0) << text.toStdString();
        bytes[at + 1] = char(0x81); // a lead byte followed by a byte no character has
        bytes[at + 2] = char(0x20);
    }
    ASSERT_TRUE(test::writeFile(paths.PageInfoPath, bytes));

    auto readList = std::make_unique<PageList>();
    auto readTexts = std::make_unique<PageTexts>();
    ReadPageInfo(paths, *readList, *readTexts);
    ASSERT_EQ(readList->PageN, 2);
    QString why;
    ASSERT_TRUE(WritePageInfo(paths, *readList, *readTexts, &why)) << why.toStdString();
    // Rewriting must reproduce the damaged file byte for byte, so the unreadable texts keep their
    // original bytes.
    EXPECT_EQ(test::readFile(paths.PageInfoPath), bytes);
}

TEST(PageMakerFiles, DamagedOrForeignListReadsAsEmptyAndKeepsTheTexts)
{
    const PageMakerPaths paths = preparedPaths();
    auto list = std::make_unique<PageList>();
    auto texts = std::make_unique<PageTexts>();
    list->PageN = 1;
    list->PagePics[0].FileName = QStringLiteral("A.JPG");
    ASSERT_TRUE(WritePageInfo(paths, *list, *texts));
    const QByteArray good = test::readFile(paths.PageInfoPath);

    // Bytes 35 and 36, right after the signature, hold PageN as a little-endian 16-bit value. 301
    // is one past the maximum, and 0xFFFF reads as -1.
    QByteArray n301 = good;
    n301[35] = char(301 & 0xFF);
    n301[36] = char(301 >> 8);
    QByteArray negative = good;
    negative[35] = char(0xFF);
    negative[36] = char(0xFF);
    QByteArray longText = good;
    longText[37] = char(0xFF); // the first folder's length runs past the end of the file
    longText[38] = char(0x7F);
    QByteArray foreign = good;
    foreign[3] = 'X';
    QByteArray lowerCase = good;
    // Lowering the first 27 bytes still reads the list, so that part of the signature is compared
    // without regard to case, while a changed letter at byte 3 is refused.
    for (int i = 0; i < 27; ++i)
        lowerCase[i] = char(QChar::toLower(char32_t(uchar(lowerCase[i]))));
    struct Case
    {
        const char* what;
        QByteArray file;
        int expectedN;
    } const cases[] = {
        {"PageN 301", n301, 0},
        {"PageN -1", negative, 0},
        {"a text longer than the file", longText, 0},
        {"cut short in the last text area", good.left(good.size() - 10), 0},
        {"only the signature", good.left(35), 0},
        {"a foreign signature", foreign, 0},
        {"the signature in lower case", lowerCase, 1},
    };
    // Each refused file leaves PageN at 0 and the texts as they were before the read. Even the
    // non-empty text area survives, unlike a successful read, which resets the areas the file
    // leaves empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(test::writeFile(paths.PageInfoPath, c.file));
        auto read = std::make_unique<PageList>();
        auto held = std::make_unique<PageTexts>();
        read->PageN = 5;
        held->PageTitles[0] = QStringLiteral("残る表題");
        held->PageTextAreas[0] = NewPageTextArea();
        ReadPageInfo(paths, *read, *held);
        EXPECT_EQ(read->PageN, c.expectedN);
        if (c.expectedN == 0) {
            EXPECT_EQ(held->PageTitles[0], QStringLiteral("残る表題"));
            EXPECT_EQ(held->PageTextAreas[0], NewPageTextArea());
        } else {
            EXPECT_EQ(read->PagePics[0].FileName, QStringLiteral("A.JPG"));
        }
    }

    // A missing information folder: an empty list, nothing written.
    QDir(paths.PageInfoFolder).removeRecursively();
    auto read = std::make_unique<PageList>();
    read->PageN = 5;
    ReadPageInfo(paths, *read, *texts);
    EXPECT_EQ(read->PageN, 0);
    EXPECT_FALSE(WritePageInfo(paths, *list, *texts));
    EXPECT_FALSE(WritePageCondition(paths, PageCondition{}));
    EXPECT_FALSE(QFileInfo::exists(paths.PageInfoPath));
}

TEST(PageMakerFiles, SettingsThatCannotBeOursFallBackToTheDefaults)
{
    const PageMakerPaths paths = preparedPaths();
    PageCondition stored;
    // Values that differ from the defaults make a fallback visible. V12XN 7 is stored, and row 4's
    // XN is later checked against it.
    stored.V12XN = 7;
    stored.TitlePoint = 20;
    ASSERT_TRUE(WritePageCondition(paths, stored));
    const QByteArray good = test::readFile(paths.PageConditionPath);

    // Writes a 16-bit little-endian value at a record offset, 35 bytes into the file. Offsets 0,
    // 2, 8, 10, 24 and 88 are the fields named by the cases.
    const auto withInt16 = [&](int offset, int value) {
        QByteArray b = good;
        b[35 + offset] = char(value & 0xFF);
        b[35 + offset + 1] = char((value >> 8) & 0xFF);
        return b;
    };
    // Offset 50 is the outer margin, and the four bytes written there do not form a number.
    QByteArray nanMargin = good;
    nanMargin.replace(35 + 50, 4, bytes({0x00, 0x00, 0xC0, 0x7F}));
    struct Case
    {
        const char* what;
        QByteArray file;
    } const cases[] = {
        {"layout row 10", withInt16(0, 10)},
        {"a user grid of 0 columns", withInt16(2, 0)},
        {"a user grid of 11 rows", withInt16(8, 11)},
        {"text position 3", withInt16(10, 3)},
        {"a title of 0 points", withInt16(24, 0)},
        {"binding side 4", withInt16(88, 4)},
        {"an outer margin that is no number", nanMargin},
        {"cut short", good.left(good.size() - 1)},
    };
    // Any one bad field, or a file one byte short, resets the whole condition to the defaults. It
    // also puts row 4's V12 grid back to 3 columns, though the row held 9 before the read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(test::writeFile(paths.PageConditionPath, c.file));
        PrintTables tables = layoutTable();
        tables.PageLayouts[4].XN = 9;
        PageCondition cond = stored;
        ReadPageCondition(paths, cond, tables);
        EXPECT_EQ(cond, PageCondition{});
        EXPECT_EQ(tables.PageLayouts[4].XN, 3);
    }

    // Stored values the panel only shows clamped are kept as they are.
    stored.OuterMargin = 12;
    ASSERT_TRUE(WritePageCondition(paths, stored));
    PrintTables tables = layoutTable();
    PageCondition cond;
    ReadPageCondition(paths, cond, tables);
    EXPECT_EQ(cond, stored);
    EXPECT_EQ(tables.PageLayouts[4].XN, 7);
}

TEST(PageMakerFiles, WritesReplaceTheOldFileWholeOrNotAtAll)
{
    const PageMakerPaths paths = preparedPaths();
    // A longer file from before: the new one ends where its record ends.
    ASSERT_TRUE(test::writeFile(paths.PageConditionPath, orvi::signatureBytes() + QByteArray(400, 'x')));
    ASSERT_TRUE(WritePageCondition(paths, PageCondition{}));
    EXPECT_EQ(QFileInfo(paths.PageConditionPath).size(), 129);

    auto list = std::make_unique<PageList>();
    auto texts = std::make_unique<PageTexts>();
    list->PageN = 1;
    list->PagePics[0].FileName = QStringLiteral("A.JPG");
    texts->PageTitles[0] = QStringLiteral("表題");
    ASSERT_TRUE(WritePageInfo(paths, *list, *texts));
    const QByteArray before = test::readFile(paths.PageInfoPath);

    // A write that cannot be finished (here for a text the file's code page cannot hold) leaves
    // the previous file and no stray temporary file.
    list->PageN = 2;
    // Only this comment cannot be encoded, yet the write as a whole must fail and report false.
    texts->PageComments[200] = QStringLiteral("絵文字😀");
    EXPECT_FALSE(WritePageInfo(paths, *list, *texts));
    EXPECT_EQ(test::readFile(paths.PageInfoPath), before);
    // A leftover temporary file would show in this hidden-files listing. The folder must hold just
    // the two files written above, the settings and the list.
    EXPECT_EQ(QDir(paths.PageInfoFolder).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(PageMakerFiles, EntryImagesAreNumberedWithThreeDigits)
{
    // The paths are built without prepare, so only the names are checked: a three-digit,
    // zero-padded index from 0 to 299.
    const PageMakerPaths paths = PageMakerPaths::forDataFolder(QStringLiteral("/data"));
    const struct
    {
        int n;
        const char* name;
    } cases[] = {{0, "PageMkerThumb-000.bmp"},
                 {7, "PageMkerThumb-007.bmp"},
                 {12, "PageMkerThumb-012.bmp"},
                 {299, "PageMkerThumb-299.bmp"}};
    for (const auto& c : cases)
        EXPECT_EQ(paths.EntryThumbPath(c.n), QStringLiteral("/data/PageMaker3/sFolder/") + QLatin1String(c.name));
}
