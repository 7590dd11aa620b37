/*
 * Checks how LayoutTextArea breaks, counts, sizes and places lines, how RenderTextAreaImage paints
 * a cell, and how millimetre answers become twips. A fake measurer stands in for fonts, so every
 * expected width and height can be worked out by hand. The layout's lines, pitch, block height
 * (MsgH, -1 when nothing fits) and top are checked one by one.
 */
#include "app/printing/pagemaker/textarea.h"

#include <gtest/gtest.h>

#include <QColor>

using namespace zv;

namespace {

// Every character 10 wide (line breaks 0), lines 20 high: the sample is 100 wide.
TextMeasurer fake()
{
    TextMeasurer m;
    // Line breaks count as zero width, so a line ending in CR LF fits wherever its visible
    // characters do.
    m.width = [](const QString& t) {
        double w = 0;
        for (QChar c : t)
            w += c == QLatin1Char('\r') || c == QLatin1Char('\n') ? 0 : 10;
        return w;
    };
    m.sampleWidth = 100;
    m.sampleHeight = 20;
    return m;
}

} // namespace

TEST(TextArea, LinesBreakAtCrLfAndWhereTheWidthRunsOut)
{
    struct Case
    {
        const char* name;
        QString text;
        double w;
        std::vector<QString> lines;
    } cases[] = {
        {"blank line", QStringLiteral("abc\r\n\r\nd"), 100, {QStringLiteral("abc"), QString(), QStringLiteral("d")}},
        {"starts with a break", QStringLiteral("\r\nab"), 100, {QString(), QStringLiteral("ab")}},
        {"five wide",
         QStringLiteral("abcdefghijkl"),
         50,
         {QStringLiteral("abcde"), QStringLiteral("fghij"), QStringLiteral("kl")}},
        {"exactly full", QStringLiteral("abcde"), 50, {QStringLiteral("abcde")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sixth argument is added to the sample height to give the pitch: 20 + 5 = 25.
        const TextAreaLayout l = LayoutTextArea(c.text, 0, 0, c.w, 1000, 5, 0, fake());
        EXPECT_EQ(l.lines, c.lines);
        EXPECT_EQ(l.pitch, 25);
        // The block height is lines times pitch, e.g. 3 lines give 75 for "five wide".
        EXPECT_EQ(l.MsgH, int(c.lines.size()) * 25);
    }
}

TEST(TextArea, AHundredLinesAtMostTheLastHoldingOneCharacter)
{
    QStringList parts;
    for (int i = 0; i < 150; ++i)
        parts << QStringLiteral("x%1").arg(i);
    // The box is only 100 high, yet the expected MsgH is 2000: the box height does not limit how
    // many lines are kept.
    const TextAreaLayout l = LayoutTextArea(parts.join(QStringLiteral("\r\n")), 0, 0, 500, 100, 0, 0, fake());
    ASSERT_EQ(l.lines.size(), 100u);
    EXPECT_EQ(l.MsgH, 100 * 20);
    EXPECT_EQ(l.lines[98], QStringLiteral("x98"));
    EXPECT_EQ(l.lines[99], QStringLiteral("\r")) << "the 100th line holds the character it began at";
}

TEST(TextArea, NothingForAnEmptyTextOrABoxTooSmall)
{
    EXPECT_EQ(LayoutTextArea(QString(), 0, 0, 500, 500, 0, 0, fake()).MsgH, -1);
    // Width 9.9 cannot hold one 10-wide character, so nothing is laid out; width 10 gives one line
    // of pitch 20.
    EXPECT_EQ(LayoutTextArea(QStringLiteral("a"), 0, 0, 9.9, 500, 0, 0, fake()).MsgH, -1) << "narrower than 10";
    EXPECT_EQ(LayoutTextArea(QStringLiteral("a"), 0, 0, 10, 500, 0, 0, fake()).MsgH, 20);
    // Spacing 5 makes the pitch 25, more than the 24 the box has.
    EXPECT_EQ(LayoutTextArea(QStringLiteral("a"), 0, 0, 500, 24, 5, 0, fake()).MsgH, -1) << "lower than one pitch";
    EXPECT_TRUE(LayoutTextArea(QStringLiteral("a"), 0, 0, 500, 24, 5, 0, fake()).lines.empty());
}

TEST(TextArea, TheBlockAlignsToTheBoxAndIsNotClipped)
{
    const QString three = QStringLiteral("a\r\nb\r\nc");
    // Alignment 0, 1 and 2 are top, middle and bottom: the three lines are 60 high, so middle is
    // 100 + (200 - 60) / 2 = 170 and bottom is 100 + 200 - 60 = 240.
    EXPECT_EQ(LayoutTextArea(three, 10, 100, 500, 200, 0, 0, fake()).top, 100);
    EXPECT_EQ(LayoutTextArea(three, 10, 100, 500, 200, 0, 1, fake()).top, 100 + 100 - 30);
    EXPECT_EQ(LayoutTextArea(three, 10, 100, 500, 200, 0, 2, fake()).top, 100 + 200 - 60);
    // Taller than the box, bottom aligned: the last line sits at the bottom, the first above the box.
    EXPECT_EQ(LayoutTextArea(three, 10, 100, 500, 40, 0, 2, fake()).top, 100 + 40 - 60);
}

TEST(TextArea, RenderedCellIsTheBackgroundWithTheTextInsideItsMargin)
{
    PageTextArea a = NewPageTextArea();
    // Colours are stored with blue in the high byte, so 0xFF0000 is blue and 0x0000FF is red.
    a.BackColor = 0xFF0000; // blue
    // 1440 by 720 at 0.1 pixels each gives 144 by 72 pixels.
    QImage empty = RenderTextAreaImage(a, 1440, 720, 0.1, nullptr);
    EXPECT_EQ(empty.size(), QSize(144, 72));
    EXPECT_EQ(QColor(empty.pixel(72, 36)), QColor(Qt::blue));
    int msgH = 0;
    a.Text = QStringLiteral("ＷＷＷＷ");
    a.ForeColor = 0x0000FF;
    a.AroundSpace = 100;
    const QImage text = RenderTextAreaImage(a, 1440, 720, 0.1, &msgH);
    EXPECT_GT(msgH, 0);
    int red = 0;
    for (int y = 0; y < text.height(); ++y) {
        for (int x = 0; x < text.width(); ++x) {
            const QColor c(text.pixel(x, y));
            if (c.red() > 150 && c.blue() < 150) {
                ++red;
                // An AroundSpace of 100 at 0.1 pixels each is a 10-pixel margin; the check allows
                // from 9.
                EXPECT_GE(x, 9) << "inside the margin";
            }
        }
    }
    EXPECT_GT(red, 0);
}

TEST(TextArea, MillimetreAnswersAndEditorText)
{
    struct Case
    {
        QString answer;
        MmInput result;
        int16_t twips;
    } cases[] = {
        {QString(), MmInput::Empty, 0},
        {QStringLiteral("abc"), MmInput::NotNumeric, 0},
        {QStringLiteral("0"), MmInput::Valid, 0},
        {QStringLiteral("20"), MmInput::Valid, 1133},
        {QStringLiteral("0.5"), MmInput::Valid, 28},
        {QStringLiteral("20.01"), MmInput::OutOfRange, 0},
        {QStringLiteral("-1"), MmInput::OutOfRange, 0},
    };
    for (const Case& c : cases) {
        int16_t twips = 0;
        EXPECT_EQ(ParseMmTwips(c.answer, twips), c.result) << c.answer.toStdString();
        if (c.result == MmInput::Valid)
            EXPECT_EQ(twips, c.twips) << c.answer.toStdString();
    }
    // 113 twips is about 1.99 mm, shown to one decimal.
    EXPECT_EQ(TwipsAsMm(113), QStringLiteral("2.0"));
    // Trailing CR LF pairs are dropped, but a text that is only a line break is kept as it is.
    EXPECT_EQ(EditorTextToStore(QStringLiteral("ab\r\n\r\n")), QStringLiteral("ab"));
    EXPECT_EQ(EditorTextToStore(QStringLiteral("\r\n")), QStringLiteral("\r\n"));
    EXPECT_EQ(EditorTextToStore(QStringLiteral("a\r\nb")), QStringLiteral("a\r\nb"));
}
