// The open-mode decisions: the pure decision by its facts, the whole open row by row with
// drives of every kind, the mismatch question and the working copy of a non-saving open.

#include "control/album/ORVI.h"
#include "control/album/albumopener.h"
#include "control/album/controlopenservices.h"
#include "control/album/openmessages.h"
#include "control/album/stockinfomover.h"
#include "control/base/albuminfofiles.h"
#include "control/stock/stockidentity.h"
#include "control/stock/stockinfofile.h"
#include "control/stock/stockrows.h"
#include "platform/drives/fakedriveservice.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "tests/control/album/albumopenfixture.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTimer>

#include <algorithm>
#include <tuple>

using namespace orvi;
using zv::DriveType;
using zv::MsgResult;

namespace {

using namespace orvi::opentest;

// ---- The decision alone ----

using Decision = AlbumOpener::ModeDecision;

struct DecisionCase
{
    const char* what;
    AlbumOpener::ModeFacts facts;
    Decision expected;
};

// Builds a ModeFacts from its default values, sets bMode, and turns on each listed bool member
// through a pointer to data member. For example, facts(1, {&F::writableDisk}) gives bMode 1 with
// writableDisk true and every other flag at its default; naming a member twice only sets it true
// twice.
AlbumOpener::ModeFacts facts(int16_t bMode, std::initializer_list<bool AlbumOpener::ModeFacts::*> set)
{
    AlbumOpener::ModeFacts f;
    f.bMode = bMode;
    for (bool AlbumOpener::ModeFacts::*member : set)
        f.*member = true;
    return f;
}

using F = AlbumOpener::ModeFacts;
// The facts of an A-mode album that has a row, room, a writable disk and an information file. It
// is the one A row in the table below that reaches CompareWithStock; dropping any of the four
// flags sends A mode elsewhere, as the neighbouring rows show.
const F kWritableAlbum = facts(0, {&F::hasRow, &F::matchSpace, &F::writableDisk, &F::picInfoAfiBeeing});

// clang-format off
const DecisionCase kDecisionCases[] = {
    {"ANonStockRequestBeatsEverything", facts(0, {&F::nonStockOpenMode, &F::tempMode, &F::readOnlyMode}), Decision::TemporaryNonStock},
    {"ATemporaryRequestBeatsReadOnly",  facts(0, {&F::tempMode, &F::readOnlyMode}),                    Decision::Temporary},
    {"AReadOnlyRequest",                facts(0, {&F::readOnlyMode, &F::matchSpace}),                  Decision::ReadOnly},
    {"ANoRowWithRoom",                  facts(0, {&F::matchSpace}),                                    Decision::Writable},
    {"ANoRowWithoutRoom",               facts(0, {&F::writableDisk, &F::picInfoAfiBeeing}),            Decision::Temporary},
    {"ARowWithoutInformationFile",      facts(0, {&F::hasRow, &F::matchSpace}),                        Decision::Temporary},
    {"ARowInformationAndRoom",          kWritableAlbum,                                                Decision::CompareWithStock},
    {"BNonStockRequest",                facts(1, {&F::nonStockOpenMode, &F::readOnlyMode}),            Decision::TemporaryNonStock},
    {"BTemporaryRequestIsNoReason",     facts(1, {&F::tempMode, &F::writableDisk, &F::picInfoAfiBeeing}), Decision::Writable},
    {"BReadOnlyRequest",                facts(1, {&F::readOnlyMode, &F::hasRow}),                      Decision::ReadOnly},
    {"BNoRowWritableWithInformation",   facts(1, {&F::writableDisk, &F::picInfoAfiBeeing, &F::unidentifiableDisk}), Decision::Writable},
    {"BUnidentifiableDiskAsks",         facts(1, {&F::writableDisk, &F::unidentifiableDisk}),          Decision::AskNewAlbum},
    {"BUnidentifiableDiskSilent",       facts(1, {&F::unidentifiableDisk, &F::silent}),                Decision::TemporaryNonStock},
    {"BUnidentifiableDiskLimitedUser",  facts(1, {&F::unidentifiableDisk, &F::rightsDenied}),          Decision::TemporaryNonStock},
    {"BNoRowIdentifiableDisk",          facts(1, {&F::writableDisk}),                                  Decision::Temporary},
    {"BRowOnReadOnlyDisk",              facts(1, {&F::hasRow, &F::picInfoAfiBeeing, &F::matchSpace}),  Decision::Temporary},
    {"BRowInformationWritable",         facts(1, {&F::hasRow, &F::writableDisk, &F::picInfoAfiBeeing}), Decision::CompareWithStock},
    {"NeitherModeIsUndecided",          facts(2, {&F::readOnlyMode, &F::nonStockOpenMode}),            Decision::Undecided},
};
// clang-format on

class DecisionTable : public ::testing::TestWithParam<DecisionCase>
{
};

// Each row runs alone under its own name. Read together, the rows give the order of precedence in
// A mode: nonStockOpenMode beats tempMode, and tempMode beats readOnlyMode. In B mode a temporary
// request is no reason at all, and BTemporaryRequestIsNoReason still ends Writable. Any bMode
// other than 0 or 1, such as 2, gives Undecided whatever is requested.
TEST_P(DecisionTable, DecidesAsTheRowSays)
{
    // decideOpenMode is static and sees only the facts, so these rows need no control, drive or
    // file.
    EXPECT_EQ(AlbumOpener::decideOpenMode(GetParam().facts), GetParam().expected);
}

// The name generator turns each row's `what` into the test name. gtest wants these names unique
// and made of letters, digits and underscores, which is why this table uses CamelCase while
// ModeTable's free-text names are left to the default index.
INSTANTIATE_TEST_SUITE_P(Rows, DecisionTable, ::testing::ValuesIn(kDecisionCases),
                         [](const ::testing::TestParamInfo<DecisionCase>& info) {
                             return std::string(info.param.what);
                         });

// ---- The decision tables, row by row ----

// The disk an album lies on: a fixed disk, a card with serial number and label, a stick
// with neither, a CD-ROM with both, a network share with neither.
enum class Disk { Fixed, Card, BareStick, CdRom, BareShare };
// What the stock holds for the album: nothing, the same information as the album folder,
// or other information.
enum class Stock { None, Same, Other };

// One row of the whole open. The first fields build the disk, the album folder and the stock and
// set the requests; the fields after "Expected" are what the control must report afterwards.
struct ModeCase
{
    const char* what;
    // Passed to setB_Mode before the open; the rows use 0 for A mode and 1 for B mode.
    int16_t bMode;
    Disk disk;
    // On a bare stick the length of this name alone changes the outcome: "abc" (the 6-character
    // row) ends Writable with the A→B box, while "abcd" (the 7-character row) ends Temporary.
    const char* name; // the album folder's name directly under the disk's root
    bool ownInfo;     // the album folder holds information titled "own"
    Stock stock;      // a stock row for the album (title "own" when Same, "stock" when Other)
    // False puts the folder into services.unwritable, so the open's test write there fails.
    bool writable;    // a test file can be written into the album folder
    // False sets the fake drive service's free space to 1000 bytes, too little for the
    // information.
    bool room;        // the disk has room for the information
    // These go to open() in the order silent, temp, readOnly, nonStock, not in the order declared
    // here.
    bool temp, readOnly, nonStock, silent;
    // Expected:
    bool opened;
    const char* mode;
    bool nonStockOpen;
    bool infoInStock; // AlbInfoFolder is the stock folder of StockNo, else the album folder
    const char* title;
    const char* box; // title of the first box shown, or ""
};

// Takes the control, the services, the fake drives, the events and the helpers from the
// AlbumOpenTest fixture, and adds a row parameter to them.
class ModeTable : public AlbumOpenTest, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(ModeTable, OpensAsTheRowSays)
{
    const ModeCase& c = GetParam();
    // Each row gets a root folder of its own, so the album folder always lies directly under the
    // root of its disk.
    const QString root = base + QStringLiteral("/disk");
    QDir().mkpath(root);
    // Disk::Fixed registers nothing with the fake service. Every other kind registers the root
    // with a drive type, a serial number and a label; the bare stick and the bare share are
    // registered without a serial number or a label.
    switch (c.disk) {
    case Disk::Fixed:
        break;
    case Disk::Card:
        drives.fake.addDrive(root, DriveType::Removable, int32_t(0x1234ABCD), QStringLiteral("PHOTO"));
        break;
    case Disk::BareStick:
        drives.fake.addDrive(root, DriveType::Removable, 0, QString());
        break;
    case Disk::CdRom:
        drives.fake.addDrive(root, DriveType::CdRom, int32_t(0x0BADCAFE), QStringLiteral("CD"));
        break;
    case Disk::BareShare:
        drives.fake.addDrive(root, DriveType::Network, 0, QString());
        break;
    }
    // Two pictures in every album. The folder holds information titled "own" only when ownInfo is
    // set.
    const QString a =
        makeAlbum(root + QLatin1Char('/') + QLatin1String(c.name), 2, c.ownInfo ? QStringLiteral("own") : QString());
    int row = -1;
    if (c.stock != Stock::None) {
        // The row takes the identity that the lookup reports for this folder, creation date
        // included, so it describes this very folder on this very disk.
        const StockIdentity::FolderIdentity id = StockIdentity::GetFolderDriveInfo(a);
        // The row records two pictures like the folder. Only its title tells Same ("own") from
        // Other ("stock").
        row = addStockRow(a, c.stock == Stock::Same ? QStringLiteral("own") : QStringLiteral("stock"), 2,
                          DriveType(id.driveType), id.serialNumber, id.volumeName);
        control.state().StockTable[row].DateCreated = id.dateCreated;
    }
    if (!c.writable)
        services.unwritable.append(a);
    if (!c.room)
        drives.fake.setFreeSpace(1000);
    control.setB_Mode(c.bMode);
    // One OK is queued for the first box that any row may show; rows that show no box leave it
    // unused.
    zv::test::prompt().queueAnswer(MsgResult::OK);

    open(a, c.silent, c.temp, c.readOnly, c.nonStock);

    // ASSERT ends the row at a wrong outcome, so the later checks never read the state of an album
    // that is not open; ErrMsg is printed to show the reason.
    ASSERT_EQ(control.AlbOpened(), c.opened) << c.what << ": " << control.ErrMsg().toStdString();
    // No row, opened or refused, raises an error event; a silent refusal is meant to be quiet.
    EXPECT_TRUE(events.isEmpty()) << c.what;
    const auto& shown = zv::test::prompt().shown();
    // Only the title of the first box shown is compared. An empty expected box means no box may be
    // shown at all.
    EXPECT_EQ(shown.isEmpty() ? QString() : shown[0].title, QString::fromUtf8(c.box)) << c.what;
    if (!c.opened)
        return;
    EXPECT_EQ(control.AlbOpenMode(), QString::fromUtf8(c.mode)) << c.what;
    EXPECT_EQ(control.NonStockOpen(), c.nonStockOpen) << c.what;
    EXPECT_EQ(control.AlbTitle(), QString::fromUtf8(c.title)) << c.what;
    // Information kept in the stock requires StockNo to name a row, and AlbInfoFolder must be that
    // row's stock folder.
    if (c.infoInStock) {
        ASSERT_NE(control.StockNo(), -1) << c.what;
        EXPECT_EQ(control.AlbInfoFolder(), StockRows::stockFolderOfRow(control.state(), control.StockNo())) << c.what;
    } else {
        EXPECT_EQ(control.AlbInfoFolder(), a) << c.what;
        // A Writable open that keeps its information in the album folder must hold no stock row.
        if (QString::fromUtf8(c.mode) == QStringLiteral("Writable")) {
            EXPECT_EQ(control.StockNo(), -1) << c.what;
        }
    }
    // Every mode but ReadOnly is synchronised exactly once, with its own mode text, and starts
    // timer1. A ReadOnly open does neither.
    const bool synced = QString::fromUtf8(c.mode) != QStringLiteral("ReadOnly");
    EXPECT_EQ(services.syncedModes, synced ? QStringList{QString::fromUtf8(c.mode)} : QStringList()) << c.what;
    EXPECT_EQ(control.timer1()->isActive(), synced) << c.what;
    // A row that the open itself created keeps sFolder in the album folder only when the folder
    // had information of its own that could not be moved. "A5 no row, CD-ROM" (own, not writable)
    // keeps it; "A5 no row, no room" (own, writable) does not.
    if (c.stock == Stock::None && c.infoInStock && !c.nonStockOpen) {
        // A new stock row: the album's own information was moved there where it could be.
        EXPECT_EQ(QFileInfo::exists(a + QStringLiteral("/sFolder")), c.ownInfo && !c.writable) << c.what;
    }
    if (c.bMode == 1 && c.stock == Stock::Same) {
        // Equal copies in B mode: the album folder's own is dropped.
        EXPECT_FALSE(QFileInfo::exists(a + QStringLiteral("/sFolder"))) << c.what;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, ModeTable, ::testing::Values(
    //        what                                  B  disk              name      own    stock         wr     room   temp   ro     nonSt  silent  opened mode         nonSt  stock  title    box
    ModeCase{"A1 non-saving request",               0, Disk::Fixed,     "photos", true,  Stock::None,  true,  true,  false, false, true,  false,  true,  "Temporary", true,  true,  "own",   ""},
    ModeCase{"A2 temporary request, silent",        0, Disk::Fixed,     "photos", true,  Stock::None,  true,  true,  true,  false, false, true,   false, "",          false, false, "",      ""},
    ModeCase{"A3 read-only request",                0, Disk::Card,      "photos", true,  Stock::None,  true,  true,  false, true,  false, false,  true,  "ReadOnly",  false, false, "own",   ""},
    ModeCase{"A4 no row, room",                     0, Disk::Fixed,     "photos", false, Stock::None,  true,  true,  false, false, false, false,  true,  "Writable",  false, false, "",      ""},
    ModeCase{"A5 no row, no room",                  0, Disk::Fixed,     "photos", true,  Stock::None,  true,  false, false, false, false, false,  true,  "Temporary", false, true,  "own",   ""},
    ModeCase{"A5 no row, CD-ROM",                   0, Disk::CdRom,     "photos", true,  Stock::None,  false, true,  false, false, false, false,  true,  "Temporary", false, true,  "own",   ""},
    ModeCase{"A6 row, no information in folder",    0, Disk::Fixed,     "photos", false, Stock::Other, true,  true,  false, false, false, false,  true,  "Writable",  false, false, "stock", ""},
    ModeCase{"A7 row, no room",                     0, Disk::Fixed,     "photos", true,  Stock::Other, true,  false, false, false, false, false,  true,  "Temporary", false, true,  "stock", ""},
    ModeCase{"A8 row differs, silent",              0, Disk::Fixed,     "photos", true,  Stock::Other, true,  true,  false, false, false, true,   false, "",          false, false, "",      ""},
    ModeCase{"A9 row equals the folder",            0, Disk::Fixed,     "photos", true,  Stock::Same,  true,  true,  false, false, false, false,  true,  "Writable",  false, false, "own",   ""},
    ModeCase{"A short path on a bare stick",        0, Disk::BareStick, "a",      false, Stock::None,  true,  true,  false, false, false, false,  true,  "Writable",  false, false, "",      ""},
    ModeCase{"B1 non-saving request",               1, Disk::Card,      "photos", true,  Stock::None,  true,  true,  false, false, true,  false,  true,  "Temporary", true,  true,  "own",   ""},
    ModeCase{"B2 read-only request",                1, Disk::Card,      "photos", true,  Stock::None,  true,  true,  false, true,  false, false,  true,  "ReadOnly",  false, false, "own",   ""},
    ModeCase{"B2 read-only request, silent",        1, Disk::Card,      "photos", true,  Stock::None,  true,  true,  false, true,  false, true,   false, "",          false, false, "",      ""},
    ModeCase{"B3 no row, own information",          1, Disk::Card,      "photos", true,  Stock::None,  true,  true,  false, false, false, false,  true,  "Temporary", false, true,  "own",   ""},
    ModeCase{"B3 temporary request ignored",        1, Disk::Card,      "photos", true,  Stock::None,  true,  true,  true,  false, false, false,  true,  "Temporary", false, true,  "own",   ""},
    ModeCase{"B3 bare stick, 6-character path",    1, Disk::BareStick, "abc",    true,  Stock::None,  true,  true,  false, false, false, false,  true,  "Writable",  false, false, "own",   "A→B変換"},
    ModeCase{"B3 bare stick, 7-character path",    1, Disk::BareStick, "abcd",   true,  Stock::None,  true,  true,  false, false, false, false,  true,  "Temporary", false, true,  "own",   ""},
    ModeCase{"B4 bare stick, short path",           1, Disk::BareStick, "a",      false, Stock::None,  true,  true,  false, false, false, false,  true,  "Temporary", true,  true,  "",      "新規アルバムオープン"},
    ModeCase{"B4 bare stick, short path, silent",   1, Disk::BareStick, "a",      false, Stock::None,  true,  true,  false, false, false, true,   false, "",          false, false, "",      ""},
    ModeCase{"B5 bare share, long path",            1, Disk::BareShare, "photos", false, Stock::None,  true,  true,  false, false, false, false,  true,  "Temporary", false, true,  "",      ""},
    ModeCase{"B5 fixed disk, short path",           1, Disk::Fixed,     "a",      false, Stock::None,  true,  true,  false, false, false, false,  true,  "Temporary", false, true,  "",      ""},
    ModeCase{"B5 CD-ROM with own information",      1, Disk::CdRom,     "photos", true,  Stock::None,  false, true,  false, false, false, false,  true,  "Temporary", false, true,  "own",   ""},
    ModeCase{"B6 row, no information in folder",    1, Disk::Card,      "photos", false, Stock::Other, true,  true,  false, false, false, false,  true,  "Temporary", false, true,  "stock", ""},
    ModeCase{"B7 row, CD-ROM",                      1, Disk::CdRom,     "photos", true,  Stock::Other, false, true,  false, false, false, false,  true,  "Temporary", false, true,  "stock", ""},
    ModeCase{"B8 row equals the folder",            1, Disk::Card,      "photos", true,  Stock::Same,  true,  true,  false, false, false, false,  true,  "Temporary", false, true,  "own",   ""},
    ModeCase{"A8 row differs, folder as complete",  0, Disk::Fixed,     "photos", true,  Stock::Other, true,  true,  false, false, false, false,  true,  "Writable",  false, false, "own",   ""},
    ModeCase{"B9 row differs",                      1, Disk::Card,      "photos", true,  Stock::Other, true,  true,  false, false, false, false,  true,  "Temporary", false, true,  "own",   ""},
    ModeCase{"B8 row equals, silent",               1, Disk::Card,      "photos", true,  Stock::Same,  true,  true,  false, false, false, true,   false, "",          false, false, "",      ""}));
// clang-format on

struct MismatchCase
{
    // Queued as the answer to the second box, the mismatch question.
    MsgResult answer;
    bool opened;
    bool nonStock;
};

// The same two-box setup is run once for each answer to the mismatch question.
class MismatchTest : public AlbumOpenTest, public ::testing::WithParamInterface<MismatchCase>
{
};

TEST_P(MismatchTest, AnswerDecidesHowTheStockAlbumOpens)
{
    // A removable card with a serial number and a label. The folder holds three pictures, while
    // the row added below records two under the title "stock".
    const QString media = base + QStringLiteral("/card");
    drives.fake.addDrive(media, DriveType::Removable, int32_t(0x1234ABCD), QStringLiteral("PHOTO"));
    const QString a = makeAlbum(media + QStringLiteral("/DCIM"), 3);
    const int row =
        addStockRow(a, QStringLiteral("stock"), 2, DriveType::Removable, int32_t(0x1234ABCD), QStringLiteral("PHOTO"));
    // The creation date is copied so that the row matches this folder's identity in every field.
    control.state().StockTable[row].DateCreated = StockIdentity::GetFolderDriveInfo(a).dateCreated;
    control.setB_Mode(1);

    zv::test::prompt().queueAnswer(MsgResult::OK); // the detail box
    // The first box, the detail box, takes the OK queued above; this answer goes to the mismatch
    // question.
    zv::test::prompt().queueAnswer(GetParam().answer);
    open(a);
    const auto& shown = zv::test::prompt().shown();
    // Exactly two boxes: the detail box, then the mismatch question.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].title, QStringLiteral("アルバム情報とファイル名の一致確認"));
    EXPECT_EQ(shown[1].title, QStringLiteral("アルバム情報不一致確認"));
    // The variant without the note on albums set not editable; passing true appends that note, as
    // OpenMessageTexts shows.
    EXPECT_EQ(shown[1].text, OpenMessages::mismatchQuestion(false));
    EXPECT_EQ(shown[1].buttons, zv::MsgButtons::YesNoCancel);
    // Yes, No or Cancel, with default button 3. Yes opens on the existing row, No opens without
    // saving, and Cancel leaves the album closed.
    EXPECT_EQ(shown[1].defaultButton, 3);
    EXPECT_EQ(control.AlbOpened(), GetParam().opened);
    if (GetParam().opened) {
        EXPECT_EQ(control.NonStockOpen(), GetParam().nonStock);
        // In both opened cases InfoMismatchOpen follows NonStockOpen.
        EXPECT_EQ(control.state().InfoMismatchOpen, GetParam().nonStock);
        // A non-saving open works on a copy in a row of its own.
        if (GetParam().nonStock) {
            // StockN 2 means the original row plus the copy. The copy carries the stock title, not
            // anything read from the folder.
            EXPECT_NE(control.StockNo(), row);
            EXPECT_EQ(control.StockN(), 2);
            EXPECT_EQ(control.AlbTitle(), QStringLiteral("stock"));
        } else {
            // A Yes answer works on the album's own row directly.
            EXPECT_EQ(control.StockNo(), row);
        }
    }
    EXPECT_TRUE(events.isEmpty());
}

// One case for each button of the mismatch question.
INSTANTIATE_TEST_SUITE_P(Answers, MismatchTest,
                         ::testing::Values(MismatchCase{MsgResult::Yes, true, false},
                                           MismatchCase{MsgResult::No, true, true},
                                           MismatchCase{MsgResult::Cancel, false, false}));

// A non-saving open works on a copy in a row of its own. With a full table whose last row
// is the album's own, that row and its stock folder stay: the copy takes the row before.
TEST_F(AlbumOpenTest, WorkingCopyInAFullTableNeverTakesTheAlbumsOwnRow)
{
    const QString media = base + QStringLiteral("/card");
    drives.fake.addDrive(media, DriveType::Removable, int32_t(0x1234ABCD), QStringLiteral("PHOTO"));
    const QString a = makeAlbum(media + QStringLiteral("/DCIM"), 3);
    ControlState& s = control.state();
    // Fills rows 0 to 2998 with FolderNo 1 to 2999. appendRow must return the index it used, which
    // is i.
    for (int i = 0; i < 2999; ++i) {
        StockEntry row;
        row.FolderName = QStringLiteral("/elsewhere/%1").arg(i);
        row.DriveType = 2;
        row.FolderNo = int16_t(i + 1);
        ASSERT_EQ(StockRows::appendRow(s, row), i);
    }
    // The album's own row is the last one and has the lowest stock folder number.
    const int own =
        addStockRow(a, QStringLiteral("stock"), 2, DriveType::Removable, int32_t(0x1234ABCD), QStringLiteral("PHOTO"));
    // With the 2999 rows before it, the album's row at index 2999 brings the table to 3000 rows.
    ASSERT_EQ(own, 2999);
    ASSERT_EQ(s.StockTable[own].FolderNo, 0);
    s.StockTable[own].DateCreated = StockIdentity::GetFolderDriveInfo(a).dateCreated;
    // Taken before the open so that the test can check afterwards that this folder survived.
    const QString ownFolder = StockRows::stockFolderOfRow(s, own);
    control.setB_Mode(1);

    zv::test::prompt().queueAnswer(MsgResult::OK); // the detail box
    zv::test::prompt().queueAnswer(MsgResult::No); // open without saving
    open(a);
    ASSERT_TRUE(control.AlbOpened()) << control.ErrMsg().toStdString();
    EXPECT_TRUE(control.NonStockOpen());
    // 2998 is the row just before the album's own row, 2999.
    EXPECT_EQ(control.StockNo(), 2998);
    // The album's own row still names the album folder and keeps stock folder number 0.
    EXPECT_EQ(control.STFolderName(int16_t(own)), a);
    EXPECT_EQ(control.STFolderNo(int16_t(own)), 0);
    // The album's own stock information is still on disk after the copy was made.
    EXPECT_TRUE(QFileInfo::exists(ownFolder + QStringLiteral("/sFolder/PicInfo3.afi")));
    EXPECT_NE(control.AlbInfoFolder(), ownFolder);
    EXPECT_EQ(control.AlbTitle(), QStringLiteral("stock"));
}

} // namespace
