// The picture information command on a real album: what the window changed is written back
// (the title without trailing blanks, texts that differ only in case not at all), and
// nothing happens without a picture.

#include "app/mainwindow/commands/PictureInfoCommand.h"
#include "tests/app/mainwindow/commands/pictureeditfixture.h"

namespace zv::test {
namespace {

class PictureInfoCommandTest : public PictureEditAlbum
{
protected:
    // Runs the command with a window that applies edit to the record it is given.
    void runWith(std::function<void(orvi::PictureInfo&)> edit)
    {
        PictureInfoCommand command(*ctx);
        command.setInfoWindow([&](const PicInfoPlace& place, orvi::PictureInfo& p) {
            shownPlace = place;
            shownRecord = p;
            ++opened;
            edit(p);
        });
        command.mnuEditPropaty_Click();
    }
    PicInfoPlace shownPlace;
    orvi::PictureInfo shownRecord;
    int opened = 0;
};

TEST(PictureInfoTitle, TrailingBlanksAndBreaks)
{
    const struct
    {
        const char* in;
        const char* out;
    } rows[] = {{"紅葉　\r\n", "紅葉"}, {"a b  ", "a b"}, {"\r\n \r\n", ""}, {"x\ny\n", "x\ny\n"}, {"", ""}};
    for (const auto& r : rows)
        EXPECT_EQ(PictureInfoCommand::trimTitle(QString::fromUtf8(r.in)), QString::fromUtf8(r.out)) << r.in;
}

TEST_F(PictureInfoCommandTest, ShowsTheFocusPictureAndWritesBackEdits)
{
    openAlbum(3);
    orvi().setTitle(1, QStringLiteral("old"));
    state.FocusPicNo = 1;
    runWith([](orvi::PictureInfo& p) {
        p.Title = QStringLiteral("紅葉　\r\n");
        p.Comment = QStringLiteral("comment ");
        p.TakeDate = 40000.5;
        p.NonOverScan = !p.NonOverScan;
        p.OpPicInfo0 = QVariant::fromValue<short>(0);
    });
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(shownPlace.PicInfoSource, QStringLiteral("Album"));
    EXPECT_EQ(shownPlace.InfoPicNo, 1);
    EXPECT_EQ(shownPlace.OpenAlbFolder, album);
    EXPECT_EQ(shownRecord.FileName, QStringLiteral("IMG_0002.jpg"));
    EXPECT_EQ(orvi().Title(1), QStringLiteral("紅葉"));
    EXPECT_EQ(orvi().Comment(1), QStringLiteral("comment "));
    EXPECT_EQ(orvi().TakeDate(1), 40000.5);
    EXPECT_TRUE(orvi().NonOverScan(1));
    EXPECT_EQ(orvi().OpPicInfo0(1).toInt(), 0);
    EXPECT_EQ(orvi().Title(0), QString());
    EXPECT_TRUE(state.AlbEdited);
    EXPECT_TRUE(host.has(QStringLiteral("ArrangeWindowLayout")));
}

// Only appended blanks or a change of letter case: the title stays; the comment is stored.
TEST_F(PictureInfoCommandTest, TitleChangesThatAreNone)
{
    openAlbum(2);
    orvi().setTitle(0, QStringLiteral("Kyoto"));
    for (const char* title : {"Kyoto  ", "KYOTO"}) {
        runWith([&](orvi::PictureInfo& p) {
            p.Title = QString::fromUtf8(title);
            p.Comment = QString::fromUtf8(title);
        });
        EXPECT_EQ(orvi().Title(0), QStringLiteral("Kyoto")) << title;
        EXPECT_EQ(orvi().Comment(0), QString::fromUtf8(title));
    }
}

// No change: nothing written, no redraw; an empty flag equals 0 and 1 equals the default.
TEST_F(PictureInfoCommandTest, UnchangedRecordWritesNothing)
{
    openAlbum(2);
    runWith([](orvi::PictureInfo&) {});
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(state.AlbEdited);
    EXPECT_FALSE(host.has(QStringLiteral("ArrangeWindowLayout")));
}

TEST_F(PictureInfoCommandTest, NothingWithoutAPicture)
{
    runWith([](orvi::PictureInfo&) {});
    EXPECT_EQ(opened, 0);
    openAlbum(2);
    state.FocusPicNo = -1;
    runWith([](orvi::PictureInfo&) {});
    EXPECT_EQ(opened, 0);
}

} // namespace
} // namespace zv::test
