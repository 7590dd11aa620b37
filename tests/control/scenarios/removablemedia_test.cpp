// Albums on removable media. On a medium that cannot be written (a CD-ROM, a protected
// card) the information goes to a stock folder and is found again by the medium's identity
// under another mount point; an exchanged or removed card is asked back before saving; a
// card changed elsewhere is confirmed; the host's B mode moves information into the stock
// and back; a disc's album copied to the disk takes its information along.

#include "platform/fs/fileops.h"
#include "tests/control/scenarios/hostfixture.h"
#include "tests/support/eventwait.h"

#include <QMetaObject>
#include <QTimer>

#include <optional>

namespace {

using namespace orvi;
using namespace orvi::scenario;
using zv::DriveType;

constexpr int32_t kSerial = 0x1234ABCD;

TEST_F(HostScenario, WriteProtectedMediumKeepsItsInformationInTheStockAcrossMountPoints)
{
    const QString firstRoot = base + QStringLiteral("/media/cdrom");
    const QString album = makeAlbum(firstRoot + QStringLiteral("/DCIM/100_FUJI"), 3);
    drives.fake.addDrive(firstRoot, DriveType::CdRom, kSerial, QStringLiteral("PHOTO"));
    WriteProtection protection(album);
    if (!protection.ok())
        GTEST_SKIP() << "this system cannot make a folder unwritable for the test";

    open(album, 0, false);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    EXPECT_EQ(orvi().AlbOpenMode(), QStringLiteral("Temporary"));
    EXPECT_FALSE(orvi().WritableDisk());
    EXPECT_FALSE(orvi().NonStockOpen());
    EXPECT_EQ(orvi().DriveType(), 4);
    EXPECT_EQ(orvi().SerialNumber(), kSerial);
    EXPECT_EQ(orvi().VolumeName(), QStringLiteral("PHOTO"));
    EXPECT_EQ(orvi().StockNo(), 0);
    EXPECT_EQ(orvi().StockN(), 1);
    const QString stock = orvi().AlbInfoFolder();
    EXPECT_EQ(stock, dataFolder + QStringLiteral("/TmpOpenStockFolder33/StocFolder0000"));
    EXPECT_EQ(orvi().PicN(), 3);
    EXPECT_TRUE(exists(stock + QStringLiteral("/sFolder/IMG_0001jpgsj.jpg")));
    EXPECT_GT(orvi().TotalStockSize().toDouble(), 0);

    orvi().setAlbTitle(QStringLiteral("旅行"));
    orvi().setTitle(2, QStringLiteral("富士山"));
    ASSERT_TRUE(orvi().AlbumClose());
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(exists(stock + QStringLiteral("/sFolder/PicInfo3.afi")));
    EXPECT_TRUE(exists(stock + QStringLiteral("/TextPicInfo3.txt")));
    EXPECT_EQ(QDir(album).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3);
    EXPECT_EQ(orvi().STFolderName(0), album);
    EXPECT_EQ(orvi().STSerialNumber(0), kSerial);
    EXPECT_EQ(orvi().STVolumeName(0), QStringLiteral("PHOTO"));
    int16_t row = -2;
    EXPECT_EQ(orvi().SearchStockFolder(album, row), stock);
    EXPECT_EQ(row, 0);
    quitProgram();

    // The disc comes back in another drive: the same medium under another mount point.
    const QString secondRoot = base + QStringLiteral("/media/cdrom1");
    drives.fake.setReady(firstRoot, false);
    ASSERT_TRUE(QDir().rename(firstRoot, secondRoot));
    drives.fake.addDrive(secondRoot, DriveType::CdRom, kSerial, QStringLiteral("PHOTO"));
    const QString moved = secondRoot + QStringLiteral("/DCIM/100_FUJI");

    control = startProgram();
    EXPECT_EQ(orvi().StockN(), 1);
    open(moved, 0, false);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
    EXPECT_EQ(orvi().AlbOpenMode(), QStringLiteral("Temporary"));
    EXPECT_EQ(orvi().StockNo(), 0);
    EXPECT_EQ(orvi().StockN(), 1);
    EXPECT_EQ(orvi().AlbInfoFolder(), stock);
    EXPECT_EQ(orvi().AlbTitle(), QStringLiteral("旅行"));
    EXPECT_EQ(orvi().Title(2), QStringLiteral("富士山"));
    EXPECT_FALSE(orvi().NonStockOpen());
    ASSERT_TRUE(orvi().AlbumClose());

    // Another disc with the same folders but another label is another album.
    const QString otherRoot = base + QStringLiteral("/media/cdrom2");
    makeAlbum(otherRoot + QStringLiteral("/DCIM/100_FUJI"), 3);
    drives.fake.addDrive(otherRoot, DriveType::CdRom, kSerial, QStringLiteral("PHOTO2"));
    WriteProtection otherProtection(otherRoot + QStringLiteral("/DCIM/100_FUJI"));
    open(otherRoot + QStringLiteral("/DCIM/100_FUJI"), 0, false);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    EXPECT_EQ(orvi().AlbTitle(), QString());
    EXPECT_NE(orvi().AlbInfoFolder(), stock);
    EXPECT_EQ(orvi().StockN(), 2);
    ASSERT_TRUE(orvi().AlbumClose());
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
}

// A write-protected memory card whose album information lies in the stock.
class ProtectedCard : public HostScenario
{
protected:
    void SetUp() override
    {
        HostScenario::SetUp();
        cardRoot = base + QStringLiteral("/media/card");
        album = makeAlbum(cardRoot + QStringLiteral("/DCIM/101CANON"), 3);
        insertCard();
        protection.emplace(album);
    }

    void insertCard(int32_t serial = kCardSerial, const QString& label = QStringLiteral("CARD"))
    {
        drives.fake.addDrive(cardRoot, DriveType::Removable, serial, label);
    }

    // The album opened, titled, and closed into its stock folder.
    void keepTitledAlbum()
    {
        open(album, 0, false);
        ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
        ASSERT_EQ(orvi().AlbOpenMode(), QStringLiteral("Temporary"));
        stock = orvi().AlbInfoFolder();
        orvi().setAlbTitle(QStringLiteral("運動会"));
        orvi().setTitle(0, QStringLiteral("スタート"));
        ASSERT_TRUE(orvi().AlbumClose());
    }

    // The album opened from the card, its stock folder kept in `stock`.
    void openFromCard()
    {
        open(album, 0, false);
        ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
        stock = orvi().AlbInfoFolder();
    }

    // The album information file in the stock folder, as it lies there now.
    QByteArray stockInfo() const { return zv::test::readFile(stock + QStringLiteral("/sFolder/PicInfo3.afi")); }

    // The album opened and titled, then another card put in in its place.
    void openTitledThenExchangeCard()
    {
        open(album, 0, false);
        ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
        orvi().setAlbTitle(QStringLiteral("入れ替え"));
        insertCard(0x0BADCAFE, QStringLiteral("OTHER"));
    }

    QString reopenTitle()
    {
        open(album, 0, false);
        const QString title = orvi().AlbTitle();
        orvi().AlbumClose();
        return title;
    }

    void tick(int n)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(QMetaObject::invokeMethod(control->timer1(), "timeout"));
    }

    static constexpr int32_t kCardSerial = 0x5A5A0001;
    QString cardRoot;
    QString album;
    QString stock;
    std::optional<WriteProtection> protection;
};

TEST_F(ProtectedCard, ExchangedCardAtCloseIsAskedForAndNoSavesNothing)
{
    if (!protection->ok())
        GTEST_SKIP() << "this system cannot make a folder unwritable for the test";
    ASSERT_NO_FATAL_FAILURE(openTitledThenExchangeCard());
    zv::test::prompt().queueAnswer(zv::MsgResult::Yes); // still the other card: asked again
    zv::test::prompt().queueAnswer(zv::MsgResult::No);

    ASSERT_TRUE(orvi().AlbumClose());
    ASSERT_EQ(zv::test::prompt().shown().size(), 2);
    for (const auto& box : zv::test::prompt().shown()) {
        EXPECT_EQ(box.title, QStringLiteral("ディスク交換確認"));
        EXPECT_EQ(box.buttons, zv::MsgButtons::YesNoCancel);
    }
    EXPECT_FALSE(orvi().AlbOpened());
    insertCard();
    zv::test::prompt().clear();
    EXPECT_EQ(reopenTitle(), QString());
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
}

TEST_F(ProtectedCard, CancelAtTheExchangedCardQuestionKeepsTheAlbumOpenUntilTheCardIsBack)
{
    if (!protection->ok())
        GTEST_SKIP() << "this system cannot make a folder unwritable for the test";
    ASSERT_NO_FATAL_FAILURE(openTitledThenExchangeCard());
    zv::test::prompt().queueAnswer(zv::MsgResult::Cancel);
    EXPECT_FALSE(orvi().AlbumClose());
    EXPECT_TRUE(orvi().AlbOpened());
    EXPECT_FALSE(control->timer1()->isActive());
    EXPECT_EQ(orvi().AlbTitle(), QStringLiteral("入れ替え"));

    insertCard();
    ASSERT_TRUE(orvi().AlbumClose());
    EXPECT_EQ(zv::test::prompt().shown().size(), 1);
    EXPECT_EQ(reopenTitle(), QStringLiteral("入れ替え"));
}

// The autosave does not write the information of one card while another is in the drive.
TEST_F(ProtectedCard, AutosaveWaitsForTheRightCard)
{
    if (!protection->ok())
        GTEST_SKIP() << "this system cannot make a folder unwritable for the test";
    ASSERT_NO_FATAL_FAILURE(openFromCard());
    const QByteArray before = stockInfo();
    ASSERT_FALSE(before.isEmpty());
    orvi().setAlbTitle(QStringLiteral("自動保存"));
    insertCard(kCardSerial, QStringLiteral("RELABELED"));
    tick(9);
    EXPECT_TRUE(orvi().Edited());
    EXPECT_EQ(stockInfo(), before);

    insertCard();
    tick(9);
    EXPECT_TRUE(orvi().Edited());
    tick(1);
    EXPECT_FALSE(orvi().Edited());
    EXPECT_NE(stockInfo(), before);
    // Forget the edit in memory: what the next open reads is what the autosave wrote.
    zv::test::prompt().queueAnswer(zv::MsgResult::No);
    insertCard(0x0BADCAFE, QStringLiteral("OTHER"));
    orvi().setAlbComment(QStringLiteral("保存しない"));
    ASSERT_TRUE(orvi().AlbumClose());
    insertCard();
    open(album, 0, false);
    EXPECT_EQ(orvi().AlbTitle(), QStringLiteral("自動保存"));
    EXPECT_EQ(orvi().AlbComment(), QString());
    orvi().AlbumClose();
}

// The card taken out while its album is open: the autosave writes nothing, the close asks
// for the card, and once it is back the close saves.
TEST_F(ProtectedCard, CardTakenOutWhileOpenIsAskedBackBeforeSaving)
{
    if (!protection->ok())
        GTEST_SKIP() << "this system cannot make a folder unwritable for the test";
    ASSERT_NO_FATAL_FAILURE(openFromCard());
    const QByteArray before = stockInfo();
    orvi().setAlbTitle(QStringLiteral("取り出し"));
    drives.fake.setReady(cardRoot, false);
    tick(9);
    EXPECT_TRUE(orvi().Edited());
    EXPECT_EQ(stockInfo(), before);

    zv::test::prompt().queueAnswer(zv::MsgResult::Yes); // not back yet: asked again
    zv::test::prompt().queueAnswer(zv::MsgResult::Cancel);
    EXPECT_FALSE(orvi().AlbumClose());
    EXPECT_EQ(zv::test::prompt().shown().size(), 2);
    EXPECT_TRUE(orvi().AlbOpened());

    drives.fake.setReady(cardRoot, true);
    ASSERT_TRUE(orvi().AlbumClose());
    EXPECT_EQ(zv::test::prompt().shown().size(), 2);
    EXPECT_EQ(reopenTitle(), QStringLiteral("取り出し"));
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
}

// A title typed just before the card is taken out waits for it: nothing is written meanwhile,
// and once the card is back the title is saved within seconds, without another edit.
TEST_F(ProtectedCard, ATitleThatWaitsForTheCardIsSavedOnceItIsBackWithoutAnotherEdit)
{
    if (!protection->ok())
        GTEST_SKIP() << "this system cannot make a folder unwritable for the test";
    ASSERT_NO_FATAL_FAILURE(openFromCard());
    const QByteArray before = stockInfo();
    orvi().setAlbTitle(QStringLiteral("戻ったら保存"));
    drives.fake.setReady(cardRoot, false);
    ASSERT_TRUE(zv::test::runEventsUntil([&] { return control->driveWaitTimer()->isActive(); }, 20000))
        << "the save after typing finds the card away and waits for it";
    // Time for the waiting save to look for the card again: it writes nothing while it is away.
    zv::test::runEventsUntil([] { return false; }, 1500);
    EXPECT_EQ(stockInfo(), before);
    EXPECT_TRUE(orvi().Edited());

    drives.fake.setReady(cardRoot, true);
    EXPECT_TRUE(zv::test::runEventsUntil([&] { return !orvi().Edited(); }, 20000));
    EXPECT_NE(stockInfo(), before);
    EXPECT_FALSE(control->driveWaitTimer()->isActive()) << "nothing waits any more";
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(orvi().AlbumClose());
    EXPECT_EQ(reopenTitle(), QStringLiteral("戻ったら保存"));
}

// Pictures deleted from the card on another computer: the stock information no longer fits
// the folder, and the user decides whether it is applied.
class ChangedCard : public ProtectedCard, public ::testing::WithParamInterface<zv::MsgResult>
{
};

TEST_P(ChangedCard, MismatchIsShownAndTheAnswerDecidesWhetherTheStockIsChanged)
{
    if (!protection->ok())
        GTEST_SKIP() << "this system cannot make a folder unwritable for the test";
    keepTitledAlbum();
    ASSERT_FALSE(stock.isEmpty());
    const QByteArray kept = stockInfo();
    protection.reset();
    ASSERT_TRUE(QFile::remove(album + QStringLiteral("/IMG_0002.jpg")));
    protection.emplace(album);

    zv::test::prompt().queueAnswer(zv::MsgResult::OK);
    zv::test::prompt().queueAnswer(GetParam());
    open(album, 0, false);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    const auto& shown = zv::test::prompt().shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].title, QStringLiteral("アルバム情報とファイル名の一致確認"));
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("写真枚数が一致していません。")));
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("アルバム情報の写真枚数 : 3")));
    EXPECT_EQ(shown[1].title, QStringLiteral("アルバム情報不一致確認"));
    EXPECT_EQ(shown[1].buttons, zv::MsgButtons::YesNoCancel);
    EXPECT_EQ(orvi().AlbOpenMode(), QStringLiteral("Temporary"));
    EXPECT_EQ(orvi().AlbTitle(), QStringLiteral("運動会"));
    EXPECT_EQ(orvi().PicN(), 2);
    EXPECT_EQ(orvi().Title(0), QStringLiteral("スタート"));

    if (GetParam() == zv::MsgResult::Yes) {
        EXPECT_FALSE(orvi().NonStockOpen());
        EXPECT_EQ(orvi().AlbInfoFolder(), stock);
        ASSERT_TRUE(orvi().AlbumClose());
        EXPECT_EQ(orvi().StockN(), 1);
        zv::test::prompt().clear();
        open(album, 0, false);
        EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
        EXPECT_EQ(orvi().PicN(), 2);
        orvi().AlbumClose();
    } else {
        // A working copy is opened; the album's own stock folder is left as it was.
        EXPECT_TRUE(orvi().NonStockOpen());
        EXPECT_NE(orvi().AlbInfoFolder(), stock);
        EXPECT_EQ(orvi().StockN(), 2);
        orvi().setAlbTitle(QStringLiteral("捨てる"));
        zv::test::prompt().queueAnswer(zv::MsgResult::OK);
        ASSERT_TRUE(orvi().AlbumClose(QStringLiteral("閉じます。"), QStringLiteral("アルバムを閉じる")));
        ASSERT_EQ(zv::test::prompt().shown().size(), 3);
        EXPECT_EQ(zv::test::prompt().shown()[2].title, QStringLiteral("アルバムを閉じる"));
        EXPECT_TRUE(zv::test::prompt().shown()[2].text.contains(
            QStringLiteral("フォルダ内のファイルとアルバム情報が一致しないために、")));
        EXPECT_EQ(orvi().StockN(), 1);
        EXPECT_EQ(stockInfo(), kept);
    }
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Answers, ChangedCard, ::testing::Values(zv::MsgResult::Yes, zv::MsgResult::No),
                         [](const auto& info) { return info.param == zv::MsgResult::Yes ? "Yes" : "No"; });

// An album on a writable card: with the information kept apart (B mode) it moves into the
// stock, and back into the album folder when the host keeps it with the album again.
TEST_F(HostScenario, InformationMovesToTheStockAndBackWithTheHostsMode)
{
    const QString root = base + QStringLiteral("/media/usb");
    const QString album = makeAlbum(root + QStringLiteral("/photos/2026"), 2);
    drives.fake.addDrive(root, DriveType::Removable, 0x77, QStringLiteral("STICK"));

    open(album, 0);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    ASSERT_EQ(orvi().AlbOpenMode(), QStringLiteral("Writable"));
    orvi().setAlbTitle(QStringLiteral("持ち運び"));
    ASSERT_TRUE(orvi().AlbumClose());
    ASSERT_TRUE(exists(album + QStringLiteral("/sFolder/PicInfo3.afi")));

    open(album, 1);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    EXPECT_EQ(orvi().AlbOpenMode(), QStringLiteral("Temporary"));
    EXPECT_EQ(orvi().AlbTitle(), QStringLiteral("持ち運び"));
    const QString stock = orvi().AlbInfoFolder();
    EXPECT_TRUE(stock.startsWith(dataFolder + QStringLiteral("/TmpOpenStockFolder33/StocFolder")));
    EXPECT_TRUE(exists(stock + QStringLiteral("/sFolder/PicInfo3.afi")));
    EXPECT_FALSE(exists(album + QStringLiteral("/sFolder")));
    EXPECT_FALSE(exists(album + QStringLiteral("/TextPicInfo3.txt")));
    orvi().setTitle(1, QStringLiteral("二枚目"));
    ASSERT_TRUE(orvi().AlbumClose());
    EXPECT_EQ(orvi().StockN(), 1);

    open(album, 0);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    EXPECT_EQ(orvi().AlbOpenMode(), QStringLiteral("Writable"));
    EXPECT_EQ(orvi().AlbInfoFolder(), album);
    EXPECT_EQ(orvi().StockNo(), -1);
    EXPECT_EQ(orvi().StockN(), 0);
    EXPECT_EQ(orvi().AlbTitle(), QStringLiteral("持ち運び"));
    EXPECT_EQ(orvi().Title(1), QStringLiteral("二枚目"));
    EXPECT_TRUE(exists(album + QStringLiteral("/sFolder/PicInfo3.afi")));
    EXPECT_FALSE(exists(stock));
    ASSERT_TRUE(orvi().AlbumClose());
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
}

// The host copies a CD's album to the hard disk and tells the control: the copy takes the
// disc's stock information along, and its first open keeps it in the new album folder.
TEST_F(HostScenario, AlbumCopiedFromACdKeepsItsInformation)
{
    const QString cdRoot = base + QStringLiteral("/media/cdrom");
    const QString onCd = makeAlbum(cdRoot + QStringLiteral("/DCIM/100_FUJI"), 2);
    drives.fake.addDrive(cdRoot, DriveType::CdRom, kSerial, QStringLiteral("PHOTO"));
    std::optional<WriteProtection> protection(std::in_place, onCd);
    if (!protection->ok())
        GTEST_SKIP() << "this system cannot make a folder unwritable for the test";
    open(onCd, 0, false);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    const QString cdStock = orvi().AlbInfoFolder();
    orvi().setAlbTitle(QStringLiteral("卒業式"));
    orvi().setComment(1, QStringLiteral("記念撮影"));
    ASSERT_TRUE(orvi().AlbumClose());

    const QString onDisk = base + QStringLiteral("/Pictures/卒業式");
    QDir().mkpath(base + QStringLiteral("/Pictures"));
    ASSERT_TRUE(zv::copyTree(onCd, onDisk).ok());
    protection.reset();
    QFile::setPermissions(onDisk, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(orvi().MoveAlbInfo(3, onCd, onDisk));
    EXPECT_TRUE(zv::test::prompt().shown().isEmpty());
    EXPECT_EQ(orvi().StockN(), 2);

    open(onDisk);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    EXPECT_EQ(orvi().AlbOpenMode(), QStringLiteral("Writable"));
    EXPECT_EQ(orvi().AlbInfoFolder(), onDisk);
    EXPECT_EQ(orvi().AlbTitle(), QStringLiteral("卒業式"));
    EXPECT_EQ(orvi().Comment(1), QStringLiteral("記念撮影"));
    for (int16_t i = 0; i < orvi().PicN(); ++i)
        EXPECT_FALSE(orvi().InvDispFile(i)) << i;
    EXPECT_TRUE(exists(onDisk + QStringLiteral("/sFolder/PicInfo3.afi")));
    EXPECT_EQ(orvi().StockN(), 1);
    ASSERT_TRUE(orvi().AlbumClose());
    // The disc keeps its own information.
    EXPECT_EQ(orvi().SearchStockFolder(onCd), cdStock);
    EXPECT_TRUE(exists(cdStock + QStringLiteral("/sFolder/PicInfo3.afi")));
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
}

} // namespace
