// Text measuring and drawing on a fake surface: fixed metrics (ASCII half a font size wide,
// other characters one font size, every line `lineHeight` high) and a paint device that
// records what the outlined procedures stroke and fill.

#include "app/foundation/textdrawing.h"

#include "platform/imaging/imagedraw.h"
#include "platform/picturebox/textlines.h"
#include "platform/text/fontalias.h"
#include "tests/support/paintdevice.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>

#include <vector>

using namespace zv;

namespace {

struct Stroke
{
    double penWidth;
    QColor colour;
};
struct TextItem
{
    QPointF at;
    QString text;
    QColor colour;
};

class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyPen)
            m_pen = state.pen();
    }
    void drawPath(const QPainterPath&) override { strokes.push_back({m_pen.widthF(), m_pen.color()}); }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        texts.push_back({p, item.text(), m_pen.color()});
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }

    std::vector<Stroke> strokes;
    std::vector<TextItem> texts;

private:
    QPen m_pen;
};

class RecordingDevice : public test::ScreenMetricsDevice
{
public:
    RecordingDevice() : ScreenMetricsDevice(QSize(2000, 2000)) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable RecordingEngine engine;
};

class FakeSurface : public DrawingSurface
{
public:
    struct Print
    {
        QString text;
        double x, y;
        int32_t colour;
        double size;
        bool bold;
    };

    QString fontName() const override { return m_name; }
    void setFontName(const QString& face) override { m_name = face; }
    double fontSize() const override { return m_size; }
    void setFontSize(double points) override { m_size = points; }
    bool fontBold() const override { return m_bold; }
    void setFontBold(bool bold) override { m_bold = bold; }
    int32_t foreColor() const override { return m_fore; }
    void setForeColor(int32_t colour) override { m_fore = colour; }
    double currentX() const override { return m_x; }
    double currentY() const override { return m_y; }
    void setCurrentX(double x) override { m_x = x; }
    void setCurrentY(double y) override { m_y = y; }
    double textWidth(const QString& text) const override
    {
        double w = 0;
        for (QChar c : text)
            w += c.unicode() < 128 ? m_size / 2 * charScale : m_size * charScale;
        return w;
    }
    double textHeight(const QString&) const override { return lineHeight; }
    void printText(const QString& text, bool) override { prints.push_back({text, m_x, m_y, m_fore, m_size, m_bold}); }
    double unitsPerPixel() const override { return 1; }
    bool paintPixels(const std::function<void(QPainter&)>& paint) override
    {
        QPainter painter(&device);
        paint(painter);
        return true;
    }

    // The top of a recorded outlined text: its baseline less the em box's baseline, as the
    // surfaces print their texts.
    double topOf(const TextItem& item) const
    {
        return item.at.y() - textBaseline(pictureFont(m_drawnSize, m_drawnBold, fontFamilyFor(m_name)));
    }
    void drawnWith(double size, bool bold)
    {
        m_drawnSize = size;
        m_drawnBold = bold;
    }

    double lineHeight = 20;
    double charScale = 1;
    std::vector<Print> prints;
    RecordingDevice device;

private:
    QString m_name = QStringLiteral("ＭＳ Ｐゴシック");
    double m_size = 12;
    bool m_bold = false;
    int32_t m_fore = 0x123456;
    double m_x = 0, m_y = 0;
    double m_drawnSize = 12;
    bool m_drawnBold = false;
};

void expectReset(const FakeSurface& s)
{
    EXPECT_EQ(s.fontSize(), 9);
    EXPECT_EQ(s.foreColor(), kWindowTextColor);
}

TEST(TextDrawing, AlignedTextFollowsTheAnchorTable)
{
    // "abcd" in size 20: 40 wide, 20 high.
    const struct
    {
        int anchor;
        double x, y;
    } cases[] = {{1, 100, 50}, {2, 100, 40}, {3, 100, 30}, {4, 60, 50}, {5, 60, 40}, {6, 60, 30},
                 {7, 80, 50},  {8, 80, 40},  {9, 80, 30},  {0, 0, 0},   {10, 0, 0},  {-1, 0, 0}};
    for (const auto& c : cases) {
        FakeSurface s;
        PrintAlignedText(s, QStringLiteral("abcd"), 100, 50, c.anchor, 20, 0x0000FF, 1);
        ASSERT_EQ(s.prints.size(), 1u);
        EXPECT_EQ(s.prints[0].x, c.x) << c.anchor;
        EXPECT_EQ(s.prints[0].y, c.y) << c.anchor;
        EXPECT_EQ(s.prints[0].colour, 0x0000FF);
        EXPECT_EQ(s.prints[0].size, 20);
        EXPECT_TRUE(s.prints[0].bold);
        expectReset(s);
        EXPECT_TRUE(s.fontBold()); // the bold setting stays as set
    }
}

TEST(TextDrawing, ABoldFlagOtherThanZeroOrOneKeepsTheSurfacesSetting)
{
    for (bool before : {false, true}) {
        FakeSurface s;
        s.setFontBold(before);
        PrintAlignedText(s, QStringLiteral("x"), 0, 0, 1, 10, 0, 2);
        EXPECT_EQ(s.prints[0].bold, before);
        EXPECT_EQ(s.fontBold(), before);
        double w = 0, h = 0;
        MeasureText(s, QStringLiteral("漢字"), 10, 0, w, h);
        EXPECT_EQ(w, 20);
        EXPECT_EQ(h, 20);
        EXPECT_FALSE(s.fontBold());
        expectReset(s);
    }
}

TEST(TextDrawing, FittedTextIsCutAtItsEndWithoutAMark)
{
    FakeSurface s;
    EXPECT_EQ(PrintFittedText(s, QStringLiteral("abcdefghij"), 50, 0, 0, 1, 10, 0, 0), 0); // 10 x 5 = 50 fits
    EXPECT_EQ(s.prints.back().text, QStringLiteral("abcdefghij"));

    // Twenty characters where ten fit; anchor 6 uses the cut text's width.
    EXPECT_EQ(PrintFittedText(s, QStringLiteral("abcdefghijklmnopqrst"), 52, 200, 100, 6, 10, 0x00FF00, 0), 10);
    EXPECT_EQ(s.prints.back().text, QStringLiteral("abcdefghij"));
    EXPECT_EQ(s.prints.back().x, 150);
    EXPECT_EQ(s.prints.back().y, 80);
    EXPECT_EQ(s.prints.back().colour, 0x00FF00);
    expectReset(s);

    EXPECT_EQ(PrintFittedText(s, QStringLiteral("漢字😀"), 10, 0, 0, 1, 10, 0, 0), 2); // the pair goes as one
    EXPECT_EQ(s.prints.back().text, QStringLiteral("漢"));
    const size_t printed = s.prints.size();
    s.setForeColor(0x42);
    EXPECT_EQ(PrintFittedText(s, QStringLiteral("abc"), -1, 0, 0, 1, 10, 0, 0), -1);
    EXPECT_EQ(s.prints.size(), printed);
    expectReset(s);
}

TEST(TextDrawing, TextWithinAWidthShrinksByHalfPointsOrIsLeftOut)
{
    const struct
    {
        double maxWidth;
        bool printed;
        double size; // the size it is printed at
    } cases[] = {
        {50, true, 10},    // ten ASCII characters at 10 points are 50 wide: it fits as it is
        {47.5, true, 9.5}, // one half point smaller
        {20, true, 4},     // the smallest size
        {19, false, 0},    // too narrow even at 4 points: nothing printed
    };
    for (const auto& c : cases) {
        FakeSurface s;
        EXPECT_EQ(PrintAlignedTextWithin(s, QStringLiteral("abcdefghij"), 100, 50, 5, 10, c.maxWidth, 0x0000FF, 1),
                  c.printed)
            << c.maxWidth;
        ASSERT_EQ(s.prints.size(), c.printed ? 1u : 0u) << c.maxWidth;
        if (c.printed) {
            EXPECT_EQ(s.prints[0].size, c.size) << c.maxWidth;
            EXPECT_EQ(s.prints[0].colour, 0x0000FF);
        }
        expectReset(s);
    }
}

// A caption of one line: its line breaks read as blanks (they drew its later lines from
// the surface's left edge), cut with "…" to its room, and moved inside the room.
TEST(TextDrawing, ALineInItsRoomIsJoinedCutAndKeptInside)
{
    const struct
    {
        const char* what;
        QString text;
        int x, anchor;
        double roomLeft, roomRight;
        QString shown;
        double left;
    } cases[] = {
        {"line breaks read as blanks", QStringLiteral("ab\r\ncd\nef"), 100, 7, 0, 200, QStringLiteral("ab cd ef"), 80},
        {"cut to the room", QStringLiteral("abcdefghij"), 15, 7, 0, 30, QStringLiteral("abcd…"), 0},
        {"centred past the room's left edge", QStringLiteral("abcd"), 0, 7, 0, 100, QStringLiteral("abcd"), 0},
        {"right-aligned past its right edge", QStringLiteral("abcd"), 300, 4, 0, 100, QStringLiteral("abcd"), 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSurface s;
        const QRectF drawn =
            PrintLineInRoom(s, c.text, c.x, 50, c.anchor, 10, c.roomLeft, c.roomRight, 0x0000FF, 0, false);
        ASSERT_EQ(s.prints.size(), 1u);
        EXPECT_EQ(s.prints[0].text, c.shown);
        EXPECT_EQ(s.prints[0].x, c.left);
        EXPECT_EQ(s.prints[0].y, 50);
        EXPECT_EQ(drawn.left(), c.left);
        expectReset(s);
    }
    for (const double room : {8.0, 12.0}) { // not even "…" (10 wide) fits; "…" alone would
        FakeSurface narrow;
        EXPECT_TRUE(PrintLineInRoom(narrow, QStringLiteral("abc"), 0, 0, 1, 10, 0, room, 0, 0, false).isEmpty());
        EXPECT_TRUE(narrow.prints.empty()) << room;
    }

    // The line within a width of the page maker's captions reads line breaks as blanks too.
    FakeSurface page;
    PrintAlignedTextInWidth(page, QStringLiteral("ab\r\ncd"), 100, 0, 7, 10, 10, 100, 0, 0);
    ASSERT_EQ(page.prints.size(), 1u);
    EXPECT_EQ(page.prints[0].text, QStringLiteral("ab cd"));
}

// Breaking into lines: not inside a reading or a Latin word that can go whole to the next
// line, never before a closing mark; the first lines kept, the cut marked.
TEST(TextDrawing, LinesBreakBetweenWordsAndBeforeNoClosingMark)
{
    auto tenEach = [](const QString& t) { return 10.0 * t.size(); };
    const struct
    {
        const char* what;
        QString text;
        double width;
        QStringList lines;
    } cases[] = {
        {"by character", QStringLiteral("あいうえおか"), 40, {"あいうえ", "おか"}},
        {"a reading goes whole to the next line", QStringLiteral("露出1/4000"), 60, {"露出", "1/4000"}},
        {"a latitude too", QStringLiteral("北緯35.0116N"), 80, {"北緯", "35.0116N"}},
        {"a word longer than the line is broken", QStringLiteral("ABCDEFGHIJ"), 40, {"ABCD", "EFGH", "IJ"}},
        {"a closing mark takes the character before it along", QStringLiteral("あいうえ。"), 40, {"あいう", "え。"}},
        {"CR LF breaks, CR alone does not", QStringLiteral("ab\r\ncd\ref"), 100, {"ab", "cd\ref"}},
        {"full-width digits after half-width katakana go down whole",
         QStringLiteral("ｱｲｳｴｵｶｷ１２３４５"),
         100,
         {"ｱｲｳｴｵｶｷ", "１２３４５"}},
        {"half-width digits after full-width ones",
         QStringLiteral("あいう１２３45678"),
         100,
         {"あいう１２３", "45678"}},
        {"a word longer than a line stays where it starts",
         QStringLiteral("15 ｱｲｳｴｵｶｷｸｹｺｻｼ１２３"),
         100,
         {"15 ｱｲｳｴｵｶｷ", "ｸｹｺｻｼ１２３"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<QString> lines = BreakIntoLines(c.text, c.width, tenEach);
        EXPECT_EQ(QStringList(lines.begin(), lines.end()), c.lines);
    }
    const std::vector<QString> kept = KeepFirstLines({"abc", "def", "ghi"}, 2, 30, tenEach);
    EXPECT_EQ(QStringList(kept.begin(), kept.end()), (QStringList{"abc", "de…"}));
    const std::vector<QString> all = KeepFirstLines({"abc", "def"}, 2, 30, tenEach);
    EXPECT_EQ(QStringList(all.begin(), all.end()), (QStringList{"abc", "def"}));
}

// A file name breaks at its separators, never inside a run of letters or digits; a part
// that cannot be broken so ends the name, cut with "…".
TEST(TextDrawing, FileNamesBreakAtTheirSeparatorsElseAreCut)
{
    auto tenEach = [](const QString& t) { return 10.0 * t.size(); };
    const struct
    {
        const char* what;
        QString name;
        double width;
        QStringList lines;
    } cases[] = {
        {"a name that fits", QStringLiteral("a.jpg"), 100, {"a.jpg"}},
        {"before the extension's dot", QStringLiteral("普通の横位置.jpg"), 80, {"普通の横位置", ".jpg"}},
        {"after an underscore and before the dot",
         QStringLiteral("超縦長_500x8000.jpg"),
         100,
         {"超縦長_", "500x8000", ".jpg"}},
        {"a number stays whole", QStringLiteral("パノラマ_8000x500.jpg"), 120, {"パノラマ_", "8000x500.jpg"}},
        {"between Japanese characters", QStringLiteral("縦位置_黄色い花.jpg"), 70, {"縦位置_黄色い", "花.jpg"}},
        {"no separator: cut", QStringLiteral("IMG12345678901"), 80, {"IMG1234…"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<QString> lines = BreakFileName(c.name, c.width, tenEach);
        EXPECT_EQ(QStringList(lines.begin(), lines.end()), c.lines);
    }
    FakeSurface s;
    s.setFontSize(10); // ASCII 5 units: a width of 200 leaves 80 for the lines
    EXPECT_EQ(WrapFileNameToWidth(s, QStringLiteral("IMG_0001_Orientation6.jpg"), 200),
              QStringLiteral("IMG_0001_\r\nOrientation6.jpg"));
}

// The outline stands out from the letters: black around light ones, white around dark ones
// (black letters on a dark picture had a black outline).
TEST(TextDrawing, TheOutlineContrastsWithTheLetters)
{
    const struct
    {
        int32_t colour; // &HBBGGRR
        QColor outline;
    } cases[] = {{0x000000, Qt::white},
                 {0x800000, Qt::white},
                 {0xFFFFFF, Qt::black},
                 {0x00FFFF, Qt::black},
                 {0x0000FF, Qt::black}};
    for (const auto& c : cases) {
        FakeSurface s;
        PrintOutlinedText(s, QStringLiteral("7(×3)"), 100, 50, 1, 12, c.colour, 0);
        ASSERT_EQ(s.device.engine.strokes.size(), 1u);
        EXPECT_EQ(s.device.engine.strokes[0].colour, c.outline) << std::hex << c.colour;
    }
}

TEST(TextDrawing, OutlinePenIsATwelfthOfTheHeight)
{
    const struct
    {
        double height;
        int pen;
    } cases[] = {{18, 2}, {30, 2}, {5, 1}, {6, 1}, {42, 4}, {24, 2}, {0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(OutlinePenWidth(c.height), c.pen) << c.height;
        FakeSurface s;
        s.lineHeight = c.height;
        PrintOutlinedText(s, QStringLiteral("写真"), 100, 50, 1, 12, 0x00FFFF, 0);
        ASSERT_EQ(s.device.engine.strokes.size(), 1u);
        EXPECT_EQ(s.device.engine.strokes[0].penWidth, c.pen) << c.height;
        EXPECT_EQ(s.device.engine.strokes[0].colour, QColor(Qt::black));
        expectReset(s);
    }
}

TEST(TextDrawing, OutlinedTextIsFilledInItsColourAtTheRoundedAnchorPoint)
{
    FakeSurface s;
    s.lineHeight = 18;
    // "abc" in size 12: 18 wide; anchor 8 at (100, 50) gives (91, 41).
    PrintOutlinedText(s, QStringLiteral("abc"), 100, 50, 8, 12, 0x0000FF, 1);
    s.drawnWith(12, true);
    ASSERT_EQ(s.device.engine.texts.size(), 1u);
    const TextItem& t = s.device.engine.texts[0];
    EXPECT_EQ(t.text, QStringLiteral("abc"));
    EXPECT_EQ(t.colour, QColor(255, 0, 0)); // &HBBGGRR: red in the low byte
    EXPECT_DOUBLE_EQ(t.at.x(), 91);
    EXPECT_NEAR(s.topOf(t), 41, 1e-6);
    EXPECT_TRUE(s.fontBold());
    expectReset(s);

    // Half-way points round to even: "ab" (12 wide) centred at 100 starts at 94;
    // "abcde" (15 wide) at 100 starts at 92.5, drawn at 92.
    FakeSurface odd;
    PrintOutlinedText(odd, QStringLiteral("abcde"), 100, 0, 7, 6, 0, 0);
    EXPECT_DOUBLE_EQ(odd.device.engine.texts[0].at.x(), 92);
}

class OutlinedLines : public testing::Test
{
protected:
    // Lines of "ab" (10 wide at size 10) separated by CR LF.
    static QString linesOf(int n)
    {
        QStringList l;
        for (int i = 0; i < n; ++i)
            l << QStringLiteral("ab");
        return l.join(QStringLiteral("\r\n"));
    }
    std::vector<double> tops(const FakeSurface& s)
    {
        std::vector<double> y;
        for (const TextItem& t : s.device.engine.texts)
            y.push_back(s.topOf(t) - 1000);
        return y;
    }
    void draw(FakeSurface& s, const QString& text, double boxW, double boxH, int v, int h)
    {
        s.drawnWith(10, false);
        PrintOutlinedLines(s, text, 500, 1000, boxW, boxH, v, h, 10, 0xFFFFFF, 1);
    }
};

TEST_F(OutlinedLines, MiddleAlignmentCentresTheBlock)
{
    FakeSurface s;
    draw(s, linesOf(3), 100, 200, 1, 0);
    std::vector<double> y = tops(s);
    std::sort(y.begin(), y.end());
    EXPECT_EQ(y, (std::vector<double>{70, 90, 110})); // 3.5, 4.5 and 5.5 line heights
    EXPECT_FALSE(s.fontBold());
    expectReset(s);

    FakeSurface five; // five lines in a box of three: the middle three
    draw(five, linesOf(5), 100, 60, 1, 0);
    y = tops(five);
    std::sort(y.begin(), y.end());
    EXPECT_EQ(y, (std::vector<double>{0, 20, 40}));
}

TEST_F(OutlinedLines, OnlyWholeLinesAreDrawnAtTheAlignedEdge)
{
    FakeSurface top;
    draw(top, linesOf(4), 100, 50, 0, 0);
    EXPECT_EQ(tops(top), (std::vector<double>{0, 20}));
    // The first lines, standing on the bottom edge; the last drawn marks the cut.
    FakeSurface bottom;
    draw(bottom, linesOf(4), 100, 50, 2, 0);
    EXPECT_EQ(tops(bottom), (std::vector<double>{10, 30}));
    ASSERT_EQ(bottom.device.engine.texts.size(), 2u);
    EXPECT_EQ(bottom.device.engine.texts[0].text, QStringLiteral("ab"));
    EXPECT_EQ(bottom.device.engine.texts[1].text, QStringLiteral("ab…"));
    FakeSurface other;
    draw(other, linesOf(2), 100, 50, 3, 0);
    EXPECT_TRUE(other.device.engine.texts.empty());
    expectReset(other);
}

TEST_F(OutlinedLines, HorizontalAlignmentAndBreakingByWidth)
{
    // "abcdefg" is 35 wide: lines "abcd" (20) and "efg" (15) in a box 22 wide.
    const struct
    {
        int hAlign;
        double x0, x1;
    } cases[] = {{0, 500, 500}, {1, 501, 503.5}, {2, 502, 507}, {7, 0, 0}};
    for (const auto& c : cases) {
        FakeSurface s;
        draw(s, QStringLiteral("abcdefg"), 22, 100, 0, c.hAlign);
        ASSERT_EQ(s.device.engine.texts.size(), 2u);
        EXPECT_EQ(s.device.engine.texts[0].text, QStringLiteral("abcd"));
        EXPECT_EQ(s.device.engine.texts[1].text, QStringLiteral("efg"));
        // Positions are whole device pixels, rounded half to even (503.5 gives 504).
        EXPECT_EQ(s.device.engine.texts[0].at.x(), std::nearbyint(c.x0)) << c.hAlign;
        EXPECT_EQ(s.device.engine.texts[1].at.x(), std::nearbyint(c.x1)) << c.hAlign;
    }
}

TEST_F(OutlinedLines, NothingIsDrawnForTooManyLinesOrTooSmallABox)
{
    FakeSurface ninetyNine;
    draw(ninetyNine, linesOf(99), 100, 99 * 20, 0, 0);
    EXPECT_EQ(ninetyNine.device.engine.texts.size(), 99u);

    const struct
    {
        const char* what;
        QString text;
        double boxW, boxH;
    } cases[] = {
        {"100 lines", linesOf(100), 100, 100 * 20},
        {"narrower than one full-width character", QStringLiteral("ab"), 9.5, 100},
        {"lower than one line", QStringLiteral("ab"), 100, 19.5},
    };
    for (const auto& c : cases) {
        FakeSurface s;
        s.setFontBold(true);
        draw(s, c.text, c.boxW, c.boxH, 0, 0);
        EXPECT_TRUE(s.device.engine.texts.empty()) << c.what;
        EXPECT_FALSE(s.fontBold()) << c.what;
        expectReset(s);
    }
    FakeSurface empty;
    draw(empty, QString(), 100, 100, 0, 0);
    EXPECT_EQ(empty.fontSize(), 12); // untouched
    EXPECT_EQ(empty.foreColor(), 0x123456);
}

TEST_F(OutlinedLines, ACharacterWiderThanTheBoxStillEndsTheBreaking)
{
    FakeSurface s;
    // The emoji (a surrogate pair) is 20 wide in a box of 10: it makes a line of its own.
    draw(s, QStringLiteral("漢😀字"), 10, 200, 0, 0);
    ASSERT_EQ(s.device.engine.texts.size(), 3u);
    EXPECT_EQ(s.device.engine.texts[0].text, QStringLiteral("漢"));
    EXPECT_EQ(s.device.engine.texts[1].text, QStringLiteral("😀"));
    EXPECT_EQ(s.device.engine.texts[2].text, QStringLiteral("字"));
}

TEST(WrapText, BreaksIntoLinesOfTheWidthLess120)
{
    FakeSurface s;
    s.setFontSize(10); // full-width 10, ASCII 5: one full-width character is 10 units
    EXPECT_EQ(WrapTextToWidth(s, QStringLiteral("fits"), 400), QStringLiteral("fits"));
    EXPECT_EQ(WrapTextToWidth(s, QString(), 400), QString());

    // Width 400: the estimate is 40 characters, the limit 280.
    const QString ascii(100, QLatin1Char('a')); // 56 fit: found by widening from 40
    EXPECT_EQ(WrapTextToWidth(s, ascii, 400), QString(56, 'a') + "\r\n" + QString(44, 'a'));
    const QString kanji = QString(50, QChar(0x5B57)); // 28 fit: the estimate is too wide
    EXPECT_EQ(WrapTextToWidth(s, kanji, 400), QString(28, QChar(0x5B57)) + "\r\n" + QString(22, QChar(0x5B57)));
    EXPECT_EQ(s.fontSize(), 10); // no font change
}

TEST(WrapText, AlwaysEndsWithAtLeastOneCharacterPerLine)
{
    FakeSurface s;
    s.setFontSize(10);
    // A limit of 5 units: each full-width character is wider, and fewer remain than the
    // estimate of 12.
    EXPECT_EQ(WrapTextToWidth(s, QStringLiteral("漢字写真"), 125), QStringLiteral("漢\r\n字\r\n写\r\n真"));
    EXPECT_EQ(WrapTextToWidth(s, QStringLiteral("写真"), 0), QStringLiteral("写\r\n真"));
    s.charScale = 0; // a surface that measures nothing
    EXPECT_EQ(WrapTextToWidth(s, QStringLiteral("写真"), 400), QString());
}

} // namespace
