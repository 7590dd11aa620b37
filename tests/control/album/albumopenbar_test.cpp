// The control's bar while an album opens, before the synchronisation takes it over: the
// listing of the album folder and the reading of the pictures' headers fill it as their work
// is done, and an open without the synchronisation leaves it as it found it. The share of the
// bar that the work moves is tested on its own first.

#include "control/album/albumopener.h"
#include "control/album/paralleljobs.h"
#include "control/album/progressshare.h"
#include "tests/control/album/albumopenfixture.h"

#include <gtest/gtest.h>

using namespace orvi;

namespace {

using namespace orvi::opentest;

// The values shown, in order.
class RecordingBar : public ProgressReporter
{
public:
    int progressValue() const override { return m_value; }
    void setProgressValue(int value) override
    {
        m_value = value;
        shown << value;
    }
    QList<int> shown;

private:
    int m_value = 0;
};

bool rising(const QList<int>& values)
{
    for (qsizetype k = 1; k < values.size(); ++k) {
        if (values[k] <= values[k - 1])
            return false;
    }
    return true;
}

// Work told to a share moves it in proportion up to its end, and only forward; an inner share
// takes the work while it lives; reads finished and entries listed are work.
TEST(ProgressShare, TheWorkDoneOnItsThreadFillsItForwardOnly)
{
    QList<int> shown;
    const auto show = [&shown](int value) { shown << value; };
    {
        ProgressShare outer(show, 10, 30, 4);
        ProgressShare::workDone(1);
        ProgressShare::workDone(0);
        ProgressShare::workDone(-3);
        {
            ProgressShare inner(show, 50, 100, 10);
            ProgressShare::workDone(1);
            ProgressShare::workDone(2);
        }
        ProgressShare::workDone(7); // more than expected stops at the end
    }
    ProgressShare::workDone(5); // none lives: nothing moves
    EXPECT_EQ(shown, (QList<int>{15, 55, 65, 30}));

    // Reads report as they finish, some of them together.
    shown.clear();
    {
        ProgressShare reads(show, 0, 100, 40);
        ParallelJobs::runReads(40, [](int) { return true; });
    }
    EXPECT_TRUE(rising(shown)) << ::testing::PrintToString(shown);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), 100);

    shown.clear();
    {
        ProgressShare none(show, 0, 50, 0);
        ProgressShare::workDone(3);
    }
    EXPECT_TRUE(shown.isEmpty());

    const QString folder = zv::test::tempDir() + QStringLiteral("/listed");
    for (int i = 0; i < 8; ++i)
        zv::test::writeFile(folder + QStringLiteral("/f%1.jpg").arg(i), "x");
    ASSERT_EQ(ProgressShare::entriesOf(folder), 8);
    EXPECT_EQ(ProgressShare::entriesOf(folder + QStringLiteral("/missing")), 0);
    {
        ProgressShare listing(show, 0, 8, ProgressShare::entriesOf(folder));
        QList<zv::DirEntry> entries;
        ASSERT_TRUE(zv::dirList(folder + QStringLiteral("/*.*"), 0, entries));
    }
    EXPECT_EQ(shown, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

struct OpenBarCase
{
    const char* name;
    int pictures;
    bool readOnlyMark; // the album's information marks it read-only: no synchronisation
    int highest;       // the bar's highest value before the synchronisation
    int last;          // its value when the open returns
};

void PrintTo(const OpenBarCase& c, std::ostream* out)
{
    *out << c.name;
}

// The synchronisation, recorded, counts the pictures it was left to count, as the real one does.
class CountingSync : public RecordingServices
{
public:
    bool syncAlbumWithFolder(ControlState& state, const QString& mode) override
    {
        state.PicFilesUncounted.clear();
        return RecordingServices::syncAlbumWithFolder(state, mode);
    }
};

class AlbumOpenBar : public AlbumOpenTest, public ::testing::WithParamInterface<OpenBarCase>
{
protected:
    CountingSync sync;
};

TEST_P(AlbumOpenBar, TheFolderReadFillsTheBarStepByStep)
{
    const OpenBarCase& c = GetParam();
    const QString album = makeAlbum(base + QStringLiteral("/album"), c.pictures,
                                    c.readOnlyMark ? QStringLiteral("T") : QString(), c.readOnlyMark);
    RecordingBar bar;
    bar.setProgressValue(0);
    bar.shown.clear();
    AlbumOpener::Request request;
    request.FolderName = album;
    request.RenameAbleFolder = true;
    AlbumOpener opener(control.state(), sync, bar);
    ASSERT_EQ(opener.open(request), AlbumOpener::Outcome::Opened);
    EXPECT_EQ(sync.syncedModes.size(), c.readOnlyMark ? 0 : 1);

    QList<int> reading = bar.shown;
    if (c.readOnlyMark)
        reading.removeLast(); // the bar put back
    EXPECT_TRUE(rising(reading)) << ::testing::PrintToString(bar.shown);
    // The listing of more entries than its share has steps takes the bar through each of them;
    // the reads report as they finish, some together.
    QList<int> eachStep;
    for (int value = 1; value <= 50; ++value)
        eachStep << value;
    EXPECT_EQ(reading.mid(0, 50), eachStep) << ::testing::PrintToString(bar.shown);
    ASSERT_FALSE(reading.isEmpty());
    EXPECT_EQ(reading.last(), c.highest);
    EXPECT_EQ(bar.progressValue(), c.last);
}

INSTANTIATE_TEST_SUITE_P(Folders, AlbumOpenBar,
                         ::testing::Values(
                             // Listed only: the headers are read by the synchronisation.
                             OpenBarCase{"AnAlbumOfAHundredPictures", 100, false, 50, 50},
                             // More pictures than an album holds are counted before it is made.
                             OpenBarCase{"MorePicturesThanAnAlbumHolds", 320, false, 100, 100},
                             // A read-only album counts its pictures itself, then the bar is put back.
                             OpenBarCase{"AReadOnlyAlbum", 100, true, 100, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
