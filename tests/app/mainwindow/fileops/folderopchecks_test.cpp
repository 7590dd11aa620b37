// The refusals before a folder delete, move or copy, as tables of cases.

#include "app/mainwindow/fileops/folderopchecks.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace zv::test {
namespace {

// Short names keep each case on one line; D, M and C are the delete, move and copy modes that
// every check takes.
constexpr int D = FolderOpChecks::kDelete;
constexpr int M = FolderOpChecks::kMove;
constexpr int C = FolderOpChecks::kCopy;

// The title of a refusal, or "-" for none: the tables compare one text per case.
QString titleOf(const MaybeRefusal& r)
{
    // Folding an absent refusal into "-" lets a table column hold either "no refusal" or a
    // refusal's title.
    return r ? r->title : QStringLiteral("-");
}

struct ProtectedCase
{
    const char* what;
    int mode;
    const char* source;
    const char* destination;
    bool refused;
};

class ProtectedTable : public ::testing::TestWithParam<ProtectedCase>
{
};

// The rule is the test's own, so the cases exercise how protectedFolders applies a rule to the
// paths of each mode.
TEST_P(ProtectedTable, RefusesWhatTouchesAProtectedFolder)
{
    const ProtectedCase& c = GetParam();
    // Stand-in rule: "/sys" and anything below it, trailing "/" ignored.
    auto isProtected = [](const QString& p) {
        QString q = p;
        while (q.size() > 1 && q.endsWith(QLatin1Char('/')))
            q.chop(1);
        return q == QLatin1String("/sys") || q.startsWith(QLatin1String("/sys/"));
    };
    const MaybeRefusal r = FolderOpChecks::protectedFolders(c.mode, QString::fromUtf8(c.source),
                                                            QString::fromUtf8(c.destination), isProtected);
    // Only presence is compared per case; any refusal must carry the one shared title and message.
    EXPECT_EQ(r.has_value(), c.refused) << c.what;
    if (r) {
        EXPECT_EQ(r->title, QStringLiteral("フォルダ削除/移動/コピーの制限"));
        EXPECT_EQ(r->text, FolderOpChecks::protectedFolderMessage());
    }
}

// Delete looks only at the source, so a protected destination passes; move and copy are refused
// when either path is protected.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProtectedTable,
    ::testing::Values(ProtectedCase{"delete of a protected source", D, "/sys/x", "", true},
                      ProtectedCase{"delete ignores the destination", D, "/home/a", "/sys", false},
                      ProtectedCase{"move into a protected destination", M, "/home/a", "/sys/", true},
                      ProtectedCase{"copy into a protected destination", C, "/home/a", "/sys/b", true},
                      ProtectedCase{"copy out of a protected source", C, "/sys/a", "/home", true},
                      ProtectedCase{"a name that only begins like it", M, "/sysx/a", "/home", false}));

TEST(FolderOpChecks, ProtectedMessageNamesTheFileManager)
{
    // The message consists of four blocks separated by blank lines; only the first and last are
    // pinned here.
    const QStringList parts = FolderOpChecks::protectedFolderMessage().split(QStringLiteral("\r\n\r\n"));
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0], QStringLiteral("このフォルダは書き込み/削除できません。"));
    EXPECT_EQ(parts[3], QStringLiteral("(操作するにはファイルマネージャを使用してください)"));
}

struct RestrictedCase
{
    const char* what;
    bool limited;
    int mode;
    const char* source;
    const char* destination;
    const char* text; // "" for no refusal
};

class RestrictedTable : public ::testing::TestWithParam<RestrictedCase>
{
};

TEST_P(RestrictedTable, KeepsARestrictedUserInHisDocuments)
{
    const RestrictedCase& c = GetParam();
    // The documents folder is fixed at /home/u/Documents for every case, while the source and
    // destination vary.
    const MaybeRefusal r =
        FolderOpChecks::restrictedUser(c.mode, c.limited, QStringLiteral("/home/u/Documents"),
                                       QString::fromUtf8(c.source), QString::fromUtf8(c.destination));
    // A missing refusal becomes an empty QString, which matches the table's "" text.
    EXPECT_EQ(r ? r->text : QString(), QString::fromUtf8(c.text)) << c.what;
}

// The cases judge a move on its source and a copy on its destination: copying in from /media/cd
// passes, and copying out to /tmp is refused. Documents2 counts as outside despite the shared
// prefix, while the lowercase documents source is accepted.
INSTANTIATE_TEST_SUITE_P(Cases, RestrictedTable,
                         ::testing::Values(RestrictedCase{"full rights: nothing is tested", false, D, "/etc/x", "", ""},
                                           RestrictedCase{"delete outside", true, D, "/home/u/Pictures", "",
                                                          "このフォルダを削除する権限がありません。"},
                                           RestrictedCase{"delete inside", true, D, "/home/u/Documents/a", "", ""},
                                           RestrictedCase{"move outside", true, M, "/home/u/Documents2/a",
                                                          "/home/u/Documents",
                                                          "このフォルダは移動の権限がありません。"},
                                           RestrictedCase{"move into the documents folder itself", true, M,
                                                          "/home/u/documents/a", "/home/u/Documents", ""},
                                           RestrictedCase{"copy from anywhere into the documents", true, C,
                                                          "/media/cd/a", "/home/u/Documents/x", ""},
                                           RestrictedCase{"copy out of the documents", true, C, "/home/u/Documents/a",
                                                          "/tmp", "移動/コピー先は移動/コピーの権限がありません。"}));

struct DriveCase
{
    const char* what;
    int mode;
    bool sourceWritable;
    bool destinationWritable;
    const char* text;
};

class WritableTable : public ::testing::TestWithParam<DriveCase>
{
};

TEST_P(WritableTable, RefusesReadOnlyDrives)
{
    const DriveCase& c = GetParam();
    const MaybeRefusal r = FolderOpChecks::writableDrives(c.mode, c.sourceWritable, c.destinationWritable);
    EXPECT_EQ(r ? r->text : QString(), QString::fromUtf8(c.text)) << c.what;
    if (r) {
        EXPECT_EQ(r->title, QStringLiteral("ドライブがリードオンリーてないか確認"));
    }
}

// Delete checks only the source, copy checks only the destination, and move checks both.
INSTANTIATE_TEST_SUITE_P(
    Cases, WritableTable,
    ::testing::Values(
        DriveCase{"delete from a read-only drive", D, false, false, "このドライブは書込み禁止になっています。"},
        DriveCase{"delete ignores the destination", D, true, false, ""},
        DriveCase{"move from a read-only drive", M, false, true, "移動元ドライブは書き込みできません。"},
        DriveCase{"move onto a read-only drive", M, true, false, "移動先ドライブは書き込みできません。"},
        DriveCase{"copy from a read-only drive", C, false, true, ""},
        DriveCase{"copy onto a read-only drive", C, true, false, "コピー先のドライブは書き込みできません。"}));

struct FullDriveCase
{
    const char* what;
    int mode;
    bool sourceFull;      // the source's probe failed for want of room
    bool destinationFull; // the destination's
    const char* title;
    const char* text;
};

class FullDriveTable : public ::testing::TestWithParam<FullDriveCase>
{
};

// A probe that failed for want of room is a full drive; a read-only source still comes first.
TEST_P(FullDriveTable, SaysTheDriveIsFull)
{
    const FullDriveCase& c = GetParam();
    // Each full drive is also passed as not writable, so every case shows the full flag turning a
    // failed write probe into a room refusal with its own title instead of the read-only text.
    const MaybeRefusal r =
        FolderOpChecks::writableDrives(c.mode, !c.sourceFull, !c.destinationFull, c.sourceFull, c.destinationFull);
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(r->title, QString::fromUtf8(c.title)) << c.what;
    EXPECT_EQ(r->text, QString::fromUtf8(c.text)) << c.what;
}

TEST(FullDrive, AReadOnlySourceIsToldBeforeAFullDestination)
{
    // The source is read-only but not full and the destination is full; the source's read-only
    // text is the one given.
    const MaybeRefusal r = FolderOpChecks::writableDrives(M, false, false, false, true);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, QStringLiteral("移動元ドライブは書き込みできません。"));
}

// Delete has a single drive text, move names either the source or the destination, and copy is
// tested only with a full destination.
INSTANTIATE_TEST_SUITE_P(
    Cases, FullDriveTable,
    ::testing::Values(FullDriveCase{"delete from a full drive", D, true, false, "ドライブの空き容量確認",
                                    "このドライブの空き容量は不足しています。"},
                      FullDriveCase{"move from a full drive", M, true, false, "移動元ドライブの空き容量確認",
                                    "移動元ドライブの空き容量が不足しています。"},
                      FullDriveCase{"move onto a full drive", M, false, true, "移動先ドライブの空き容量確認",
                                    "移動先ドライブの空き容量が不足しています。"},
                      FullDriveCase{"copy onto a full drive", C, false, true, "コピー先ドライブの空き容量確認",
                                    "コピー先ドライブの空き容量が不足しています。"}));

struct InsideCase
{
    const char* what;
    const char* source;
    const char* destination;
    bool refused;
};

class InsideTable : public ::testing::TestWithParam<InsideCase>
{
};

TEST_P(InsideTable, RefusesATargetInsideTheSource)
{
    const InsideCase& c = GetParam();
    const QString source = QString::fromUtf8(c.source);
    // newFolderPath appends the source's last name to the destination: /p/A/B into /p/A gives
    // /p/A/B, the source itself, and /p/A/B into /p/A/B gives /p/A/B/B, which lies inside it.
    const QString newFolder = FolderOpChecks::newFolderPath(source, QString::fromUtf8(c.destination));
    const MaybeRefusal r = FolderOpChecks::targetInsideSource(source, newFolder);
    EXPECT_EQ(r.has_value(), c.refused) << c.what << " new folder " << newFolder.toStdString();
    if (r) {
        EXPECT_EQ(r->title, QStringLiteral("移動/コピー不可"));
        EXPECT_TRUE(r->pointerToDefault);
    }
}

// /p/A/BC/B is not inside /p/A/B because the match stops at a folder boundary, while /p/a/b/c/B is
// inside once letter case is ignored; a trailing slash on the destination gives the same result as
// none.
INSTANTIATE_TEST_SUITE_P(Cases, InsideTable,
                         ::testing::Values(InsideCase{"into itself", "/p/A/B", "/p/A/B", true},
                                           InsideCase{"into its own parent", "/p/A/B", "/p/A", true},
                                           InsideCase{"into its parent given with a slash", "/p/A/B", "/p/A/", true},
                                           InsideCase{"into a sub-folder", "/p/A/B", "/p/A/B/C", true},
                                           InsideCase{"letter case ignored", "/p/A/B", "/p/a/b/c", true},
                                           InsideCase{"a sibling that begins alike", "/p/A/B", "/p/A/BC", false},
                                           InsideCase{"another folder", "/p/A/B", "/q", false}));

TEST(FolderOpChecks, NewFolderOfADriveRootHasOneSlash)
{
    // A destination that ends in a slash, including the bare root, gets no second slash before the
    // name.
    EXPECT_EQ(FolderOpChecks::newFolderPath(QStringLiteral("/home/u/Trip"), QStringLiteral("/media/usb/")),
              QStringLiteral("/media/usb/Trip"));
    EXPECT_EQ(FolderOpChecks::newFolderPath(QStringLiteral("/home/u/Trip"), QStringLiteral("/")),
              QStringLiteral("/Trip"));
}

TEST(FolderOpChecks, ALinkIntoTheSourceIsCaughtThroughTheRealPath)
{
    const QString base = tempDir();
    QDir().mkpath(base + QStringLiteral("/A/B/C"));
    // L links to A/B/C, so once the link is resolved base/L/B names base/A/B/C/B, which lies
    // inside the source A/B; base/B has no link and sits beside A.
    ASSERT_TRUE(QFile::link(base + QStringLiteral("/A/B/C"), base + QStringLiteral("/L")));
    const QString source = base + QStringLiteral("/A/B");
    EXPECT_TRUE(FolderOpChecks::newFolderInsideSource(source, base + QStringLiteral("/L/B")));
    EXPECT_FALSE(FolderOpChecks::newFolderInsideSource(source, base + QStringLiteral("/B")));
}

TEST(FolderOpChecks, ExcludedFilesListFiveANameALine)
{
    // Seven names give two lines, five and then two, each joined by ", " and ended by CR LF,
    // followed by a blank line and the closing hint.
    const QStringList names{"USER.DAT", "NTUSER.DAT", "*.CFG", "*.SYS", "*.EXE", "*.COM", "*.DLL"};
    const FolderOpRefusal r = FolderOpChecks::excludedFiles(names);
    EXPECT_EQ(r.title, QStringLiteral("フォルダ削除/移動/コピー"));
    EXPECT_EQ(r.text, QStringLiteral("このフォルダには操作できないファイルが含まれています。\r\n"
                                     "操作できないのは以下のファイルです。\r\n"
                                     "USER.DAT, NTUSER.DAT, *.CFG, *.SYS, *.EXE\r\n"
                                     "*.COM, *.DLL\r\n\r\n"
                                     "(操作するにはファイルマネージャを使用してください)"));
}

struct SpaceCase
{
    const char* what;
    int mode;
    bool sameDrive;
    double size;
    bool limitReached;
    double freeBytes;
    const char* title; // "-" for none
};

class SpaceTable : public ::testing::TestWithParam<SpaceCase>
{
};

TEST_P(SpaceTable, RefusesTooLargeTreesAndFullDrives)
{
    const SpaceCase& c = GetParam();
    // treeSize runs first and freeSpace runs only when it passes, so a tree that is too large
    // reports the size title even when room is also short.
    MaybeRefusal r = FolderOpChecks::treeSize(c.mode, c.sameDrive, c.size, c.limitReached);
    if (!r)
        r = FolderOpChecks::freeSpace(c.mode, c.sameDrive, c.size, c.freeBytes);
    EXPECT_EQ(titleOf(r), QString::fromUtf8(c.title)) << c.what;
}

// Free space must reach size plus 100000: 5000 + 100000 = 105000 passes and 104999 fails. A move
// within one drive skips both checks, even at the limit with no room, while a copy within one
// drive is measured. The size limit falls between 9999999999 and 1e10, and a count stopped at the
// limit is refused whatever the size.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpaceTable,
    ::testing::Values(SpaceCase{"a move on one drive is not measured", M, true, 2e10, true, 0, "-"},
                      SpaceCase{"a copy on one drive is measured", C, true, 5000, false, 1000,
                                "コピー先ドライブの空き容量確認"},
                      SpaceCase{"free space exactly size + 100000", M, false, 5000, false, 105000, "-"},
                      SpaceCase{"one byte less", M, false, 5000, false, 104999, "移動先ドライブの空き容量確認"},
                      SpaceCase{"ten gigabytes is too large", C, false, 1e10, false, 1e12, "トータルファイル容量確認"},
                      SpaceCase{"a count stopped at the limit", M, false, 9e9, true, 1e12, "トータルファイル容量確認"},
                      SpaceCase{"just under the limit with room", C, false, 9999999999.0, false, 1e12, "-"}));

TEST(FolderOpChecks, FreeSpaceBoxNamesBothSizes)
{
    // 20000000 bytes are shown as 20 M, and the 5000 free bytes as a plain byte count.
    const MaybeRefusal r = FolderOpChecks::freeSpace(C, false, 20000000, 5000);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, QStringLiteral("コピー先ドライブの空き容量が不足しています。\r\n\r\n"
                                      "                    コピー予定の容量 : 20 M バイト\r\n\r\n"
                                      "コピー先のドライブの使用可能容量 : 5000 バイト"));
    EXPECT_TRUE(r->pointerToDefault);
    // The too-large box of a move comes under the hourglass, the copy's after it.
    EXPECT_FALSE(FolderOpChecks::treeSize(M, false, 1e10, false)->pointerToDefault);
    EXPECT_TRUE(FolderOpChecks::treeSize(C, false, 1e10, false)->pointerToDefault);
}

TEST(FolderOpChecks, DestinationDriveNotReady)
{
    // A ready destination yields no refusal; a missing one gets the text and title of its mode.
    EXPECT_FALSE(FolderOpChecks::destinationReady(M, true));
    EXPECT_EQ(FolderOpChecks::destinationReady(M, false)->text,
              QStringLiteral("移動先のドライブが準備されていません。"));
    EXPECT_EQ(FolderOpChecks::destinationReady(C, false)->title, QStringLiteral("フォルダコピー"));
}

TEST(FolderOpChecks, AttributeRightsTexts)
{
    using F = FolderOpChecks::RightsFailure;
    // Each rights failure kind maps to one fixed text.
    EXPECT_EQ(FolderOpChecks::attributeRights(F::MoveSource).text,
              QStringLiteral("移動元ドライブを移動する権限がありません。"));
    EXPECT_EQ(FolderOpChecks::attributeRights(F::MoveDestination).text,
              QStringLiteral("移動先ドライブを変更する権限がありません。"));
    EXPECT_EQ(FolderOpChecks::attributeRights(F::CopyDestination).text,
              QStringLiteral("コピー先ドライブを変更する権限がありません。"));
}

} // namespace
} // namespace zv::test
