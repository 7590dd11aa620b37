// The captions of one shown picture: the notice of a picture shown only in part, and the title
// that keeps clear of the full-screen window's counter box.

#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/viewing/picturecaptions.h"
#include "platform/picturebox/picturecanvas.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// The notice handed to each draw below and searched for among the printed texts afterwards.
const QString kNotice = QStringLiteral("不完全な画像: JPEG のデータが途中で終わっています");

// Returns the first printed text whose line contains the part, in the canvas's printing order, or
// nullptr when no line holds it.
const PictureCanvas::PrintedText* find(const PictureCanvas& canvas, const QString& part)
{
    for (const PictureCanvas::PrintedText& t : canvas.printedTexts())
        if (t.text.contains(part))
            return &t;
    return nullptr;
}

struct NoticeCase
{
    const char* name;
    // 1 shows the comment and 0 hides it, as the test's two branches expect.
    int commentDisplay;
    QString comment;
};

class CaptionNotice : public ::testing::TestWithParam<NoticeCase>
{
};

TEST_P(CaptionNotice, StandsAboveTheCommentAndIsNeverCutAway)
{
    const NoticeCase& c = GetParam();
    MainSettings settings;
    settings.CommentDisplay = c.commentDisplay;
    PictureCanvas canvas(QSize(800, 600), PictureCanvas::ScaleMode::Pixels);
    orvi::PictureInfo rec;
    rec.Title = QStringLiteral("港の朝");
    rec.Comment = c.comment;
    drawSingleCaptions(canvas, rec, settings, 0, 0, 800, 600, 8, QRect(0, 0, 800, 600), kNotice);
    const PictureCanvas::PrintedText* notice = find(canvas, kNotice);
    ASSERT_NE(notice, nullptr);
    // The canvas is 600 high, so an ink top below 300 puts the notice in the lower half, where the
    // comment's box lies.
    EXPECT_GT(notice->ink.top(), 300) << "in the comment's box, the lower half";
    // The comment is found by its first four characters because a long comment is printed line by
    // line. For "longComment" these characters are the start of its first line.
    const PictureCanvas::PrintedText* comment = find(canvas, c.comment.left(4));
    if (c.commentDisplay == 1) {
        ASSERT_NE(comment, nullptr);
        EXPECT_LT(notice->ink.top(), comment->ink.top());
    } else {
        EXPECT_EQ(comment, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Comments, CaptionNotice,
                         ::testing::Values(NoticeCase{"withComment", 1, QStringLiteral("友達と朝市で")},
                                           NoticeCase{"commentsOff", 0, QStringLiteral("友達と朝市で")},
                                           // More lines than the box holds: the first ones stay, the notice among them.
                                           NoticeCase{"longComment", 1,
                                                      QStringLiteral("長い説明の行\r\n").repeated(40)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CaptionTitle, KeepsClearOfTheCounterBox)
{
    MainSettings settings;
    // The counter box sits at the top right of the 800-wide canvas: x from 675 to 797, y from 0 to
    // 13.
    const QRect counter(800 - 125, 0, 123, 14);
    struct Case
    {
        QString title;
        bool moved;
    };
    const Case cases[] = {
        {QStringLiteral("奥穂高岳の稜線から見た涸沢カール紅葉最盛期の朝焼けと雲海と遠くの富士山"), true},
        {QStringLiteral("港"), false}, // centred, far from the box
    };
    for (const Case& c : cases) {
        PictureCanvas canvas(QSize(800, 600), PictureCanvas::ScaleMode::Pixels);
        orvi::PictureInfo rec;
        rec.Title = c.title;
        // Drawn on a canvas of its own without the counter box, this gives the title's top when
        // nothing is in its way. A title counts as moved only when its top differs from this one.
        const CaptionBoxes free = [&] {
            PictureCanvas other(QSize(800, 600), PictureCanvas::ScaleMode::Pixels);
            return drawSingleCaptions(other, rec, settings, 0, 0, 800, 600, 8, QRect(0, 0, 800, 600));
        }();
        const CaptionBoxes b =
            drawSingleCaptions(canvas, rec, settings, 0, 0, 800, 600, 8, QRect(0, 0, 800, 600), {}, counter);
        EXPECT_EQ(b.titleTop != free.titleTop, c.moved) << c.title.toStdString();
        // Every printed line, not only the title, must stay off the counter box.
        for (const PictureCanvas::PrintedText& t : canvas.printedTexts())
            EXPECT_FALSE(t.ink.intersects(counter)) << t.text.toStdString();
    }
}

} // namespace
} // namespace zv
