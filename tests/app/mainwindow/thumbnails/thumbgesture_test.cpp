/*
 * Checks ThumbGesture, which maps a mouse button, the held keys and the part of a cell under the
 * pointer to what a drag or click does. It also checks ThumbSelection's range and all-or-none
 * edits of a list of selection marks. forMove decides what a drag starts once farEnough says the
 * pointer has gone 16 pixels, and forRelease what a click does. The selection helpers change the
 * list in place, and range returns the pictures it newly selected.
 */
#include "app/mainwindow/thumbnails/thumbgesture.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using Kind = ThumbGesture::Kind;

// Each helper hits picture 5 on one part of its cell. A default ThumbHit stands for a point on no
// picture.
ThumbHit imageHit()
{
    return ThumbHit{5, false, true, false};
}
ThumbHit stripHit()
{
    return ThumbHit{5, true, false, false};
}
ThumbHit captionHit()
{
    return ThumbHit{5, false, false, true};
}

// The key mask, as the labels read, is 1 Shift, 2 Ctrl and 4 Alt; button 1 is left and 2 right.
// copyKind is compared only for DragOut and treeButton only for ExpertDrag.
struct MoveCase
{
    const char* what;
    int button;
    int shift;
    ThumbHit hit;
    bool expert;
    Kind kind;
    int copyKind;
    int treeButton;
};

class MoveGestures : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(MoveGestures, FollowTheKeysAndThePartUnderThePointer)
{
    const MoveCase& c = GetParam();
    const ThumbGesture g = ThumbGesture::forMove(c.button, c.shift, c.hit, c.expert, false);
    EXPECT_EQ(g.kind, c.kind) << c.what;
    if (c.kind == Kind::DragOut)
        EXPECT_EQ(g.copyKind, c.copyKind) << c.what;
    if (c.kind == Kind::ExpertDrag)
        EXPECT_EQ(g.treeButton, c.treeButton) << c.what;
}

// On an image the copy kind follows the keys: Ctrl alone (2) gives mail size 0, Ctrl+Alt (6) full
// size 1, Ctrl+Shift (3) small 2, Alt (4) unchanged files 3, and all three (7) phone 4. In expert
// mode a keyless or Shift+Alt drag becomes ExpertDrag carrying the pressed button. The right
// button with a key starts nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, MoveGestures,
    ::testing::Values(MoveCase{"Shift moves the picture", 1, 1, imageHit(), false, Kind::PictureMove, 0, 0},
                      MoveCase{"Ctrl: mail size", 1, 2, imageHit(), false, Kind::DragOut, 0, 0},
                      MoveCase{"Ctrl+Alt: full size", 1, 6, imageHit(), false, Kind::DragOut, 1, 0},
                      MoveCase{"Ctrl+Shift: small", 1, 3, imageHit(), false, Kind::DragOut, 2, 0},
                      MoveCase{"Alt: unchanged files", 1, 4, imageHit(), false, Kind::DragOut, 3, 0},
                      MoveCase{"all three: phone", 1, 7, imageHit(), false, Kind::DragOut, 4, 0},
                      MoveCase{"no key without expert mode", 1, 0, imageHit(), false, Kind::None, 0, 0},
                      MoveCase{"no key in expert mode", 1, 0, imageHit(), true, Kind::ExpertDrag, 0, 1},
                      MoveCase{"Shift+Alt in expert mode", 1, 5, imageHit(), true, Kind::ExpertDrag, 0, 1},
                      MoveCase{"right button in expert mode", 2, 0, imageHit(), true, Kind::ExpertDrag, 0, 2},
                      MoveCase{"right button with a key", 2, 2, imageHit(), true, Kind::None, 0, 0},
                      MoveCase{"strip toggles", 1, 0, stripHit(), false, Kind::Toggle, 0, 0},
                      MoveCase{"Shift on a strip: range", 1, 1, stripHit(), false, Kind::RangeSelect, 0, 0},
                      MoveCase{"Ctrl on a strip: nothing", 1, 2, stripHit(), false, Kind::None, 0, 0},
                      MoveCase{"right on a strip: album menu", 2, 0, stripHit(), false, Kind::AlbumMenu, 0, 0},
                      MoveCase{"caption: nothing", 1, 0, captionHit(), true, Kind::None, 0, 0},
                      MoveCase{"no picture", 1, 2, ThumbHit{}, true, Kind::None, 0, 0}));

TEST(MoveGestures, NoPictureMoveInAReadOnlyAlbum)
{
    // The last argument marks a read-only album, where Shift on an image starts no move.
    EXPECT_EQ(ThumbGesture::forMove(1, 1, imageHit(), false, true).kind, Kind::None);
}

TEST(MoveGestures, SixteenPixelsStartAGesture)
{
    // A drag begins once the pointer is 16 pixels from the press in x or in y. 15 across is not
    // enough; 16 across or 16 up is.
    EXPECT_FALSE(ThumbGesture::farEnough(115, 100, 100, 100));
    EXPECT_TRUE(ThumbGesture::farEnough(116, 100, 100, 100));
    EXPECT_TRUE(ThumbGesture::farEnough(100, 84, 100, 100));
}

struct ReleaseCase
{
    const char* what;
    int button;
    int shift;
    ThumbHit hit;
    Kind kind;
};

class Clicks : public ::testing::TestWithParam<ReleaseCase>
{
};

TEST_P(Clicks, ByPartButtonAndKeys)
{
    const ReleaseCase& c = GetParam();
    EXPECT_EQ(ThumbGesture::forRelease(c.button, c.shift, c.hit).kind, c.kind) << c.what;
}

// A plain left click on the image shows the picture, and Ctrl stops that. On the strip Alt selects
// all or none. On the caption, left with Shift still gives Property, while Ctrl gives CameraInfo.
INSTANTIATE_TEST_SUITE_P(Table, Clicks,
                         ::testing::Values(ReleaseCase{"image opens", 1, 0, imageHit(), Kind::ShowPicture},
                                           ReleaseCase{"image with Ctrl", 1, 2, imageHit(), Kind::None},
                                           ReleaseCase{"image right: edit menu", 2, 0, imageHit(), Kind::EditMenu},
                                           ReleaseCase{"strip", 1, 0, stripHit(), Kind::Toggle},
                                           ReleaseCase{"strip Shift", 1, 1, stripHit(), Kind::RangeSelect},
                                           ReleaseCase{"strip Alt", 1, 4, stripHit(), Kind::AllOrNone},
                                           ReleaseCase{"strip right", 2, 0, stripHit(), Kind::AlbumMenu},
                                           ReleaseCase{"caption", 1, 1, captionHit(), Kind::Property},
                                           ReleaseCase{"caption Ctrl", 1, 2, captionHit(), Kind::CameraInfo},
                                           ReleaseCase{"caption right", 2, 0, captionHit(), Kind::FileNameMenu},
                                           ReleaseCase{"gap", 1, 0, ThumbHit{}, Kind::None}));

// 'x' marks a selected picture; any other character marks an unselected one.
QList<bool> marks(const char* pattern)
{
    QList<bool> list;
    for (const char* p = pattern; *p; ++p)
        list.append(*p == 'x');
    return list;
}

TEST(ThumbSelection, ShiftRangeReachesBackToTheNearestSelected)
{
    QList<bool> sel = marks("..x.x...."); // pictures 2 and 4 selected
    // Shift on 7, with 2 and 4 selected, fills back to just after 4. It returns the clicked
    // picture first, then 5 and 6, and sets all three.
    EXPECT_EQ(ThumbSelection::range(sel, 7), (QList<int>{7, 5, 6}));
    EXPECT_EQ(sel, marks("..x.xxxx."));

    QList<bool> alone = marks(".........");
    // With nothing selected before it, the range is the clicked picture alone.
    EXPECT_EQ(ThumbSelection::range(alone, 7), QList<int>{7});
    EXPECT_EQ(alone, marks(".......x."));

    QList<bool> already = marks("..x....x.");
    // A click on a picture already selected changes nothing and returns an empty list.
    EXPECT_TRUE(ThumbSelection::range(already, 7).isEmpty());
    EXPECT_EQ(already, marks("..x....x."));

    QList<bool> after = marks("........x");
    // A selected picture after the clicked one does not start a range, so only 3 is set.
    ThumbSelection::range(after, 3);
    EXPECT_EQ(after, marks("...x....x")); // pictures after F are never touched
}

TEST(ThumbSelection, AltSelectsAllOrNone)
{
    QList<bool> all = marks("xxxx");
    // The focus picture decides: if selected, every mark is cleared; if not, every mark is set,
    // whatever the others hold. An empty list gives an empty result.
    ThumbSelection::allOrNone(all, 1);
    EXPECT_EQ(all, marks("...."));
    QList<bool> none = marks("....");
    ThumbSelection::allOrNone(none, 1);
    EXPECT_EQ(none, marks("xxxx"));
    QList<bool> mixedFocusSelected = marks(".x.x");
    ThumbSelection::allOrNone(mixedFocusSelected, 1);
    EXPECT_EQ(mixedFocusSelected, marks("...."));
    QList<bool> mixedFocusNot = marks(".x.x");
    ThumbSelection::allOrNone(mixedFocusNot, 0);
    EXPECT_EQ(mixedFocusNot, marks("xxxx"));
    QList<bool> empty;
    EXPECT_TRUE(ThumbSelection::allOrNone(empty, 0).isEmpty());
}

} // namespace
} // namespace zv
