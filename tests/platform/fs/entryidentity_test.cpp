#include "platform/fs/entryidentity.h"
#include "tests/platform/fs/fstestutil.h"

#include <gtest/gtest.h>

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {
namespace {

using fs::EntryIdentity;
using test::mkdirs;
using test::tempDir;
using test::writeFile;

// Puts the file's modification time back to what it was (as cp -p or a careful editor does).
void putTimeBack(const QString& path, const EntryIdentity& was)
{
    const struct timespec times[2] = {{0, UTIME_OMIT},
                                      {time_t(was.modifiedNs / 1000000000), long(was.modifiedNs % 1000000000)}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Lets the clock move on, so that a change made now gets another change time than the record's.
void tick()
{
    ::usleep(20000);
}

// What the records compare: an entry is the one recorded while nobody touched it; a file
// written in place with its length and time put back, or a new file on the freed inode, is
// another; a folder stays itself whatever comes into it; a file the recording program renamed
// is still its own, but only where it says so.
TEST(EntryIdentity, ProvesTheEntryRecordedAndNoOtherOfTheSameLookAtItsPlace)
{
    const QString dir = mkdirs(tempDir() + QStringLiteral("/ids"));
    const QString file = dir + QStringLiteral("/a.jpg");
    ASSERT_TRUE(writeFile(file, "0123456789"));
    const EntryIdentity recorded = fs::entryIdentity(file);
    ASSERT_TRUE(recorded.present());
    EXPECT_EQ(recorded.type, 'f');
    EXPECT_EQ(recorded.size, 10);
    EXPECT_EQ(recorded.owner, qint64(::geteuid()));
    EXPECT_FALSE(recorded.fileSystem.isEmpty()) << "named by what survives a mount";
    EXPECT_TRUE(fs::entryMatches(recorded, fs::entryIdentity(file)));

    // Written in place, the same length, its time put back: only the change time tells.
    tick();
    ASSERT_TRUE(writeFile(file, "abcdefghij"));
    putTimeBack(file, recorded);
    const EntryIdentity rewritten = fs::entryIdentity(file);
    ASSERT_EQ(rewritten.inode, recorded.inode);
    ASSERT_EQ(rewritten.modifiedNs, recorded.modifiedNs);
    EXPECT_FALSE(fs::entryMatches(recorded, rewritten));
    EXPECT_TRUE(fs::objectMatches(recorded, rewritten)) << "still the same inode, whatever went into it";

    // Renamed by the program that recorded it: a later change time, the rest as recorded.
    const EntryIdentity before = fs::entryIdentity(file);
    tick();
    const QString renamed = dir + QStringLiteral("/b.jpg");
    ASSERT_EQ(::rename(QFile::encodeName(file).constData(), QFile::encodeName(renamed).constData()), 0);
    const EntryIdentity moved = fs::entryIdentity(renamed);
    EXPECT_TRUE(fs::entryMatches(before, moved, fs::Since::Renamed));
    EXPECT_FALSE(fs::entryMatches(before, moved, fs::Since::Untouched));

    // A folder's change time moves with every entry: it is proved by its inode and birth.
    const EntryIdentity folder = fs::entryIdentity(dir);
    EXPECT_EQ(folder.type, 'd');
    tick();
    ASSERT_TRUE(writeFile(dir + QStringLiteral("/c.jpg"), "x"));
    EXPECT_TRUE(fs::entryMatches(folder, fs::entryIdentity(dir)));

    // Nothing there is absent; a folder on the way that is a file is absent too.
    EXPECT_EQ(fs::entryIdentity(dir + QStringLiteral("/none")).state, EntryIdentity::State::Absent);
    EXPECT_EQ(fs::entryIdentity(renamed + QStringLiteral("/below")).state, EntryIdentity::State::Absent);
}

// What may stand at a recorded place against what the record kept: each row changes the
// recorded identity as another record, an older one or a crafted one would hold it.
TEST(EntryIdentity, ComparesByFileSystemNameElseByDeviceAndByTheTimesTheRecordKept)
{
    const QString file = tempDir() + QStringLiteral("/one.txt");
    ASSERT_TRUE(writeFile(file, "one"));
    const EntryIdentity now = fs::entryIdentity(file);
    ASSERT_TRUE(now.present());
    const struct
    {
        const char* what;
        void (*change)(EntryIdentity&);
        bool proves;
    } cases[] = {
        {"as recorded", [](EntryIdentity&) {}, true},
        {"its file system mounted again under another device number", [](EntryIdentity& r) { r.device ^= 0x7f00; },
         true},
        {"another file system of the same device number",
         [](EntryIdentity& r) { r.fileSystem = QStringLiteral("uuid:another"); }, false},
        {"an older record: no name, its device number then", [](EntryIdentity& r) { r.fileSystem.clear(); }, true},
        {"an older record under another device number",
         [](EntryIdentity& r) {
             r.fileSystem.clear();
             r.device ^= 0x7f00;
         },
         false},
        {"a maker's record: no file system, no birth, no change time",
         [](EntryIdentity& r) {
             r.fileSystem.clear();
             r.device = 0;
             r.bornNs = 0;
             r.changedNs = 0;
         },
         true},
        {"an earlier version's name by the device node, the same device number",
         [](EntryIdentity& r) { r.fileSystem = QStringLiteral("mount:ext4:/dev/loop3:/media/card"); }, true},
        {"an earlier version's name by the device node, another device number",
         [](EntryIdentity& r) {
             r.fileSystem = QStringLiteral("mount:ext4:/dev/loop3:/media/card");
             r.device ^= 0x7f00;
         },
         false},
        {"another inode", [](EntryIdentity& r) { ++r.inode; }, false},
        {"another birth", [](EntryIdentity& r) { r.bornNs = r.bornNs != 0 ? r.bornNs + 1 : 0; }, true},
        {"another size", [](EntryIdentity& r) { ++r.size; }, false},
        {"another modification time", [](EntryIdentity& r) { ++r.modifiedNs; }, false},
        {"a folder recorded there", [](EntryIdentity& r) { r.type = 'd'; }, false},
        {"unrecorded", [](EntryIdentity& r) { r.state = EntryIdentity::State::Unrecorded; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EntryIdentity recorded = now;
        c.change(recorded);
        // Another birth time proves another inode only where the file system keeps one.
        const bool proves = std::string(c.what) == "another birth" ? now.bornNs == 0 : c.proves;
        EXPECT_EQ(fs::entryMatches(recorded, now), proves);
    }
    // Without a birth time, the change time is what tells a new file on the freed inode.
    EntryIdentity noBirth = now;
    noBirth.bornNs = 0;
    EntryIdentity laterChange = noBirth;
    laterChange.changedNs += 1;
    EXPECT_FALSE(fs::entryMatches(noBirth, laterChange));
    EXPECT_TRUE(fs::entryMatches(noBirth, laterChange, fs::Since::Renamed));
    EXPECT_FALSE(fs::entryMatches(laterChange, noBirth, fs::Since::Renamed)) << "never an earlier one";
    EXPECT_FALSE(fs::entryMatches(now, laterChange)) << "a birth time never vouches for what was written since";
}

// On a card whose file system numbers its files anew at each mount (exFAT, FAT), no inode or
// change time proves anything: what stands at the recorded place is the recorded entry by its
// file system's name, type, size and times as the card keeps them (2 s; whole seconds through
// exfat-fuse, 10 ms through the kernel: another driver may have mounted it since). A file of
// the same name put there since, of another size or time, or on another card, is not.
TEST(EntryIdentity, OnACardThatNumbersItsFilesAnewThePlaceSizeAndTimesProveAFile)
{
    EntryIdentity recorded;
    recorded.state = EntryIdentity::State::Present;
    recorded.device = 0x0700;
    recorded.inode = 57;
    recorded.size = 2480133;
    recorded.modifiedNs = 1714558272370000000LL; // 10:11:12.37 through the kernel's exFAT
    recorded.changedNs = recorded.modifiedNs + 5000000000LL;
    recorded.bornNs = 1714558270000000000LL;
    recorded.fileSystem = QStringLiteral("uuid:7F27-D74C");
    recorded.owner = 0;
    const struct
    {
        const char* what;
        void (*change)(EntryIdentity&);
        bool proves;
    } cases[] = {
        {"mounted again: another inode, another device number, a change time made up from its time",
         [](EntryIdentity& n) {
             n.inode = 3;
             n.device = 0x0701;
             n.changedNs = n.modifiedNs;
         },
         true},
        {"through exfat-fuse: whole seconds, no birth time",
         [](EntryIdentity& n) {
             n.inode = 2;
             n.modifiedNs = 1714558272000000000LL;
             n.bornNs = 0;
         },
         true},
        {"its time one step (2 s) later", [](EntryIdentity& n) { n.modifiedNs += fs::kFatTimeStepNs; }, false},
        {"another size", [](EntryIdentity& n) { n.size += 1; }, false},
        {"another birth time, the same size and time", [](EntryIdentity& n) { n.bornNs += 3600000000000LL; }, false},
        {"another card", [](EntryIdentity& n) { n.fileSystem = QStringLiteral("uuid:1234-ABCD"); }, false},
        {"a file system not named", [](EntryIdentity& n) { n.fileSystem.clear(); }, false},
        {"a folder there", [](EntryIdentity& n) { n.type = 'd'; }, false},
        {"nothing there", [](EntryIdentity& n) { n.state = EntryIdentity::State::Absent; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EntryIdentity now = recorded;
        c.change(now);
        EXPECT_EQ(fs::placeMatches(recorded, now), c.proves);
    }
    // A folder: its size and times move with what comes and goes in it; its birth tells.
    EntryIdentity folder = recorded;
    folder.type = 'd';
    EntryIdentity folderNow = folder;
    folderNow.inode = 9;
    folderNow.modifiedNs += 600000000000LL;
    folderNow.size = 32768;
    EXPECT_TRUE(fs::placeMatches(folder, folderNow));
    folderNow.bornNs += 3600000000000LL;
    EXPECT_FALSE(fs::placeMatches(folder, folderNow)) << "a folder made anew under the old name";
}

// A copy given the recorded modification time keeps it as finely as its file system can: to
// the nanosecond, to 10 ms (the kernel's exFAT), to the second (exFAT in user space), to two
// seconds (FAT), truncated or rounded. That time is the recorded one; a time one step away is not.
struct Granularity
{
    const char* name;
    qint64 ns;
};

class TimeWithinGranularity : public ::testing::TestWithParam<Granularity>
{
};

TEST_P(TimeWithinGranularity, TheStoredTimeIsTheRecordedOneAndOneStepAwayIsNot)
{
    const qint64 g = GetParam().ns;
    constexpr qint64 recorded = 1700000000123456789LL;
    const qint64 truncated = recorded / g * g, roundedUp = truncated + (recorded % g ? g : 0);
    EXPECT_TRUE(fs::sameTimeWithin(recorded, recorded, g));
    EXPECT_TRUE(fs::sameTimeWithin(recorded, truncated, g));
    EXPECT_TRUE(fs::sameTimeWithin(recorded, roundedUp, g));
    EXPECT_FALSE(fs::sameTimeWithin(recorded, truncated - g, g)) << "a step earlier";
    EXPECT_FALSE(fs::sameTimeWithin(recorded, roundedUp + g, g)) << "a step later";
    EXPECT_FALSE(fs::sameTimeWithin(recorded, recorded + 2 * g, g));
}

INSTANTIATE_TEST_SUITE_P(FileSystems, TimeWithinGranularity,
                         ::testing::Values(Granularity{"nanosecond", 1}, Granularity{"exfat_kernel", 10000000LL},
                                           Granularity{"exfat_fuse", 1000000000LL}, Granularity{"fat", 2000000000LL}),
                         [](const ::testing::TestParamInfo<Granularity>& info) { return info.param.name; });

} // namespace
} // namespace zv
