/*
 * Checks the logo maker: the rules it applies to a logo's text and file name, how it lays lines
 * out in the picture, and frmPDSLogo writing GIF and JPEG logos into an album folder. It also
 * checks the refusals: a full album, a name that leaves the folder or holds a character that
 * cannot be stored, and a failed write. Logo gives each case a fresh album folder and a counter
 * that the maker increments through the PdsLogoN pointer. fakeMeasure makes every layout position
 * an exact number.
 */
#include "app/web/exhibition/editor/frmPDSLogo.h"

#include "platform/fs/safewrite.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>

using namespace zv;

namespace {

// Every character 10 pixels wide, every line 12 high.
QSizeF fakeMeasure(const QString& line)
{
    return QSizeF(10.0 * line.size(), 12.0);
}

// input.PdsLogoN points at this object's own logos, so the Logo must outlive any maker built from
// its input; a copy would still count into the original.
struct Logo
{
    int logos = 0;
    LogoInput input;
    explicit Logo(int picN, bool thumb = true)
    {
        input.ThumbDispSel = thumb;
        input.SaveFolder = test::tempDir() + QStringLiteral("/album");
        // The folder must exist before create writes into it; it lies under the test's temporary
        // directory.
        QDir().mkpath(input.SaveFolder);
        input.PicN = picN;
        input.PdsLogoN = &logos;
    }
    QString path(const QString& name) const { return input.SaveFolder + QLatin1Char('/') + name; }
};

} // namespace

TEST(LogoRules, TrimmingLayoutAndNames)
{
    struct Trim
    {
        QString in, out;
    };
    // Trailing ASCII spaces, the ideographic space and trailing CR LF pairs are cut; blank lines
    // between texts stay, and an all-blank text becomes empty.
    for (const Trim& c : {Trim{"ロゴ  ", "ロゴ"}, Trim{QStringLiteral("ロゴ　\r\n\r\n "), "ロゴ"},
                          Trim{"a\r\n\r\nb", "a\r\n\r\nb"}, Trim{" ", ""}, Trim{"\r\n", ""}})
        EXPECT_EQ(TrimLogoText(c.in), c.out) << c.in.toStdString();

    // ABCDE measures 50 by 12 in a 150 by 42 picture: left (150 − 50) / 2 = 50, top (42 − 12) / 2
    // = 15.
    const LogoLayout one = LayoutLogo(QStringLiteral("ABCDE"), QSize(150, 42), 0, fakeMeasure);
    ASSERT_EQ(one.lines.size(), 1);
    EXPECT_EQ(one.tops[0], QPoint(50, 15));
    EXPECT_EQ(one.blockWidth, 50);
    EXPECT_EQ(one.blockHeight, 12);

    // Two lines and an empty one between them, 3 pixels apart; centred line by line.
    const LogoLayout three = LayoutLogo(QStringLiteral("AB\r\n\r\nABCD"), QSize(72, 72), 3, fakeMeasure);
    ASSERT_EQ(three.lines.size(), 3);
    // The lines measure 20, 0 and 40 wide and the height is 3 × 12 + 2 gaps × 3 = 42, so the block
    // starts at (72 − 42) / 2 = 15 and the lines at 15, 30 and 45. Each line is centred on its
    // own: (72 − 20) / 2 = 26, the empty one 36, (72 − 40) / 2 = 16, and X is the widest line's
    // left edge.
    EXPECT_EQ(three.blockHeight, 12 * 3 + 6);
    EXPECT_EQ(three.tops[0], QPoint(26, 15));
    EXPECT_EQ(three.tops[1], QPoint(36, 30));
    EXPECT_EQ(three.tops[2], QPoint(16, 45));
    EXPECT_EQ(three.X, 16);
    EXPECT_EQ(three.Y, 15);
    EXPECT_TRUE(LayoutLogo(QStringLiteral("  "), QSize(72, 72), 0, fakeMeasure).lines.isEmpty());

    // Empty names, either path separator and the dot names are refused; any non-empty problem text
    // counts as a refusal.
    for (const char* bad : {"", "../x", "a/b", "a\\b", ".", ".."})
        EXPECT_FALSE(LogoFileNameProblem(QString::fromLatin1(bad)).isEmpty()) << bad;
    EXPECT_TRUE(LogoFileNameProblem(QStringLiteral("pic-12")).isEmpty());
}

TEST(LogoMaker, WritesTheLogoFilesOfEachKind)
{
    Logo thumb(12);
    {
        frmPDSLogo maker(thumb.input);
        EXPECT_EQ(maker.windowTitle(), QStringLiteral("サムネールページ用ロゴファイル作成"));
        maker.create();
        EXPECT_TRUE(maker.Saved());
        // With PicN 12 the thumbnail logo is named pic-12.gif and the display logo below
        // pic-13.gif; the thumbnail is 150 by 42 against the display's 72 by 72.
        EXPECT_EQ(maker.SaveFileName(), QStringLiteral("pic-12.gif"));
    }
    EXPECT_EQ(thumb.logos, 1);
    const QByteArray gif = test::readFile(thumb.path(QStringLiteral("pic-12.gif")));
    ASSERT_TRUE(gif.startsWith("GIF8"));
    EXPECT_EQ(QImage::fromData(gif).size(), QSize(150, 42));
    // gce marks the GIF graphic control extension; its packed-flags byte follows the three
    // searched bytes, and bit 0 set means a transparent colour.
    const qsizetype gce = gif.indexOf(QByteArray("\x21\xF9\x04", 3));
    ASSERT_GT(gce, 0);
    EXPECT_TRUE(gif[gce + 3] & 1); // a transparent colour
    const QImage read = QImage::fromData(gif);
    EXPECT_EQ(qAlpha(read.pixel(0, 0)), 0); // the white background

    Logo display(12, false);
    {
        frmPDSLogo maker(display.input);
        maker.create();
        EXPECT_EQ(maker.SaveFileName(), QStringLiteral("pic-13.gif"));
    }
    EXPECT_EQ(QImage(display.path(QStringLiteral("pic-13.gif"))).size(), QSize(72, 72));

    Logo jpeg(12);
    {
        frmPDSLogo maker(jpeg.input);
        // Choosing jpg in Combo2 switches the format; the file keeps the same pic-12 stem.
        maker.findChild<QComboBox*>(QStringLiteral("Combo2"))->setCurrentText(QStringLiteral("jpg"));
        maker.create();
    }
    const QByteArray jfif = test::readFile(jpeg.path(QStringLiteral("pic-12.jpg")));
    // A JFIF JPEG carries the JFIF identifier at byte offset 6.
    EXPECT_EQ(jfif.mid(6, 4), QByteArray("JFIF"));
    EXPECT_EQ(QImage::fromData(jfif).size(), QSize(150, 42));
}

TEST(LogoMaker, RefusalsLeaveNoFileAndSavedFalse)
{
    // 290 pictures and 10 logos made: a new name is beyond the album's limit.
    Logo full(290);
    // 290 pictures plus 10 logos already made reach the 300 the message names, so the next name is
    // refused before any file is written.
    full.logos = 10;
    {
        frmPDSLogo maker(full.input);
        maker.create();
        EXPECT_FALSE(maker.Saved());
    }
    EXPECT_TRUE(test::prompt().shown().last().text.startsWith(QStringLiteral("アルバムの制限枚数 300 枚を超えます。")));
    EXPECT_FALSE(QFileInfo::exists(full.path(QStringLiteral("pic-290.gif"))));
    // A refusal leaves the counter unchanged.
    EXPECT_EQ(full.logos, 10);

    Logo escape(3);
    {
        frmPDSLogo maker(escape.input);
        // A name with a parent step is refused under the parameter-check title, and nothing lands
        // outside the folder.
        maker.findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("../x"));
        maker.create();
        EXPECT_FALSE(maker.Saved());
    }
    EXPECT_EQ(test::prompt().shown().last().title, QStringLiteral("パラメターチェク"));
    EXPECT_FALSE(QFileInfo::exists(escape.input.SaveFolder + QStringLiteral("/../x.gif")));

    // A name the album's information cannot hold would stop every later save of the site's
    // settings: refused here, naming the field and the character.
    Logo accented(3);
    {
        frmPDSLogo maker(accented.input);
        maker.findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("Café"));
        maker.create();
        EXPECT_FALSE(maker.Saved());
    }
    EXPECT_TRUE(test::prompt().shown().last().text.startsWith(
        QStringLiteral("「ロゴファイル名」には保存できない文字「é」が含まれている")))
        << test::prompt().shown().last().text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(accented.path(QStringLiteral("Café.gif"))));
    EXPECT_EQ(accented.logos, 0);

    Logo failing(3);
    {
        frmPDSLogo maker(failing.input);
        // Forces the next write to fail; the reset to 0 right after create keeps later writes in
        // the process working.
        setWriteFailureForTests(28);
        maker.create();
        setWriteFailureForTests(0);
        EXPECT_FALSE(maker.Saved());
    }
    // A failed write is reported under the same title as a bad name, the counter stays 0 and no
    // partial file is left.
    EXPECT_EQ(test::prompt().shown().last().title, QStringLiteral("パラメターチェク"));
    EXPECT_EQ(failing.logos, 0);
    EXPECT_FALSE(QFileInfo::exists(failing.path(QStringLiteral("pic-3.gif"))));
}

// The default logos, "ロゴ Logo" and the display logo's two lines, fit their pictures whole:
// made without the question about text beyond the picture, and no ink on its edges.
TEST(LogoMaker, TheDefaultTextsFitTheirLogos)
{
    for (const bool thumb : {true, false}) {
        SCOPED_TRACE(thumb ? "thumbnail logo" : "display logo");
        Logo logo(12, thumb);
        // Cleared so the check at the end sees only prompts from this create.
        test::prompt().clear();
        frmPDSLogo maker(logo.input);
        const QImage image = maker.renderLogo();
        int edgeInk = 0, ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Grey under 160 counts as ink; the edge band is the outer two pixels on each
                // side.
                const bool dark = qGray(image.pixel(x, y)) < 160;
                ink += dark;
                edgeInk += dark && (x < 2 || y < 2 || x >= image.width() - 2 || y >= image.height() - 2);
            }
        EXPECT_GT(ink, 50);
        EXPECT_EQ(edgeInk, 0);
        // The preview's outline of the text block holds all of the text's ink.
        const QImage preview = maker.preview();
        // frame grows to the bounding rectangle of every pixel in the outline colour qRgb(127,
        // 255, 127).
        QRect frame;
        for (int y = 0; y < preview.height(); ++y)
            for (int x = 0; x < preview.width(); ++x)
                if (preview.pixel(x, y) == qRgb(127, 255, 127))
                    frame |= QRect(x, y, 1, 1);
        ASSERT_FALSE(frame.isEmpty());
        int outside = 0;
        for (int y = 0; y < preview.height(); ++y)
            for (int x = 0; x < preview.width(); ++x)
                outside += qGray(preview.pixel(x, y)) < 160 && !frame.contains(x, y);
        EXPECT_EQ(outside, 0) << "ink outside the text block " << frame.x() << "," << frame.y() << " " << frame.width()
                              << "x" << frame.height();
        maker.create();
        EXPECT_TRUE(maker.Saved());
        // The streamed message runs only when the expectation fails, that is when shown() is
        // non-empty, so first() has an element.
        EXPECT_TRUE(test::prompt().shown().isEmpty()) << test::prompt().shown().first().text.toStdString();
    }
}
