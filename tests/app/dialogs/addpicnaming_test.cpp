/*
 * Checks naming a picture file to add. AddPicNamingRules::judge turns typed text into a .jpg file
 * name or refuses it, and pictureFrame fits the picture into its preview box. frmAddPicNaming ties
 * them together, showing the picture, its size and its messages. The messages are read back from
 * the test prompt's record.
 */
#include "app/dialogs/addpicnamingrules.h"
#include "app/dialogs/frmAddPicNaming.h"
#include "tests/app/dialogs/dialogtest.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace zv;
using zv::test::child;
using zv::test::execWith;
using Verdict = AddPicNamingRules::Verdict;

// One table row: the typed text, the expected verdict and the name to compare.
struct NameRow
{
    const char* typed;
    Verdict verdict;
    const char* result; // the accepted name, or the base name shown as refused
};

class AddPicNameTable : public ::testing::TestWithParam<NameRow>
{
};

TEST_P(AddPicNameTable, TypedTextGivesTheName)
{
    const NameRow& r = GetParam();
    // The validator passed in refuses only base names containing '?', so any other refusal comes
    // from judge itself.
    const auto res =
        AddPicNamingRules::judge(QString::fromUtf8(r.typed), [](const QString& base) { return !base.contains('?'); });
    EXPECT_EQ(res.verdict, r.verdict) << r.typed;
    if (r.verdict == Verdict::Accepted)
        EXPECT_EQ(res.fileName, QString::fromUtf8(r.result));
    if (r.verdict == Verdict::Invalid)
        EXPECT_EQ(res.baseName, QString::fromUtf8(r.result));
}

// The last extension, whatever it is, becomes jpg, so a.b.c gives a.b.jpg, and a name without one
// gets .jpg. An empty text or a bare .jpg is ignored. why?.png is refused by the validator with
// the base why?. Café is refused by judge, although the validator would let it pass.
INSTANTIATE_TEST_SUITE_P(Names, AddPicNameTable,
                         ::testing::Values(NameRow{"AddPicFile.jpg", Verdict::Accepted, "AddPicFile.jpg"},
                                           NameRow{"Photo 1.png", Verdict::Accepted, "Photo 1.jpg"},
                                           NameRow{"a.b.c", Verdict::Accepted, "a.b.jpg"},
                                           NameRow{"abc", Verdict::Accepted, "abc.jpg"},
                                           NameRow{"写真", Verdict::Accepted, "写真.jpg"},
                                           NameRow{".jpg", Verdict::Ignore, ""}, NameRow{"", Verdict::Ignore, ""},
                                           NameRow{"why?.png", Verdict::Invalid, "why?"},
                                           NameRow{"Café", Verdict::Invalid, "Café"}));

TEST(AddPicNamingRules, PictureFitsItsBoxKeepingProportions)
{
    // Pictures fit a 2400 by 1800 box at 120, 120, keeping their shape and centred. A 480 by 640
    // picture becomes 1800 high and 1350 wide, so it starts at 120 + (2400 − 1350) / 2 = 645. A
    // 1600 by 400 one becomes 600 high and starts at 120 + (1800 − 600) / 2 = 720.
    EXPECT_EQ(AddPicNamingRules::pictureFrame(640, 480), QRect(120, 120, 2400, 1800));
    EXPECT_EQ(AddPicNamingRules::pictureFrame(480, 640), QRect(645, 120, 1350, 1800));
    EXPECT_EQ(AddPicNamingRules::pictureFrame(1600, 400), QRect(120, 720, 2400, 600));
}

class frmAddPicNamingTest : public ::testing::Test
{
protected:
    // Each test gets a 480 by 640 JPEG in the temp folder and the proposed name AddPicFile.jpg.
    void SetUp() override
    {
        path = zv::test::tempDir() + QStringLiteral("/TmpPicFile.jpg");
        ASSERT_TRUE(zv::test::writeFile(path, zv::test::tinyJpeg(480, 640)));
        dlg.setPicFilePath(path);
        dlg.setpicFileName(QStringLiteral("AddPicFile.jpg"));
    }
    QString path;
    frmAddPicNaming dlg;
};

TEST_F(frmAddPicNamingTest, ProposalAcceptedUnchangedAndSizeShown)
{
    execWith(dlg, [&] {
        // The proposal starts fully selected, and button 0 of Command1 accepts it.
        EXPECT_EQ(child<QLineEdit>(dlg, "Text1")->selectedText(), QStringLiteral("AddPicFile.jpg"));
        child<QPushButton>(dlg, "Command1", 0)->click();
    });
    EXPECT_EQ(dlg.picFileName(), QStringLiteral("AddPicFile.jpg"));
    EXPECT_EQ(dlg.PicWidth(), 480);
    EXPECT_EQ(dlg.PicHeight(), 640);
    EXPECT_TRUE(child<QLabel>(dlg, "Label1")->text().contains(QStringLiteral("幅 : 480")));
    // The frame's left of 645 twips becomes 43 pixels at fifteen twips to a pixel.
    EXPECT_EQ(child<QLabel>(dlg, "Image1")->x(), 645 / 15);
    // The scratch copy left nothing behind.
    EXPECT_EQ(QDir(zv::test::tempDir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{QStringLiteral("TmpPicFile.jpg")});
}

TEST_F(frmAddPicNamingTest, RefusedNameShowsTheMessageAndStaysOpen)
{
    bool open = false;
    execWith(dlg, [&] {
        auto* text = child<QLineEdit>(dlg, "Text1");
        text->setText(QStringLiteral("a?b.png"));
        child<QPushButton>(dlg, "Command1", 0)->click();
        open = dlg.isVisible();
        // A bare .jpg is ignored: no message is shown and the dialog stays open, so only two
        // messages are recorded.
        text->setText(QStringLiteral(".jpg"));
        child<QPushButton>(dlg, "Command1", 0)->click();
        open = open && dlg.isVisible();
        // A slash in the name is refused too, and its message shows the typed text whole.
        text->setText(QStringLiteral("sub/x"));
        child<QPushButton>(dlg, "Command1", 0)->click();
        open = open && dlg.isVisible();
        dlg.close();
    });
    EXPECT_TRUE(open);
    const auto& shown = zv::test::prompt().shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].title, QStringLiteral("ファイル名確認"));
    // The refusal names the base without its extension.
    EXPECT_EQ(shown[0].text, QStringLiteral("このファイル名\n\n  a?b\n\nは、ファイル名として不適当です。"));
    EXPECT_TRUE(shown[1].text.contains(QStringLiteral("  sub/x\n")));
    EXPECT_TRUE(dlg.picFileName().isEmpty()) << "the close box returns no name";
}

TEST_F(frmAddPicNamingTest, CancelReturnsNoNameAndHelpShowsItsText)
{
    execWith(dlg, [&] {
        // Button 2 shows the help first, then button 1 cancels.
        child<QPushButton>(dlg, "Command1", 2)->click();
        child<QPushButton>(dlg, "Command1", 1)->click();
    });
    EXPECT_TRUE(dlg.picFileName().isEmpty());
    ASSERT_EQ(zv::test::prompt().shown().size(), 1);
    EXPECT_EQ(zv::test::prompt().shown()[0].title, QStringLiteral("クリップボードの画像を追加"));
    EXPECT_TRUE(zv::test::prompt().shown()[0].text.endsWith(QStringLiteral("もし付けても\"jpg\"に変更されます。")));
}
