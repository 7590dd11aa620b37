// Texts the information files cannot hold: the files keep every text in the system code
// page (CP932), while Linux file names and typed titles may hold any character. One such
// character must not cost the user the album or the rest of the information.

#include "tests/control/scenarios/hostfixture.h"

#include <algorithm>

namespace {

using namespace orvi;
using namespace orvi::scenario;

// A picture named with a character CP932 lacks (é) among ordinary ones: the album opens
// without it, says so, and the other pictures keep their information.
TEST_F(HostScenario, PictureNamedOutsideTheCodePageDoesNotBlockTheAlbum)
{
    const QString album = makeAlbum(base + QStringLiteral("/Pictures/mixed"), 2);
    writePicture(album + QStringLiteral("/café.jpg"), zv::test::tinyJpeg(8, 6), shotAt);

    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(fileNames().contains(QStringLiteral("café.jpg")));
    const QStringList shown = zv::test::prompt().shownTexts();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString& t) {
        return t.contains(QStringLiteral("café.jpg"));
    })) << "the user is told which picture was left out";
    EXPECT_TRUE(fileNames().contains(QStringLiteral("IMG_0001.jpg")));
    EXPECT_TRUE(fileNames().contains(QStringLiteral("IMG_0002.jpg")));
    const int16_t first = int16_t(fileNames().indexOf(QStringLiteral("IMG_0001.jpg")));
    orvi().setTitle(first, QStringLiteral("残る"));
    ASSERT_TRUE(orvi().AlbumClose());
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();

    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    EXPECT_EQ(orvi().Title(int16_t(fileNames().indexOf(QStringLiteral("IMG_0001.jpg")))), QStringLiteral("残る"));
    ASSERT_TRUE(orvi().AlbumClose());
}

// A title typed with a character CP932 lacks (an emoji): the let refuses it and says so,
// and the close saves every other edit of the session.
TEST_F(HostScenario, TitleOutsideTheCodePageDoesNotLoseTheOtherEdits)
{
    const QString album = makeAlbum(base + QStringLiteral("/Pictures/birthday"), 2);
    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    orvi().setTitle(0, QStringLiteral("大事な説明"));
    orvi().setAlbTitle(QStringLiteral("誕生日"));
    orvi().setAlbTitle(QStringLiteral("誕生日🎂"));
    ASSERT_EQ(events.size(), 1) << "the refused title is reported";
    EXPECT_TRUE(events[0].contains(QStringLiteral("誕生日🎂")));
    events.clear();
    ASSERT_TRUE(orvi().AlbumClose());
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();

    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    EXPECT_EQ(orvi().Title(0), QStringLiteral("大事な説明"));
    EXPECT_EQ(orvi().AlbTitle(), QStringLiteral("誕生日"));
    ASSERT_TRUE(orvi().AlbumClose());
}

} // namespace
