/*
 * Tests VolumeRelabel::ChangeVolumeName against a fake drive service and a stock kit. Each test
 * registers the card folder as a removable drive with a serial and a label, adds stock-table rows
 * for albums on it, calls ChangeVolumeName, and then checks the prompts shown, each row's
 * VolumeName and the drive's label. A refusal shows either the failure message alone, or a
 * numbered list of refused albums headed by kHead followed by that message. The last test calls
 * refusalText directly to check how a long list is cut short.
 */
#include "control/album/volumerelabel.h"
#include "platform/drives/fakedriveservice.h"
#include "platform/text/datevalue.h"
#include "tests/control/stock/stocktestkit.h"

#include <gtest/gtest.h>

using namespace orvi;
using namespace orvi::test;

namespace {

// The final prompt of every refused relabel in these tests, shown alone or after the list of
// refused albums.
const QString kFailure = QStringLiteral("ボリウムラベルを変更できませんでした。");
// Header that refusalText puts before its numbered list. Each entry is the number right-aligned in
// two columns, two spaces, the folder, " --- (NonStockOpen)" when the entry is flagged, and a line
// break.
const QString kHead = QStringLiteral("以下のアルバム情報がファイル内容と一致しないか、アルバム情報が保存\r\n"
                                     "できない条件になるので、ボリウムラベルを変更できません。\r\n\r\n\r\n"
                                     "(NonStockOpen)となっているのは、アルバム情報が保存できない条件になる\r\n"
                                     "場合です。\r\n\r\n"
                                     "前もってこれらのアルバムを開き、それぞれ適切に処理してください。\r\n\r\n"
                                     "No  Folder\r\n");

// Fixture members are built in declaration order, so relabel, which is bound to kit.state, must
// stay declared after kit.
struct RelabelTest : ::testing::Test
{
    zv::ScopedFakeDrives drives;
    StockKit kit;
    VolumeRelabel relabel{kit.state};
    QString card;

    // Every medium and album in these tests lives under this folder.
    RelabelTest() { card = kit.folder(QStringLiteral("card")); }

    void medium(int32_t serial, const QString& label)
    {
        // Label writability is a separate switch on the fake;
        // MediumThatCannotBeRelabelledKeepsTheRows leaves it off and expects a refusal.
        drives.fake.addDrive(card, zv::DriveType::Removable, serial, label);
    }
    // A stock-kept album on the card whose stock information lists `pictures`.
    int album(const QString& rel, int folderNo, int32_t serial, const QString& label, const QStringList& pictures = {})
    {
        // rel names both the folder under the card and the album passed to saveAlbum.
        const QString folder = kit.folder(QStringLiteral("card/") + rel);
        const QDateTime made(QDate(2004, 5, 6), QTime(9, 0));
        // The row below records this same creation time as a date value, so the row agrees with
        // the folder the fake reports.
        drives.fake.setFolderCreated(folder, made);
        // When pictures names a file that is not in the folder, such as gone.jpg, the saved
        // information no longer matches the folder's contents.
        EXPECT_TRUE(saveAlbum(kit.stockFolder(folderNo), rel, pictures));
        // Returns the new row's index into kit.state.StockTable.
        return kit.addRow(folder, folderNo, 1, serial, label, zv::dateValueFromDateTime(made));
    }
};

} // namespace

TEST_F(RelabelTest, FixedDiskIsRefused)
{
    // No drive is registered for this folder, so the call fails with only the failure message.
    EXPECT_FALSE(relabel.ChangeVolumeName(kit.folder(QStringLiteral("fixed")), QStringLiteral("X")));
    EXPECT_EQ(zv::test::prompt().shownTexts(), QStringList{kFailure});
    EXPECT_EQ(zv::test::prompt().shown()[0].title, QStringLiteral("ボリウムラベル変更"));
}

TEST_F(RelabelTest, EmptyLabelWithoutSerialRefusesAShortPathAlbum)
{
    medium(0, QStringLiteral("OLD"));
    drives.fake.setLabelWritable(true);
    const int row = album(QStringLiteral("abc"), 0, 0, QStringLiteral("OLD"));
    // An empty label on a medium with serial 0: the album is listed with the NonStockOpen flag,
    // shown as information, and then the failure follows.
    EXPECT_FALSE(relabel.ChangeVolumeName(card, QString()));
    ASSERT_EQ(zv::test::prompt().shown().size(), 2);
    EXPECT_EQ(zv::test::prompt().shown()[0].text, kHead + QStringLiteral(" 1  ") +
                                                      kit.state.StockTable[row].FolderName +
                                                      QStringLiteral(" --- (NonStockOpen)\r\n"));
    EXPECT_EQ(zv::test::prompt().shown()[0].icon, zv::MsgIcon::Information);
    EXPECT_EQ(zv::test::prompt().shown()[1].text, kFailure);
    // A refusal leaves the row's recorded label unchanged.
    EXPECT_EQ(kit.state.StockTable[row].VolumeName, QStringLiteral("OLD"));
}

TEST_F(RelabelTest, AlbumWhoseFilesDifferIsRefused)
{
    medium(77, QStringLiteral("OLD"));
    drives.fake.setLabelWritable(true);
    album(QStringLiteral("same"), 0, 77, QStringLiteral("OLD"));
    const int differs = album(QStringLiteral("differs"), 1, 77, QStringLiteral("OLD"), {QStringLiteral("gone.jpg")});
    EXPECT_FALSE(relabel.ChangeVolumeName(card, QStringLiteral("NEW")));
    const QStringList texts = zv::test::prompt().shownTexts();
    // Earlier prompts are tolerated, so only the last two are checked.
    ASSERT_GE(texts.size(), 2);
    // Only the album whose files differ is listed; the matching "same" album is left out, so the
    // list holds just entry 1.
    EXPECT_EQ(texts[texts.size() - 2],
              kHead + QStringLiteral(" 1  ") + kit.state.StockTable[differs].FolderName + QStringLiteral("\r\n"));
    EXPECT_EQ(texts.last(), kFailure);
    EXPECT_EQ(kit.state.StockTable[0].VolumeName, QStringLiteral("OLD"));
}

TEST_F(RelabelTest, MatchingAlbumsTakeTheNewLabel)
{
    medium(77, QStringLiteral("OLD"));
    drives.fake.setLabelWritable(true);
    // This row's label is lowercase while the medium's is "OLD", and it still takes the new label.
    album(QStringLiteral("one"), 0, 77, QStringLiteral("old"));
    // A row with the same serial but a folder off the card keeps its label "OTHER".
    kit.addRow(QStringLiteral("/elsewhere"), 1, 1, 77, QStringLiteral("OTHER"), 0);
    kit.state.AlbOpened = true;
    // The open album is on the card, so its state must follow the relabel: VolumeName becomes NEW
    // and NonStockOpen is cleared.
    kit.state.OpenAlbFolder = card + QStringLiteral("/one");
    kit.state.NonStockOpen = true;
    EXPECT_TRUE(relabel.ChangeVolumeName(card, QStringLiteral("NEW")));
    // A successful relabel shows no prompt at all.
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
    EXPECT_EQ(kit.state.StockTable[0].VolumeName, QStringLiteral("NEW"));
    EXPECT_EQ(kit.state.StockTable[1].VolumeName, QStringLiteral("OTHER"));
    EXPECT_EQ(kit.state.VolumeName, QStringLiteral("NEW"));
    EXPECT_FALSE(kit.state.NonStockOpen);
    // The new label is also written to the drive, as read back through zv::drives().
    EXPECT_EQ(zv::drives().drive(card).info.volumeName, QStringLiteral("NEW"));
}

TEST_F(RelabelTest, LabelTheTableCannotStoreIsRefused)
{
    medium(77, QStringLiteral("OLD"));
    drives.fake.setLabelWritable(true);
    album(QStringLiteral("one"), 0, 77, QStringLiteral("OLD"));
    // The table cannot store this label, so the relabel is refused before any row changes.
    EXPECT_FALSE(relabel.ChangeVolumeName(card, QStringLiteral("Café")));
    EXPECT_EQ(zv::test::prompt().shownTexts(), QStringList{kFailure});
    EXPECT_EQ(kit.state.StockTable[0].VolumeName, QStringLiteral("OLD"));
}

TEST_F(RelabelTest, MediumThatCannotBeRelabelledKeepsTheRows)
{
    medium(77, QStringLiteral("OLD"));
    album(QStringLiteral("one"), 0, 77, QStringLiteral("OLD"));
    // setLabelWritable is never called here, so the drive keeps its label and so do the rows.
    EXPECT_FALSE(relabel.ChangeVolumeName(card, QStringLiteral("NEW")));
    EXPECT_EQ(zv::test::prompt().shownTexts(), QStringList{kFailure});
    EXPECT_EQ(kit.state.StockTable[0].VolumeName, QStringLiteral("OLD"));
}

TEST(VolumeRelabelText, LongListsEndWithDotsAndTheTotal)
{
    QList<VolumeRelabel::Refused> refused;
    // Only the first of the 25 entries is flagged, which checks that the flag text follows that
    // entry alone.
    for (int i = 0; i < 25; ++i)
        refused.append({QStringLiteral("/media/u/X/a%1").arg(i), i == 0});
    const QString text = VolumeRelabel::refusalText(refused);
    EXPECT_TRUE(text.startsWith(kHead));
    const QStringList lines = text.mid(kHead.size()).split(QStringLiteral("\r\n"));
    // Splitting after the header yields nine entries and a closing total line with no trailing
    // break: 9 + 1 = 10 lines, so entries 10 to 25 are left out.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral(" 1  /media/u/X/a0 --- (NonStockOpen)"));
    EXPECT_EQ(lines[8], QStringLiteral(" 9  /media/u/X/a8"));
    // The closing line is a space, twelve copies of one character and the full count of 25, not
    // the nine shown.
    EXPECT_EQ(lines[9], QStringLiteral(" ") + QString(12, QChar(0xFF65)) + QStringLiteral(" Total = 25"));
}
