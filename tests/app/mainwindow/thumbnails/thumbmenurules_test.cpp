/*
 * Checks ThumbMenuRules: which edit-menu entries are enabled for the focus picture alone or with
 * others selected, where the paste dialog is placed, and which pointer positions beside the tabs
 * reveal the list pane.
 */
#include "app/mainwindow/thumbnails/thumbmenurules.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(ThumbMenuRules, EditMenuFollowsTheFocusPictureAlone)
{
    // With the focus picture alone, only one entry of each on/off pair is offered; with others
    // selected, every entry is.
    const EditMenuFlags alone = ThumbMenuRules::editMenu(false, false, true, false, false, false);
    EXPECT_TRUE(alone.mnuNonOverScan);
    EXPECT_FALSE(alone.mnuDoOverScan);
    EXPECT_FALSE(alone.mnuDispFileName);
    EXPECT_TRUE(alone.mnuNoDispFileName);
    EXPECT_TRUE(alone.mnuDispDate);
    EXPECT_FALSE(alone.mnuNoDispDate);

    const EditMenuFlags withOthers = ThumbMenuRules::editMenu(true, false, true, false, false, false);
    EXPECT_TRUE(withOthers.mnuDispFileName && withOthers.mnuNoDispFileName && withOthers.mnuNonOverScan &&
                withOthers.mnuDoOverScan && withOthers.mnuDispDate && withOthers.mnuNoDispDate);
}

TEST(ThumbMenuRules, BackToTheOriginalNameOnlyForARenamedPictureWithoutExhibitionSettings)
{
    // The fifth flag gives the entry for a renamed picture. The sixth, exhibition settings,
    // withdraws it, and so do other selected pictures.
    EXPECT_TRUE(ThumbMenuRules::editMenu(false, false, false, false, true, false).mnuBackFileName);
    EXPECT_FALSE(ThumbMenuRules::editMenu(false, false, false, false, true, true).mnuBackFileName);
    EXPECT_FALSE(ThumbMenuRules::editMenu(true, false, false, false, false, false).mnuBackFileName);
}

TEST(ThumbMenuRules, PasteDialogIsPulledBackOnlyAtTheRightAndBottom)
{
    // The dialog goes 720 twips below the point. It is then pulled back so its 4680 by 4020 box
    // stays inside the work area's right and bottom edges. Left and top may stay negative.
    const QRect work(0, 0, 1280 * 15, 1000 * 15);
    EXPECT_EQ(ThumbMenuRules::pasteDialogPlace(QPoint(3000, 3000), work), QPoint(3000, 3720));
    EXPECT_EQ(ThumbMenuRules::pasteDialogPlace(QPoint(18000, 14000), work), QPoint(19200 - 4680, 15000 - 4020));
    EXPECT_EQ(ThumbMenuRules::pasteDialogPlace(QPoint(-500, -2000), work), QPoint(-500, -1280));
}

TEST(ThumbMenuRules, PaneRevealBandsBesideTheTabs)
{
    // Only these cases are pinned: a second value of 7 reveals and 8 does not, and the third value
    // that reveals depends on the first.
    EXPECT_TRUE(ThumbMenuRules::revealsListPane(0, 7, 100));
    EXPECT_FALSE(ThumbMenuRules::revealsListPane(0, 8, 100));
    EXPECT_FALSE(ThumbMenuRules::revealsListPane(0, 7, 142));
    EXPECT_FALSE(ThumbMenuRules::revealsListPane(0, 7, 143));
    EXPECT_TRUE(ThumbMenuRules::revealsListPane(1, 7, 200));
    EXPECT_FALSE(ThumbMenuRules::revealsListPane(1, 7, 143));
    EXPECT_TRUE(ThumbMenuRules::revealsListPane(3, 0, 501));
    EXPECT_FALSE(ThumbMenuRules::revealsListPane(4, 0, 300));
}

} // namespace
} // namespace zv
