// The control object: set-up properties, state getters, the picture-extension test, the
// progress bar, and the album and picture properties under their shared rules.

#include "control/album/ORVI.h"
#include "control/base/olevariant.h"
#include "control/base/recordwriter.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <functional>

using namespace orvi;

namespace {

// An album "open" in the given mode with three pictures, set up directly in the state so
// that the properties can be tested apart from the opening.
void fakeOpen(ORVI& c, const QString& mode, bool tempReadOnly = false)
{
    // Fields are written straight into the state, so no service is called and nothing on disk is
    // needed.
    ControlState& s = c.state();
    s.AlbOpened = true;
    s.AlbOpenMode = mode;
    s.TempReadOnly = tempReadOnly;
    s.Edited = false;
    s.Album.AlbTitle = QStringLiteral("旅行");
    s.Album.AlbComment = QStringLiteral("comment");
    s.Album.AlbDate = 38000.5;
    s.Album.PicN = 3;
    s.Album.TotalSize = 123456;
    s.Album.IndexPicNo = 1;
    // Typed spare values (short here, int on each picture) let tests check that getters keep the
    // stored type.
    s.Album.ExAlbInfo0 = QVariant::fromValue<short>(7);
    for (int i = 0; i < 3; ++i) {
        PictureInfo& p = s.Pictures[i];
        p.FileName = QStringLiteral("IMG_%1.JPG").arg(i);
        p.FileType = QStringLiteral("jpg");
        p.PicWidth = int16_t(640 + i);
        p.PicHeight = 480;
        p.FileSize = 1000 + i;
        p.RotAngle = 9000;
        p.Title = QStringLiteral("t%1").arg(i);
        p.OpPicInfo2 = QVariant::fromValue<int>(5);
    }
    // Slot 3 lies past PicN, so getters and lets on it must act as out of range even though a
    // record is there.
    s.Pictures[3].FileName = QStringLiteral("stale-beyond-PicN.jpg");
    // Marks sit both inside PicN (slot 1) and outside it (slot 3), to show that InvDispFile
    // answers only within PicN.
    s.InvDispFile[1] = true;
    s.InvDispFile[3] = true;
}

TEST(OrviControl, CreationStateAndChildren)
{
    ORVI c;
    EXPECT_FALSE(c.AlbOpened());
    EXPECT_EQ(c.state().PicExtN, 10);
    EXPECT_EQ(c.state().PicExt, QStringList({"jpg", "gif", "bmp", "wmf", "ico", "cur", "tif", "png", "jpeg", "tiff"}));
    EXPECT_TRUE(c.state().StockRootFolder.isEmpty());

    // Children are found by object name, so renaming them breaks these lookups.
    auto* timer = c.findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    // A 65535 ms interval, and the timer is created stopped.
    EXPECT_EQ(timer->interval(), 65535);
    EXPECT_FALSE(timer->isActive());
    auto* picture = c.findChild<QLabel*>(QStringLiteral("Picture1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isHidden());
    EXPECT_NE(c.findChild<QProgressBar*>(QStringLiteral("ProgressBar1")), nullptr);
}

TEST(OrviControl, GettersWhileNoAlbumIsOpen)
{
    ORVI c;
    // Fields that linger from an earlier album must not show through while closed.
    ControlState& s = c.state();
    s.AlbOpenMode = kModeWritable;
    s.DriveType = 1;
    s.SerialNumber = 0x1234;
    s.VolumeName = QStringLiteral("PHOTO");
    s.TempReadOnly = s.DrvDirect = s.OldAlbum = s.Edited = true;
    s.ErrMsg = QStringLiteral("last failure");
    s.UseAllUsersFolder = true;
    s.StockNo = 4;

    // While closed, the album-bound getters answer empty, zero or false, and StockNo answers -1,
    // whatever the state holds.
    EXPECT_TRUE(c.AlbOpenMode().isEmpty());
    EXPECT_EQ(c.DriveType(), 0);
    EXPECT_EQ(c.SerialNumber(), 0);
    EXPECT_TRUE(c.VolumeName().isEmpty());
    EXPECT_FALSE(c.TempReadOnly());
    EXPECT_FALSE(c.DrvDirect());
    EXPECT_FALSE(c.OldAlbum());
    EXPECT_FALSE(c.Edited());
    // ErrMsg, UseAllUsersFolder and TemporaryOpenMsgDisp are not bound to an open album, so they
    // read straight through.
    EXPECT_EQ(c.ErrMsg(), QStringLiteral("last failure"));
    EXPECT_TRUE(c.UseAllUsersFolder());
    EXPECT_EQ(c.StockNo(), -1);
    c.setTemporaryOpenMsgDisp(int16_t(3));
    EXPECT_EQ(c.TemporaryOpenMsgDisp(), 3);
}

TEST(OrviControl, GettersWhileOpen)
{
    ORVI c;
    fakeOpen(c, kModeTemporary, true);
    ControlState& s = c.state();
    s.DriveType = 4;
    s.SerialNumber = int32_t(0x1234ABCD);
    s.VolumeName = QStringLiteral("PHOTO");
    s.DrvDirect = true;
    EXPECT_EQ(c.AlbOpenMode(), kModeTemporary);
    EXPECT_TRUE(c.TempReadOnly());
    EXPECT_EQ(c.DriveType(), 4);
    // The serial number keeps its full signed 32-bit value through the getter.
    EXPECT_EQ(c.SerialNumber(), int32_t(0x1234ABCD));
    EXPECT_EQ(c.VolumeName(), QStringLiteral("PHOTO"));
    EXPECT_TRUE(c.DrvDirect());
}

// avi is the value given to B_AviExcuteEnable; expected is whether the name counts as a picture.
struct ExtensionCase
{
    const char* name;
    int16_t avi;
    bool expected;
};

class IsPicExtensionTest : public ::testing::TestWithParam<ExtensionCase>
{
};

TEST_P(IsPicExtensionTest, Answers)
{
    ORVI c;
    c.setB_AviExcuteEnable(GetParam().avi);
    EXPECT_EQ(c.IsPicExtension(QString::fromUtf8(GetParam().name)), GetParam().expected) << GetParam().name;
}

// Only avi value 1 enables movies. Extensions over four characters are refused, and only the last
// dot counts, so "photo.jpg.bak" fails. A bare ".png" counts by its extension, and a dot inside a
// folder part does not make a picture.
INSTANTIATE_TEST_SUITE_P(Names, IsPicExtensionTest,
                         ::testing::Values(ExtensionCase{"IMG_0001.JPG", 0, true}, ExtensionCase{"a.jpeg", 0, true},
                                           ExtensionCase{"/photos/b.TIFF", 0, true}, ExtensionCase{"clip.AVI", 1, true},
                                           ExtensionCase{"clip.AVI", 0, false}, ExtensionCase{"clip.AVI", 2, false},
                                           ExtensionCase{"clip.AVI", -1, false}, ExtensionCase{"a.mpeg", 1, false},
                                           ExtensionCase{"a.mpeg4", 1, false}, ExtensionCase{"noext", 0, false},
                                           ExtensionCase{"name.", 0, false}, ExtensionCase{"photo.jpg.bak", 0, false},
                                           ExtensionCase{"x.mp4", 1, false}, ExtensionCase{".png", 0, true},
                                           ExtensionCase{"dir.jpg/file", 0, false}));

TEST(OrviControl, StockRootFollowsTheLastFolderGiven)
{
    // The stock root goes under whichever of SetAllUsersFolder and SetCurrentUserFolder is called
    // last, and UseAllUsersFolder follows it.
    const QString current = zv::test::tempDir() + QStringLiteral("/current");
    const QString all = zv::test::tempDir() + QStringLiteral("/all");
    QDir().mkpath(current);
    QDir().mkpath(all);

    ORVI c;
    c.SetAllUsersFolder(all);
    c.SetCurrentUserFolder(current);
    EXPECT_EQ(c.state().StockRootFolder, current + QStringLiteral("/TmpOpenStockFolder33"));
    EXPECT_FALSE(c.UseAllUsersFolder());
    // The stock root folder is created on disk by the call.
    EXPECT_TRUE(QFileInfo(current + QStringLiteral("/TmpOpenStockFolder33")).isDir());

    ORVI d;
    d.SetCurrentUserFolder(current);
    d.SetAllUsersFolder(all);
    EXPECT_EQ(d.state().StockRootFolder, all + QStringLiteral("/TmpOpenStockFolder33"));
    EXPECT_TRUE(d.UseAllUsersFolder());
    // Even with the stock root under the all-users folder, the move work folder lies under the
    // current user folder.
    EXPECT_EQ(d.state().MoveWorkFolderPath, current + QStringLiteral("/MoveWorkFolder"));
    EXPECT_EQ(d.state().AllUsersFolder, all);
    EXPECT_EQ(d.state().CurrentUserFolder, current);
}

TEST(OrviControl, HiddenStockRootBecomesVisibleAndMissingParentIsNotCreated)
{
    const QString base = zv::test::tempDir();
    const QString root = base + QStringLiteral("/TmpOpenStockFolder33");
    QDir().mkpath(root);
    // The folder is hidden first, so the test can see SetCurrentUserFolder clear the attribute.
    ASSERT_TRUE(zv::setFileAttributes(root, zv::Attr::Hidden));
    ASSERT_TRUE(zv::fileAttributes(root) & zv::Attr::Hidden);

    ORVI c;
    c.SetCurrentUserFolder(base);
    EXPECT_FALSE(zv::fileAttributes(root) & zv::Attr::Hidden);

    // Only one folder level is made: a missing parent stays missing, and the call fails for
    // the caller.
    QStringList events;
    QObject::connect(&c, &ORVI::ErrOccur, [&events](const QString& msg) { events.append(msg); });
    c.SetCurrentUserFolder(base + QStringLiteral("/missing"));
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/missing")));
    c.SetAllUsersFolder(base + QStringLiteral("/missing"));
    // Each failing call raises ErrOccur once, two in all. The last text is also in ErrMsg and
    // names the folder that could not be made.
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[1], c.ErrMsg());
    EXPECT_TRUE(c.ErrMsg().contains(base + QStringLiteral("/missing/TmpOpenStockFolder33")));
    // A failed SetAllUsersFolder does not switch UseAllUsersFolder on.
    EXPECT_FALSE(c.UseAllUsersFolder());
    // The work folder stays where the last successful call put it.
    EXPECT_EQ(c.state().MoveWorkFolderPath, base + QStringLiteral("/MoveWorkFolder"));
}

TEST(OrviControl, ProgressBarGeometryInTwips)
{
    // 96 DPI: 15 twips a pixel. 100 px = 1500 twips, narrower than 2280: the bar is 2400 twips.
    EXPECT_EQ(ORVI::progressBarRect(QSize(100, 20), 15), QRect(0, 0, 160, 20));
    // 300 px = 4500 twips: + 120 twips = 4620 twips = 308 px.
    EXPECT_EQ(ORVI::progressBarRect(QSize(300, 25), 15), QRect(0, 0, 308, 25));

    ORVI c;
    c.resize(300, 25);
    c.show();
    auto* bar = c.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    // 1440 twips make an inch, so this is the screen's own twips per pixel. The live bar must
    // match the static calculation at that scale.
    const double tpp = 1440.0 / c.logicalDpiX();
    EXPECT_EQ(bar->geometry(), ORVI::progressBarRect(QSize(300, 25), tpp));
    // Values above 100 are clamped to 100.
    c.setProgressValue(130);
    EXPECT_EQ(c.progressValue(), 100);
}

// ---- Album and picture properties ----

TEST(OrviProperties, EveryGetAnswersEmptyWhileClosed)
{
    ORVI c;
    fakeOpen(c, kModeWritable);
    // AlbOpened is cleared after fakeOpen, so any non-empty answer could only come from the
    // lingering fields.
    c.state().AlbOpened = false;
    EXPECT_EQ(c.PicN(), 0);
    EXPECT_TRUE(c.AlbTitle().isEmpty());
    EXPECT_TRUE(c.AlbComment().isEmpty());
    EXPECT_EQ(c.AlbDate(), 0.0);
    EXPECT_EQ(c.TotalSize(), 0);
    EXPECT_EQ(c.IndexPicNo(), 0);
    EXPECT_FALSE(c.ExAlbInfo0().isValid());
    EXPECT_TRUE(c.FileName(0).isEmpty());
    EXPECT_EQ(c.PicWidth(0), 0);
    EXPECT_EQ(c.RotAngle(0), 0);
    EXPECT_FALSE(c.OpPicInfo2(0).isValid());
    EXPECT_FALSE(c.InvDispFile(1));
    EXPECT_FALSE(c.WritableDisk());
}

TEST(OrviProperties, LetsAreIgnoredWhileClosed)
{
    ORVI c;
    fakeOpen(c, kModeWritable);
    c.state().AlbOpened = false;
    // Content lets, the selection mark and the read-only switch must all leave the state and
    // Edited untouched while closed.
    c.setAlbTitle(QStringLiteral("x"));
    c.setTitle(0, QStringLiteral("x"));
    c.setSelected(0, true);
    c.setReadOnlyAlb(true);
    EXPECT_EQ(c.state().Album.AlbTitle, QStringLiteral("旅行"));
    EXPECT_EQ(c.state().Pictures[0].Title, QStringLiteral("t0"));
    EXPECT_FALSE(c.state().Pictures[0].Selected);
    EXPECT_FALSE(c.state().Album.ReadOnlyAlb);
    EXPECT_EQ(c.state().AlbOpenMode, kModeWritable);
    EXPECT_FALSE(c.state().Edited);
}

TEST(OrviProperties, GetsReadTheFieldsAndIndexesOutsideTheTableAreEmpty)
{
    ORVI c;
    fakeOpen(c, kModeWritable);
    EXPECT_EQ(c.AlbTitle(), QStringLiteral("旅行"));
    EXPECT_EQ(c.AlbDate(), 38000.5);
    EXPECT_EQ(c.PicN(), 3);
    EXPECT_EQ(c.TotalSize(), 123456);
    EXPECT_EQ(c.ExAlbInfo0(), QVariant::fromValue<short>(7));
    EXPECT_EQ(c.ExAlbInfo0().typeId(), QMetaType::Short);
    EXPECT_EQ(c.FileName(2), QStringLiteral("IMG_2.JPG"));
    EXPECT_EQ(c.PicWidth(1), 641);
    EXPECT_EQ(c.OpPicInfo2(0).typeId(), QMetaType::Int);
    EXPECT_TRUE(c.InvDispFile(1));
    EXPECT_FALSE(c.InvDispFile(0));

    // Indexes below 0 or at or past PicN (3), however large, answer empty, zero or false.
    for (int16_t bad : {int16_t(-1), int16_t(3), int16_t(299), int16_t(300), int16_t(32767)}) {
        EXPECT_TRUE(c.FileName(bad).isEmpty()) << bad;
        EXPECT_EQ(c.PicWidth(bad), 0) << bad;
        EXPECT_FALSE(c.InvDispFile(bad)) << bad;
        EXPECT_FALSE(c.OpPicInfo2(bad).isValid()) << bad;
    }
}

TEST(OrviProperties, CommonLetStoresAsGivenAndMarksEdited)
{
    ORVI c;
    fakeOpen(c, kModeWritable);
    // A let marks Edited even when the value is unchanged.
    c.setAlbTitle(QStringLiteral("旅行")); // the same value
    EXPECT_TRUE(c.Edited());

    c.state().Edited = false;
    // 500 is kept although it exceeds PicN, so this let does not range-check.
    c.setIndexPicNo(500);
    EXPECT_EQ(c.IndexPicNo(), 500);
    EXPECT_TRUE(c.Edited());

    // Text is stored untrimmed.
    c.setAlbComment(QStringLiteral("  untrimmed  "));
    c.setAlbDate(40000.25);
    c.setExAlbInfo1(QStringLiteral("spare"));
    c.setOriginFileName(1, QStringLiteral("orig.jpg"));
    c.setTakeDate(1, 39000.75);
    c.setTitle(1, QStringLiteral("title"));
    c.setComment(1, QStringLiteral("comment"));
    c.setNonOverScan(1, true);
    // Spare values keep the type given: short stays Short, a string stays QString, and an empty
    // QVariant stays invalid.
    c.setOpPicInfo0(1, QVariant::fromValue<short>(2));
    c.setOpPicInfo1(1, QStringLiteral("1"));
    c.setOpPicInfo2(1, QVariant::fromValue<int>(-12));
    c.setOpPicInfo3(1, QVariant());
    EXPECT_EQ(c.AlbComment(), QStringLiteral("  untrimmed  "));
    EXPECT_EQ(c.AlbDate(), 40000.25);
    EXPECT_EQ(c.ExAlbInfo1(), QVariant(QStringLiteral("spare")));
    EXPECT_EQ(c.OriginFileName(1), QStringLiteral("orig.jpg"));
    EXPECT_EQ(c.TakeDate(1), 39000.75);
    EXPECT_EQ(c.Title(1), QStringLiteral("title"));
    EXPECT_EQ(c.Comment(1), QStringLiteral("comment"));
    EXPECT_TRUE(c.NonOverScan(1));
    EXPECT_EQ(c.OpPicInfo0(1).typeId(), QMetaType::Short);
    EXPECT_EQ(c.OpPicInfo1(1).typeId(), QMetaType::QString);
    EXPECT_EQ(c.OpPicInfo2(1), QVariant::fromValue<int>(-12));
    EXPECT_FALSE(c.OpPicInfo3(1).isValid());

    // A picture let beyond PicN changes nothing, not even Edited.
    c.state().Edited = false;
    c.setTitle(3, QStringLiteral("beyond"));
    c.setComment(-1, QStringLiteral("before"));
    EXPECT_FALSE(c.state().Edited);
    // Slot 3 keeps fakeOpen's record, whose title was never set.
    EXPECT_TRUE(c.state().Pictures[3].Title.isEmpty());
}

TEST(OrviProperties, ReadOnlyModeRefusesLetsButNotTheSelectionMark)
{
    ORVI c;
    fakeOpen(c, kModeReadOnly);
    // In ReadOnly mode every content let, IndexPicNo included, is dropped without marking Edited.
    c.setAlbTitle(QStringLiteral("new"));
    c.setComment(0, QStringLiteral("new"));
    c.setOpPicInfo2(0, QVariant::fromValue<int>(9));
    c.setIndexPicNo(2);
    EXPECT_EQ(c.AlbTitle(), QStringLiteral("旅行"));
    EXPECT_TRUE(c.Comment(0).isEmpty());
    EXPECT_EQ(c.OpPicInfo2(0), QVariant::fromValue<int>(5));
    EXPECT_EQ(c.IndexPicNo(), 1);
    EXPECT_FALSE(c.Edited());

    // The selection mark is still taken, but in this mode it is not an edit.
    c.setSelected(2, true);
    EXPECT_TRUE(c.Selected(2));
    EXPECT_FALSE(c.Edited());

    // The mode text is compared ignoring case.
    c.state().AlbOpenMode = QStringLiteral("readonly");
    c.setAlbTitle(QStringLiteral("new"));
    EXPECT_EQ(c.AlbTitle(), QStringLiteral("旅行"));
}

// A spare value given to a let, and what is stored: the value with its type, or nothing
// (refused) when the information files cannot hold it.
struct SpareCase
{
    const char* what;
    QVariant given;
    QVariant stored; // invalid with refused
    // Defaults to false, so accepted cases give only three fields.
    bool refused = false;
};

// Lets gtest name a failing parameter by its label instead of dumping the struct's bytes.
void PrintTo(const SpareCase& c, std::ostream* os)
{
    *os << c.what;
}

class SpareValueLet : public ::testing::TestWithParam<SpareCase>
{
};

TEST_P(SpareValueLet, StoresOnlyWhatTheInformationFilesHold)
{
    const SpareCase& c = GetParam();
    ORVI control;
    fakeOpen(control, kModeWritable);
    QStringList events;
    QObject::connect(&control, &ORVI::ErrOccur, [&events](const QString& msg) { events.append(msg); });
    // The same value goes through all six spare lets: two on the album and four on picture 1.
    control.setExAlbInfo0(c.given);
    control.setExAlbInfo1(c.given);
    control.setOpPicInfo0(1, c.given);
    control.setOpPicInfo1(1, c.given);
    control.setOpPicInfo2(1, c.given);
    control.setOpPicInfo3(1, c.given);

    const QVariant values[] = {control.ExAlbInfo0(),  control.ExAlbInfo1(),  control.OpPicInfo0(1),
                               control.OpPicInfo1(1), control.OpPicInfo2(1), control.OpPicInfo3(1)};
    if (c.refused) {
        // Each refused let says why, as the text lets do.
        EXPECT_EQ(events.size(), 6);
        for (const QString& e : std::as_const(events))
            EXPECT_EQ(e, control.ErrMsg());
        EXPECT_FALSE(control.Edited());
        EXPECT_TRUE(control.ErrMsg().startsWith(QStringLiteral("アルバム情報に保存できない値です。")))
            << control.ErrMsg().toStdString();
        // Refused lets leave fakeOpen's values: short 7 on ExAlbInfo0, nothing on ExAlbInfo1, and
        // int 5 on OpPicInfo2.
        EXPECT_EQ(values[0], QVariant::fromValue<short>(7));
        EXPECT_FALSE(values[1].isValid());
        EXPECT_EQ(values[4], QVariant::fromValue<int>(5));
        return;
    }
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(control.Edited());
    EXPECT_TRUE(control.ErrMsg().isEmpty());
    // Each stored value must also be writable by RecordWriter without error.
    for (const QVariant& v : values) {
        EXPECT_EQ(v.typeId(), c.stored.typeId()) << v.typeName();
        EXPECT_EQ(v, c.stored);
        RecordWriter writer;
        writer.writeVariant(v);
        EXPECT_TRUE(writer.ok());
    }
}

// Integers that fit 32 bits become Int, and larger ones become Double; for example, 1 << 40
// becomes 1099511627776.0. Dates and byte arrays become text. Lists, sizes, text outside CP932 and
// 70000-character text are refused.
INSTANTIATE_TEST_SUITE_P(
    Values, SpareValueLet,
    ::testing::Values(
        SpareCase{"Short", QVariant::fromValue<short>(-2), QVariant::fromValue<short>(-2)},
        SpareCase{"Int", QVariant::fromValue<int>(-12), QVariant::fromValue<int>(-12)},
        SpareCase{"Byte", QVariant::fromValue<uchar>(200), QVariant::fromValue<uchar>(200)},
        SpareCase{"Single", QVariant::fromValue<float>(1.5f), QVariant::fromValue<float>(1.5f)},
        SpareCase{"Boolean", QVariant(true), QVariant(true)},
        SpareCase{"Currency", QVariant::fromValue(OleCurrency{12345}), QVariant::fromValue(OleCurrency{12345})},
        SpareCase{"Date", QVariant::fromValue(OleDate{38000.5}), QVariant::fromValue(OleDate{38000.5})},
        SpareCase{"Null", QVariant::fromValue(nullptr), QVariant::fromValue(nullptr)},
        SpareCase{"Empty", QVariant(), QVariant()},
        SpareCase{"Text", QVariant(QStringLiteral("旅行")), QVariant(QStringLiteral("旅行"))},
        SpareCase{"LongLongSmall", QVariant::fromValue<qlonglong>(5), QVariant::fromValue<int>(5)},
        SpareCase{"LongLongLowest32", QVariant::fromValue<qlonglong>(INT32_MIN), QVariant::fromValue<int>(INT32_MIN)},
        SpareCase{"LongLongLarge", QVariant::fromValue<qlonglong>(1LL << 40), QVariant(double(1LL << 40))},
        SpareCase{"UIntLarge", QVariant::fromValue<uint>(3000000000u), QVariant(3000000000.0)},
        SpareCase{"ULongLongSmall", QVariant::fromValue<qulonglong>(7), QVariant::fromValue<int>(7)},
        SpareCase{"UShort", QVariant::fromValue<ushort>(65535), QVariant::fromValue<int>(65535)},
        SpareCase{"SignedChar", QVariant::fromValue<signed char>(-3), QVariant::fromValue<int>(-3)},
        SpareCase{"DateAsText", QVariant(QDate(2020, 1, 2)), QVariant(QStringLiteral("2020-01-02"))},
        SpareCase{"BytesAsText", QVariant(QByteArray("xy")), QVariant(QStringLiteral("xy"))},
        SpareCase{"List", QVariant(QVariantList{1, 2}), QVariant(), true},
        SpareCase{"Size", QVariant(QSize(1, 2)), QVariant(), true},
        SpareCase{"TextOutsideCp932", QVariant(QStringLiteral("한국")), QVariant(), true},
        SpareCase{"TextTooLong", QVariant(QString(70000, QLatin1Char('a'))), QVariant(), true}),
    [](const ::testing::TestParamInfo<SpareCase>& info) { return std::string(info.param.what); });

// A typed text the information files cannot hold: the let refuses it, says why through
// ErrOccur, and leaves the record and the edited flag as they were.
struct TextLetCase
{
    const char* what;
    std::function<void(ORVI&, const QString&)> let;
    std::function<QString(ORVI&)> get;
    // false marks a name, which is refused rather than converted when it holds the JIS
    // look-alikes.
    bool freeText = true;
};

void PrintTo(const TextLetCase& c, std::ostream* os)
{
    *os << c.what;
}

class TextLet : public ::testing::TestWithParam<TextLetCase>
{
};

TEST_P(TextLet, RefusesWhatTheInformationFilesCannotHold)
{
    const TextLetCase& c = GetParam();
    // An emoji, an accented Latin letter and 40000 characters each fail. Each gets a fresh
    // control, so Edited and the event list start clean.
    for (const QString& bad : {QStringLiteral("誕生日🎂"), QStringLiteral("Café"), QString(40000, QChar(0x3042))}) {
        ORVI control;
        fakeOpen(control, kModeWritable);
        QStringList events;
        QObject::connect(&control, &ORVI::ErrOccur, [&events](const QString& msg) { events.append(msg); });
        const QString before = c.get(control);
        c.let(control, bad);
        EXPECT_EQ(c.get(control), before);
        EXPECT_FALSE(control.Edited());
        ASSERT_EQ(events.size(), 1);
        EXPECT_TRUE(events[0].startsWith(QStringLiteral("アルバム情報に保存できない文字が含まれています。")));
        EXPECT_EQ(control.ErrMsg(), events[0]);
    }
    // A text CP932 holds, up to the count's limit, is taken.
    ORVI control;
    fakeOpen(control, kModeWritable);
    // 32008 characters, including a circled digit, are taken while 40000 are not, so the limit
    // lies between them.
    const QString good = QStringLiteral("東寺の五重塔 ①") + QString(32000, QChar(0x3042));
    c.let(control, good);
    EXPECT_EQ(c.get(control), good);
    EXPECT_TRUE(control.Edited());

    // The wave dash and the other JIS look-alikes that Linux input methods type: a typed
    // free text stores the Windows forms; a name is never altered, so it is refused.
    ORVI typed;
    fakeOpen(typed, kModeWritable);
    QStringList events;
    QObject::connect(&typed, &ORVI::ErrOccur, [&events](const QString& msg) { events.append(msg); });
    const QString before = c.get(typed);
    c.let(typed, QStringLiteral("10時\u301C12時 \u22125\u00A3"));
    if (c.freeText) {
        // U+301C becomes U+FF5E, U+2212 becomes U+FF0D and U+00A3 becomes U+FFE1, with no event
        // raised.
        EXPECT_EQ(c.get(typed), QStringLiteral("10時\uFF5E12時 \uFF0D5\uFFE1"));
        EXPECT_TRUE(events.isEmpty());
    } else {
        EXPECT_EQ(c.get(typed), before);
        EXPECT_EQ(events.size(), 1);
    }
}

// OriginFileName is the only name among the five lets, so it alone passes freeText false.
INSTANTIATE_TEST_SUITE_P(
    Lets, TextLet,
    ::testing::Values(TextLetCase{"AlbTitle", [](ORVI& c, const QString& v) { c.setAlbTitle(v); },
                                  [](ORVI& c) { return c.AlbTitle(); }},
                      TextLetCase{"AlbComment", [](ORVI& c, const QString& v) { c.setAlbComment(v); },
                                  [](ORVI& c) { return c.AlbComment(); }},
                      TextLetCase{"Title", [](ORVI& c, const QString& v) { c.setTitle(1, v); },
                                  [](ORVI& c) { return c.Title(1); }},
                      TextLetCase{"Comment", [](ORVI& c, const QString& v) { c.setComment(1, v); },
                                  [](ORVI& c) { return c.Comment(1); }},
                      TextLetCase{"OriginFileName", [](ORVI& c, const QString& v) { c.setOriginFileName(1, v); },
                                  [](ORVI& c) { return c.OriginFileName(1); }, false}),
    [](const ::testing::TestParamInfo<TextLetCase>& info) { return std::string(info.param.what); });

TEST(OrviProperties, SelectionMarkOutsideReadOnlyIsAnEdit)
{
    ORVI c;
    fakeOpen(c, kModeTemporary);
    // Outside ReadOnly the selection mark counts as an edit.
    c.setSelected(0, true);
    EXPECT_TRUE(c.Selected(0));
    EXPECT_TRUE(c.Edited());
}

// openMode and tempReadOnly set up the album. modeMarked and tempAfterMark are expected after
// setReadOnlyAlb(true), and modeUnmarked after setReadOnlyAlb(false).
struct ReadOnlyCase
{
    const char* openMode;
    bool tempReadOnly;
    const char* modeMarked;
    bool tempAfterMark;
    const char* modeUnmarked;
};

class ReadOnlyAlbLet : public ::testing::TestWithParam<ReadOnlyCase>
{
};

TEST_P(ReadOnlyAlbLet, SwitchesTheModeBackAndForth)
{
    const ReadOnlyCase& k = GetParam();
    ORVI c;
    fakeOpen(c, QString::fromLatin1(k.openMode), k.tempReadOnly);
    c.setReadOnlyAlb(true);
    EXPECT_TRUE(c.ReadOnlyAlb());
    EXPECT_EQ(c.AlbOpenMode(), QString::fromLatin1(k.modeMarked));
    EXPECT_EQ(c.TempReadOnly(), k.tempAfterMark);
    EXPECT_TRUE(c.Edited());

    c.state().Edited = false;
    c.setReadOnlyAlb(false);
    EXPECT_FALSE(c.ReadOnlyAlb());
    EXPECT_EQ(c.AlbOpenMode(), QString::fromLatin1(k.modeUnmarked));
    EXPECT_TRUE(c.Edited());
}

// Marking always gives ReadOnly. It clears TempReadOnly from Writable, sets it from Temporary and
// keeps it from ReadOnly. Unmarking gives Temporary when TempReadOnly is set and Writable when it
// is not.
INSTANTIATE_TEST_SUITE_P(Modes, ReadOnlyAlbLet,
                         ::testing::Values(ReadOnlyCase{"Writable", true, "ReadOnly", false, "Writable"},
                                           ReadOnlyCase{"Temporary", false, "ReadOnly", true, "Temporary"},
                                           ReadOnlyCase{"ReadOnly", true, "ReadOnly", true, "Temporary"},
                                           ReadOnlyCase{"ReadOnly", false, "ReadOnly", false, "Writable"}));

// A movie's thumbnail shows its title, so a title let re-makes it; a picture's does not.
TEST(OrviProperties, TitleLetRemakesAMovieThumbnailOnly)
{
    struct Case
    {
        const char* name;
        int16_t movies;
        bool remade;
    };
    for (const Case& k : {Case{"clip.AVI", 1, true}, Case{"clip.AVI", 0, false}, Case{"IMG_0.JPG", 1, false}}) {
        ORVI c;
        fakeOpen(c, kModeWritable);
        // A separate folder per case, so an sFolder filled by one case cannot satisfy the next.
        const QString info = zv::test::tempDir() + QStringLiteral("/info-%1-%2").arg(k.name).arg(k.movies);
        QDir().mkpath(info + QStringLiteral("/sFolder"));
        ControlState& s = c.state();
        s.AlbInfoFolder = s.OpenAlbFolder = info;
        s.InfoSFolder = info + QStringLiteral("/sFolder");
        s.InfoRFolder = info + QStringLiteral("/rFolder");
        s.B_AviExcuteEnable = k.movies;
        s.Pictures[0].FileName = QString::fromLatin1(k.name);
        // A movie's thumbnail needs only its header; a real picture shows that a JPEG is left alone.
        zv::test::writeFile(info + QLatin1Char('/') + s.Pictures[0].FileName,
                            k.remade || k.movies == 0 ? QByteArray(240, '\0') : zv::test::tinyJpeg(64, 48));
        c.setTitle(0, QStringLiteral("題名"));
        EXPECT_EQ(c.Title(0), QStringLiteral("題名"));
        EXPECT_TRUE(c.Edited());
        // A remade thumbnail is any file that appears in sFolder.
        const bool made = !QDir(s.InfoSFolder).entryList(QDir::Files).isEmpty();
        EXPECT_EQ(made, k.remade) << k.name << " " << k.movies;
    }
}

TEST(OrviProperties, OpenAlbumFactsAreReadBack)
{
    ORVI c;
    fakeOpen(c, kModeWritable);
    ControlState& s = c.state();
    // These four facts are read back as stored while open.
    s.WritableDisk = true;
    s.RenameAbleFolder = true;
    s.PicInfoAfiBeeing = false;
    s.MatchSpace = true;
    EXPECT_TRUE(c.WritableDisk());
    EXPECT_TRUE(c.RenameAbleFolder());
    EXPECT_FALSE(c.PicInfoAfiBeeing());
    EXPECT_TRUE(c.MatchSpace());
}

TEST(OrviControl, FailedPictureOperationRaisesItsTextRefusedOneNothing)
{
    ORVI c;
    QStringList events;
    QObject::connect(&c, &ORVI::ErrOccur, [&events](const QString& msg) { events.append(msg); });
    // With no album open the move is refused silently, without ErrOccur.
    c.MoveOrder(0, 2);
    EXPECT_TRUE(events.isEmpty());

    fakeOpen(c, kModeWritable);
    c.MoveOrder(2, 0, 5); // a run reaching past PicN
    // Once open, the failure raises exactly one event, and ErrMsg holds the same non-empty text.
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0], c.ErrMsg());
    EXPECT_FALSE(events[0].isEmpty());
}

TEST(OrviControl, SearchStockFolderWithoutRowLeavesTheOpenAlbumsRow)
{
    ORVI c;
    c.SetCurrentUserFolder(zv::test::tempDir());
    c.setStockNMax(3000);
    c.state().AlbOpened = true;
    c.state().StockNo = 5;
    // Starts at 7 so the test can see a miss written back as -1.
    int16_t row = 7;
    EXPECT_TRUE(c.SearchStockFolder(zv::test::tempDir() + QStringLiteral("/nowhere"), row).isEmpty());
    EXPECT_EQ(row, -1);
    // The interface form without a row also finds nothing, and neither call moves StockNo off the
    // open album's 5.
    EXPECT_TRUE(static_cast<IORVI&>(c).SearchStockFolder(zv::test::tempDir()).isEmpty());
    EXPECT_EQ(c.StockNo(), 5);
}

TEST(OrviControl, InterfaceSlotsReachTheControl)
{
    ORVI c;
    // Calls go through IORVI to show that each interface slot writes the same state the control
    // reads.
    IORVI& i = c;
    i.setB_Mode(1);
    i.setLimitOfRightsUser(true);
    i.setMyDocumentFolder(QStringLiteral("/home/u/Documents"));
    i.SetLeedSavePicType(10);
    EXPECT_EQ(c.state().B_Mode, 1);
    EXPECT_TRUE(c.state().LimitOfRightsUser);
    EXPECT_EQ(c.state().MyDocumentFolder, QStringLiteral("/home/u/Documents"));
    EXPECT_EQ(c.state().LeedSavePicType, 10);
    i.setTotalStockSize(QVariant::fromValue<double>(5e9));
    // TotalStockSize keeps its double type through the variant.
    EXPECT_EQ(i.TotalStockSize(), QVariant::fromValue<double>(5e9));
}

} // namespace

namespace {

// what labels the case, call runs the failing method through IORVI, and text is the exact expected
// ErrOccur text in UTF-8.
struct ErrCase
{
    const char* what;
    std::function<void(IORVI&)> call;
    const char* text;
};

class ErrOccurText : public ::testing::TestWithParam<ErrCase>
{
};

// Through the interface, each failing picture method raises ErrOccur with its own text
// and leaves the same text in ErrMsg. The album's picture files are missing here.
TEST_P(ErrOccurText, FailingMethodRaisesItsText)
{
    ORVI c;
    fakeOpen(c, kModeWritable);
    const QString folder = zv::test::tempDir();
    // Only sFolder is created; the pictures fakeOpen names are not on disk.
    QDir(folder).mkpath(QStringLiteral("sFolder"));
    ControlState& s = c.state();
    s.OpenAlbFolder = s.AlbInfoFolder = folder;
    s.InfoSFolder = folder + QStringLiteral("/sFolder");
    s.InfoRFolder = folder + QStringLiteral("/rFolder");
    QStringList events;
    QObject::connect(&c, &ORVI::ErrOccur, [&events](const QString& msg) { events.append(msg); });

    GetParam().call(c);
    // Exactly one event, with exactly this text.
    EXPECT_EQ(events, QStringList{QString::fromUtf8(GetParam().text)}) << GetParam().what;
    EXPECT_EQ(c.ErrMsg(), QString::fromUtf8(GetParam().text)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ErrOccurText,
    ::testing::Values(
        ErrCase{"rename to another extension", [](IORVI& i) { i.PicFileRename(0, QStringLiteral("x.png")); },
                "拡張子は変更できません。"},
        ErrCase{"rename of a missing file", [](IORVI& i) { i.PicFileRename(1, QStringLiteral("y")); },
                "2番のファイルのリネームでエラーを起こしました"},
        ErrCase{"move of a run past the end", [](IORVI& i) { i.MoveOrder(2, 0, 5); }, "順番変更でエラーを起こしました"},
        ErrCase{"dates of missing files", [](IORVI& i) { i.ChangeTakeDate(QStringLiteral("modifieddate")); },
                "modifieddateの撮影日時一斉変更でエラーを起こしました"},
        ErrCase{"correction of a missing file",
                [](IORVI& i) { i.CompenSation(0, true, 0, 0, 0, 0, 0, 0, 0, 0, false, int32_t(0x8000000F)); },
                "画像回転/画質補正でエラーを起こしました。"},
        ErrCase{"adding a missing file", [](IORVI& i) { i.AddNewPicFile(1, {QStringLiteral("nothere.jpg")}); },
                "AddNewPicFile Error"},
        ErrCase{"adding a corrected picture without its file",
                [](IORVI& i) {
                    // One-element lists fill every per-picture argument, describing a single
                    // picture that is not on disk.
                    i.AddPicFileWithInfo(1, {QStringLiteral("nothere.jpg")}, {QStringLiteral("jpg")}, {0.0}, {0.0},
                                         {int16_t(8)}, {int16_t(8)}, {1}, {0}, {QString()}, {QString()}, {false},
                                         {int16_t(0)}, {int16_t(0)}, {int16_t(0)}, {int16_t(0)}, {false}, {0}, {0}, {0},
                                         {0}, {0}, {0}, {20}, {false}, {int32_t(0x8000000F)}, {false}, {false});
                },
                "AddPicFileWithInfo Error"}));

} // namespace

namespace {

// Every let of the album and picture properties, in every state of the album: taken while
// open and not "ReadOnly"; the selection mark whenever open; nothing while closed.
struct LetModeCase
{
    const char* mode; // "" while no album is open
    bool letsTaken;
    bool selectionTaken;
};

class EveryLetInEveryMode : public ::testing::TestWithParam<LetModeCase>
{
};

TEST_P(EveryLetInEveryMode, IsTakenAsTheModeAllows)
{
    const LetModeCase& k = GetParam();
    ORVI c;
    // An empty mode still goes through fakeOpen and then has AlbOpened cleared, so the closed case
    // holds the same records.
    fakeOpen(c, QString::fromLatin1(k.mode));
    c.state().AlbOpened = *k.mode != '\0';
    // A snapshot of the whole state, compared against after the lets.
    const ControlState before = c.state();

    c.setAlbTitle(QStringLiteral("T"));
    c.setAlbComment(QStringLiteral("C"));
    c.setAlbDate(40000.0);
    c.setIndexPicNo(2);
    c.setExAlbInfo0(QVariant::fromValue<int>(1));
    c.setExAlbInfo1(QVariant::fromValue<int>(2));
    c.setOriginFileName(0, QStringLiteral("o.jpg"));
    c.setTakeDate(0, 41000.0);
    c.setTitle(0, QStringLiteral("t"));
    c.setComment(0, QStringLiteral("c"));
    c.setNonOverScan(0, true);
    c.setOpPicInfo0(0, QVariant::fromValue<int>(3));
    c.setOpPicInfo1(0, QVariant::fromValue<int>(4));
    c.setOpPicInfo2(0, QVariant::fromValue<int>(6));
    c.setOpPicInfo3(0, QVariant::fromValue<int>(7));
    // Edited is read after the content lets and then cleared, so the selection's own effect on it
    // can be seen separately.
    const bool edited = c.state().Edited;
    c.state().Edited = false;
    c.setSelected(0, true);
    const bool editedBySelection = c.state().Edited;

    const ControlState& s = c.state();
    const PictureInfo& p = s.Pictures[0];
    const PictureInfo& old = before.Pictures[0];
    if (k.letsTaken) {
        EXPECT_EQ(s.Album.AlbTitle, QStringLiteral("T"));
        EXPECT_EQ(s.Album.AlbComment, QStringLiteral("C"));
        EXPECT_EQ(s.Album.AlbDate, 40000.0);
        EXPECT_EQ(s.Album.IndexPicNo, 2);
        EXPECT_EQ(s.Album.ExAlbInfo0, QVariant::fromValue<int>(1));
        EXPECT_EQ(s.Album.ExAlbInfo1, QVariant::fromValue<int>(2));
        EXPECT_EQ(p.OriginFileName, QStringLiteral("o.jpg"));
        EXPECT_EQ(p.TakeDate, 41000.0);
        EXPECT_EQ(p.Title, QStringLiteral("t"));
        EXPECT_EQ(p.Comment, QStringLiteral("c"));
        EXPECT_TRUE(p.NonOverScan);
        EXPECT_EQ(p.OpPicInfo0, QVariant::fromValue<int>(3));
        EXPECT_EQ(p.OpPicInfo1, QVariant::fromValue<int>(4));
        EXPECT_EQ(p.OpPicInfo2, QVariant::fromValue<int>(6));
        EXPECT_EQ(p.OpPicInfo3, QVariant::fromValue<int>(7));
    } else {
        EXPECT_EQ(s.Album, before.Album);
        EXPECT_EQ(p.OriginFileName, old.OriginFileName);
        EXPECT_EQ(p.TakeDate, old.TakeDate);
        EXPECT_EQ(p.Title, old.Title);
        EXPECT_EQ(p.Comment, old.Comment);
        EXPECT_EQ(p.NonOverScan, old.NonOverScan);
        EXPECT_EQ(p.OpPicInfo0, old.OpPicInfo0);
        EXPECT_EQ(p.OpPicInfo2, old.OpPicInfo2);
        EXPECT_EQ(p.OpPicInfo3, old.OpPicInfo3);
    }
    // Edited follows whether lets are taken, for the content lets and the selection alike; in
    // ReadOnly the selection is stored but is not an edit.
    EXPECT_EQ(edited, k.letsTaken);
    EXPECT_EQ(p.Selected, k.selectionTaken);
    EXPECT_EQ(editedBySelection, k.letsTaken);
    // No let changes the open mode.
    EXPECT_EQ(s.AlbOpenMode, before.AlbOpenMode);
}

// ReadOnly refuses content lets yet takes the selection, while the closed case refuses both.
INSTANTIATE_TEST_SUITE_P(Modes, EveryLetInEveryMode,
                         ::testing::Values(LetModeCase{"", false, false}, LetModeCase{"Writable", true, true},
                                           LetModeCase{"Temporary", true, true}, LetModeCase{"ReadOnly", false, true}));

} // namespace
