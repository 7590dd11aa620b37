// The album-list pane's cards: what a drawn buffer shows at the card coordinates, the
// hit zones, the focus strips and scroll offsets, and the arrow keys.

#include "app/mainwindow/navigation/albumcardpane.h"
#include "platform/picturebox/picturecanvas.h"
#include "tests/support/testenv.h"
#include "tests/support/textchecks.h"

#include <gtest/gtest.h>

#include <QImage>

#include <tuple>

using namespace zv;

namespace {

QRgb px(const PictureCanvas& c, int x, int y)
{
    return c.image().pixel(x, y) & 0xFFFFFF;
}

constexpr QRgb kBlack = 0x000000, kBlue = 0x0000FF, kGrey = 0x808080, kRed = 0xFF0000;

// The runs of pixel rows of the area that hold any ink, a thin slash's faint steps included.
int inkRuns(const PictureCanvas& c, const QRect& area)
{
    return test::inkLines(c.image(), area, 192);
}

PictureCanvas buffer(int hn)
{
    return PictureCanvas(QSize(hn * 109 + 20, ListBufferHeight(hn)), PictureCanvas::ScaleMode::Pixels);
}

} // namespace

TEST(AlbumCardPane, GridRowsAndOrigins)
{
    EXPECT_EQ(ListViewVN(3), 11);
    EXPECT_EQ(ListViewVN(4), 8);
    EXPECT_EQ(ListBufferHeight(3), 11 * 94 + 26);
    EXPECT_EQ(CardX0(4, 3), 109 + 10);
    EXPECT_EQ(CardY0(4, 3), 94 + 13);
}

TEST(AlbumCardPane, CardsAreDrawnAtTheirPlaces)
{
    const QString base = test::tempDir() + QStringLiteral("/Thumbnail-00");
    ASSERT_TRUE(test::writeFile(base + QStringLiteral(".jpg"), test::tinyJpeg(80, 60, 0xff0000)));
    QList<AlbumCard> cards(3);
    cards[0] = {QStringLiteral("/data/Trip"), QStringLiteral("Trip"), 5, base, 0, 0};
    cards[1] = {QStringLiteral("/data/Open"), QString(), 2, base, 0, 0};
    cards[2] = {QStringLiteral("/data/NoPics"), QString(), 0, base, 0, 0};
    CardDrawOptions o;
    o.hn = 3;
    o.openAlbFolder = QStringLiteral("/data/Open");
    o.focusNo = 0;
    PictureCanvas c = buffer(3);
    const QRgb background = px(c, 1, 1);
    DrawAlbumCards(c, cards, o);

    // Card 0 at (10, 13): shadows, strip with the blue focus fill, frame, thumbnail.
    const int x0 = 10, y0 = 13;
    EXPECT_EQ(px(c, x0 + 50, y0 + 69), kGrey);
    EXPECT_EQ(px(c, x0 + 2 + 50, y0 + 71), kGrey);
    EXPECT_EQ(px(c, x0 + 100, y0 + 30), kGrey);
    EXPECT_EQ(px(c, x0, y0 + 30), kBlack) << "left strip";
    EXPECT_EQ(px(c, x0 + 6, y0 + 30), kBlack);
    EXPECT_EQ(px(c, x0 + 3, y0 + 30), kBlue) << "focus fill";
    EXPECT_EQ(px(c, x0 + 7, y0 + 30), kBlack) << "frame left";
    EXPECT_EQ(px(c, x0 + 50, y0), kBlack) << "frame top";
    EXPECT_EQ(px(c, x0 + 97, y0 + 30), kBlack) << "frame right";
    const QRgb thumb = c.image().pixel(x0 + 13 + 40, y0 + 5 + 30);
    EXPECT_GT(qRed(thumb), 200);
    EXPECT_LT(qBlue(thumb), 60);
    EXPECT_EQ(px(c, x0 + 12, y0 + 4), background) << "thumbnail starts at (x0 + 13, y0 + 5)";

    // Card 1 holds the open album: the wide blue bar from x0 - 7.
    const int x1 = 119;
    EXPECT_EQ(px(c, x1 - 7, y0 + 30), kBlack);
    EXPECT_EQ(px(c, x1 - 3, y0 + 30), kBlue);
    EXPECT_EQ(px(c, x1 + 5, y0 + 30), kBlue);

    // Card 2 has no pictures: no thumbnail although a copy exists.
    const int x2 = 228;
    EXPECT_EQ(px(c, x2 + 13 + 40, y0 + 5 + 30), background);
    EXPECT_EQ(px(c, x2 + 3, y0 + 30), background) << "no focus fill";
    EXPECT_NE(c.image().pixel(x2 + 50, y0 + 68), 0u);

    // Texts: something dark drawn around the title and the picture count places.
    auto inkIn = [&](int l, int t, int r, int b) {
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x)
                if (px(c, x, y) == kBlack)
                    return true;
        return false;
    };
    EXPECT_TRUE(inkIn(x0 + 30, y0 + 73, x0 + 66, y0 + 85)) << "title under the frame";
    EXPECT_TRUE(inkIn(x0 + 86, y0 - 12, x0 + 96, y0 + 1)) << "picture count above the frame";
    // Nothing below the last card row.
    EXPECT_FALSE(inkIn(0, 13 + 94 + 5, c.image().width() - 1, c.image().height() - 1));
    (void)kRed;
}

TEST(AlbumCardPane, EachCardsTextsStayInItsPlaceAndALongTitleShowsItsCut)
{
    // A long Japanese title, a long folder name standing in for a missing title, and the
    // drive label and picture count above the frame, in the first row and column and
    // beside other cards.
    const QString title = QStringLiteral("奈良 撮影旅行 ～紅葉と古都の風景～");
    const QString folder = QStringLiteral("/data/Hokkaido_Touring_2025_Shiretoko");
    QList<AlbumCard> cards(4);
    for (int n = 0; n < 4; ++n)
        cards[n] = {folder + QString::number(n), n % 2 ? QString() : title, 1234, QString(), 0, 0};
    CardDrawOptions o;
    o.hn = 3;
    PictureCanvas c = buffer(3);
    DrawAlbumCards(c, cards, o);

    QList<test::PaintedItem> places;
    for (int n = 0; n < 4; ++n) {
        // A card's place: from the labels above its frame down to the title below it.
        const QRect place(CardX0(n, 3) - 8, CardY0(n, 3) - 13, kCardPitchX, kCardPitchY + 6);
        places.append({place, n % 2 ? folder.mid(6) + QString::number(n) : title});
    }
    const QStringList faults = test::paintedItemFaults(test::paintedTexts(c), places);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();

    // The drive label ("/", which reaches below the line) and the count stand clear of their
    // frame's top line, and clear of the long title of the card above (card 3 under card 0).
    const QList<test::PaintedText> texts = test::paintedTexts(c);
    for (int n : {0, 1, 3}) {
        const int x0 = CardX0(n, 3), y0 = CardY0(n, 3);
        EXPECT_EQ(inkRuns(c, QRect(x0 + 60, y0 - 1, 37, 1)), 0) << "count of card " << n << " on its frame line";
        for (const test::PaintedText& t : texts)
            if (t.text == QLatin1String("/") && QRectF(x0, y0 - 14, 20, 14).contains(t.ink.center()))
                EXPECT_LE(t.ink.bottom(), y0) << "drive label of card " << n << " through its frame line";
        if (n == 3)
            for (const auto& [what, left, right] :
                 {std::tuple{"drive label", x0 + 8, x0 + 40}, {"count", x0 + 60, x0 + 97}})
                EXPECT_EQ(inkRuns(c, QRect(left, y0 - 94 + 72, right - left, 94 - 72 - 1)), 2)
                    << what << " of card 3 runs into the title of card 0";
    }
}

TEST(AlbumCardPane, EmptyListAndMissingThumbnailGiveOnlyBackground)
{
    PictureCanvas c = buffer(3);
    const QImage before = c.image();
    DrawAlbumCards(c, {}, CardDrawOptions{});
    EXPECT_EQ(c.image(), before);
    QList<AlbumCard> cards{{QStringLiteral("/d/A"), QString(), 4, test::tempDir() + QStringLiteral("/none"), 0, 0}};
    DrawAlbumCards(c, cards, CardDrawOptions{});
    EXPECT_EQ(px(c, 10 + 13 + 40, 13 + 5 + 30), px(c, 1, 1));
}

TEST(AlbumCardPane, HitZones)
{
    struct Case
    {
        double x, y;
        int scroll;
        int card;
        bool onCard, onTitle;
    };
    const Case cases[] = {
        {60, 40, 0, 0, true, false},  {17, 40, 0, -1, false, false},    {17.5, 40, 0, 0, true, false},
        {60, 84, 0, 0, false, true},  {60, 95, 0, -1, false, false},    {108, 40, 0, -1, false, false},
        {150, 40, 0, 1, true, false}, {60, 40 + 94, 0, 3, true, false}, {60, 40, 94, 3, true, false},
        {29, 84, 0, 0, false, false}, {60, 13, 0, -1, false, false},
    };
    for (const Case& c : cases) {
        bool onCard = true, onTitle = true;
        EXPECT_EQ(AlbumCardHitTest(c.x, c.y, 32, 3, c.scroll, onCard, onTitle), c.card) << c.x << "," << c.y;
        EXPECT_EQ(onCard, c.onCard) << c.x << "," << c.y;
        EXPECT_EQ(onTitle, c.onTitle) << c.x << "," << c.y;
    }
    bool a, b;
    EXPECT_EQ(AlbumCardHitTest(150, 40, 1, 3, 0, a, b), -1) << "beyond the entry count";
}

TEST(AlbumCardPane, FocusKeysStripsAndScroll)
{
    struct Case
    {
        int key, f, n, expected;
    };
    const Case cases[] = {
        {Qt::Key_Right, -1, 5, 0}, {Qt::Key_Down, -1, 5, 2}, {Qt::Key_Down, -1, 2, 1},
        {Qt::Key_Left, -1, 5, -1}, {Qt::Key_Up, -1, 5, -1},  {Qt::Key_Up, 1, 5, 0},
        {Qt::Key_Down, 3, 5, 4},   {Qt::Key_Right, 4, 5, 4}, {Qt::Key_Space, 2, 5, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextListFocus(c.key, c.f, c.n, 3), c.expected) << c.key << " " << c.f;

    PictureCanvas c = buffer(3);
    DrawAlbumCards(c, QList<AlbumCard>(7, AlbumCard{QStringLiteral("/d/A"), QString(), 0, QString(), 0, 0}),
                   CardDrawOptions{});
    EXPECT_EQ(PaintFocusStrips(c, 7, 3, 4), 94);
    EXPECT_EQ(px(c, 119 + 3, 107 + 30), kBlue);
    EXPECT_NE(px(c, 10 + 3, 13 + 30), kBlue);
    EXPECT_EQ(PaintFocusStrips(c, 7, 3, -1), 0);

    EXPECT_EQ(ScrollForFocus(94, 200, 300), 94);
    EXPECT_EQ(ScrollForFocus(564, 0, 300), 564 - 300 + 94);
    EXPECT_EQ(ScrollForFocus(94, 0, 300), 0);
    EXPECT_EQ(ListScrollFromBar(32767, 3, 300), ListBufferHeight(3) - 300);
    EXPECT_EQ(ListScrollFromBar(32767, 3, 5000), 0) << "a pane taller than the buffer";
    EXPECT_EQ(ListScrollFromBar(0, 3, 300), 0);
}
