/*
 * Tests two promises of the picture and album records. applySpareDefaults fills only spare values
 * that are empty, whether null or an empty text: 1 for OpPicInfo0 and OpPicInfo1, and 0 for
 * OpPicInfo2 and OpPicInfo3, as shorts where the type is checked. Any value already set keeps both
 * its type and its content. The second promise is that a copied PictureTable or AlbumInfo can
 * change without touching its source.
 */
#include "control/base/albuminfo.h"
#include "control/base/pictureinfo.h"

#include <gtest/gtest.h>

using namespace orvi;

TEST(PictureInfo, SpareDefaultsFillOnlyEmptyValues)
{
    PictureInfo empty;
    empty.OpPicInfo1 = QString(); // an empty text counts as empty
    empty.applySpareDefaults();
    EXPECT_EQ(empty.OpPicInfo0.typeId(), QMetaType::Short);
    EXPECT_EQ(empty.OpPicInfo0.toInt(), 1);
    EXPECT_EQ(empty.OpPicInfo1.toInt(), 1);
    EXPECT_EQ(empty.OpPicInfo2.toInt(), 0);
    EXPECT_EQ(empty.OpPicInfo3.typeId(), QMetaType::Short);
    EXPECT_EQ(empty.OpPicInfo3.toInt(), 0);

    PictureInfo kept;
    // Neither value is converted: the text "0" is not taken as empty, and the int stays an int
    // rather than becoming a short.
    kept.OpPicInfo0 = QStringLiteral("0"); // a text "0" stays a text
    kept.OpPicInfo2 = QVariant::fromValue<int>(-25);
    kept.applySpareDefaults();
    EXPECT_EQ(kept.OpPicInfo0.typeId(), QMetaType::QString);
    EXPECT_EQ(kept.OpPicInfo0.toString(), QStringLiteral("0"));
    EXPECT_EQ(kept.OpPicInfo2.typeId(), QMetaType::Int);
    EXPECT_EQ(kept.OpPicInfo2.toInt(), -25);
}

TEST(PictureTable, CopiesAreIndependent)
{
    PictureTable table;
    table[5].Title = QStringLiteral("海");
    table[5].OpPicInfo0 = QStringLiteral("x");
    // The copy's title text and its spare QVariant are both changed, the spare even to another
    // type, so any shared storage would show in the source.
    PictureTable copy = table;
    copy[5].Title = QStringLiteral("山");
    copy[5].OpPicInfo0 = QVariant::fromValue<short>(3);
    EXPECT_EQ(table[5].Title, QStringLiteral("海"));
    EXPECT_EQ(table[5].OpPicInfo0.toString(), QStringLiteral("x"));

    AlbumInfo a;
    a.AlbTitle = QStringLiteral("旅行");
    AlbumInfo b = a;
    b.AlbTitle += QStringLiteral("2");
    EXPECT_EQ(a.AlbTitle, QStringLiteral("旅行"));
}
