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

// A picture whose name is too long for the files derived from it (a 253-byte name) is left
// out, when its album opens and when it is added, with one message naming it; a picture of
// a name just short enough is kept.
TEST_F(HostScenario, PictureNamedTooLongForItsDerivedFilesIsLeftOut)
{
    const QString album = makeAlbum(base + QStringLiteral("/Pictures/long"), 1);
    const QString tooLong = QString(249, QLatin1Char('L')) + QStringLiteral(".jpg");
    const QString longest = QString(233, QLatin1Char('k')) + QStringLiteral(".jpg");
    writePicture(album + QLatin1Char('/') + tooLong, zv::test::tinyJpeg(8, 6), shotAt);
    writePicture(album + QLatin1Char('/') + longest, zv::test::tinyJpeg(8, 6), shotAt);

    open(album);
    ASSERT_TRUE(orvi().AlbOpened()) << orvi().ErrMsg().toStdString();
    EXPECT_FALSE(fileNames().contains(tooLong));
    ASSERT_TRUE(fileNames().contains(longest));
    ASSERT_EQ(zv::test::prompt().shownTexts().size(), 1);
    EXPECT_EQ(zv::test::prompt().shownTexts()[0],
              QStringLiteral("次のファイルは名前が長すぎるため、アルバムに加えませんでした。\r\n") + tooLong);

    zv::test::prompt().clear();
    const QString added = QString(250, QLatin1Char('M')) + QStringLiteral(".jpg");
    writePicture(album + QLatin1Char('/') + added, zv::test::tinyJpeg(8, 6), shotAt);
    writePicture(album + QStringLiteral("/IMG_0100.jpg"), zv::test::tinyJpeg(8, 6), shotAt);
    const int16_t before = orvi().PicN();
    orvi().AddNewPicFile(2, {album + QLatin1Char('/') + added, album + QStringLiteral("/IMG_0100.jpg")});
    EXPECT_EQ(orvi().PicN(), before + 1);
    EXPECT_TRUE(fileNames().contains(QStringLiteral("IMG_0100.jpg")));
    EXPECT_FALSE(fileNames().contains(added));
    ASSERT_EQ(zv::test::prompt().shownTexts().size(), 1);
    EXPECT_TRUE(zv::test::prompt().shownTexts()[0].endsWith(added));
    ASSERT_TRUE(orvi().AlbumClose());
    EXPECT_TRUE(events.isEmpty()) << events.join(QLatin1Char('|')).toStdString();
}

} // namespace
