// Titles typed on and on, as a user fills a table cell after cell: the album's files take
// them a few seconds after the first one however steadily they come, not only once the
// typing pauses.

#include "control/base/albuminfofiles.h"
#include "tests/control/scenarios/hostfixture.h"
#include "tests/support/eventwait.h"

#include <QElapsedTimer>

namespace {

using namespace orvi;
using namespace orvi::scenario;

TEST_F(HostScenario, TitlesTypedOnAndOnReachTheDiskWhileTheTypingGoesOn)
{
    const QString album = makeAlbum(base + QStringLiteral("/Pictures/steady"), 2);
    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    const auto onDisk = [&] {
        AlbumInfo info;
        auto table = std::make_unique<PictureTable>();
        bool old = false;
        return OpenAlbumInfo(album, info, *table, old) == kInfoPicInfo3 ? (*table)[1].Title : QString();
    };
    // A title every 400 ms for 6 s: the pause the save waited for never comes.
    int typed = 0;
    QElapsedTimer clock;
    clock.start();
    QString seenWhileTyping;
    zv::test::runEventsUntil(
        [&] {
            if (clock.elapsed() >= 400 * typed && typed <= 15)
                orvi().setTitle(1, QStringLiteral("題%1").arg(++typed));
            if (typed <= 15 && seenWhileTyping.isEmpty())
                seenWhileTyping = onDisk();
            return typed > 15;
        },
        60000);
    EXPECT_FALSE(seenWhileTyping.isEmpty()) << "nothing typed was on the disk while the typing went on";
    EXPECT_TRUE(zv::test::runEventsUntil([&] { return onDisk() == QStringLiteral("題16"); }, 10000))
        << "the last title follows once the typing stops";
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
}

} // namespace
