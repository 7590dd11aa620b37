// The text-area editor: the cell's markup, the font sizes it keeps, its padding question,
// and a preview that always shows the record as it is now.
#include "app/web/htmlmaker/frmTextAreaEdit.h"
#include "platform/controls/scriptedchoices.h"
#include "platform/fs/safewrite.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTextBrowser>

#include <cerrno>

using namespace zv;

// Builds the cell's markup by hand and checks the rows that carry the attributes, then checks how
// a chosen font size becomes a stored one.
TEST(TextAreaEditor, MarkupOfTheCell)
{
    HtmlTextArea t = HtmlTextArea::defaults();
    t.Text = QStringLiteral("<i>y</i>\r\nz");
    // -1 turns a style on: bold and strikethrough show up as the <B><S> wrapping in the fifth row.
    t.FontBold = -1;
    t.FontStrikethru = -1;
    // HAlign 2 comes out as align="right" and VAlign 0 as valign="top"; the 160 by 120 passed
    // below becomes both the table's and the cell's width and height.
    t.HAlign = 2;
    t.VAlign = 0;
    // Rows are split on CRLF, and the text's own CRLF turns into <BR> inside the FONT element, so
    // it adds no extra row.
    const QStringList lines = WriteTextAreaHtml(t, 160, 120).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("<TABLE cellpadding=\"4\" width=\"160\" height=\"120\" >"));
    EXPECT_EQ(
        lines[3],
        QStringLiteral("      <TD align=\"right\" valign=\"top\" bgcolor=\"#FFFFFF\" width=\"160\" height=\"120\">"));
    EXPECT_EQ(
        lines[4],
        QStringLiteral(
            "<B><S><FONT color=\"#000000\" face=\"ＭＳ Ｐゴシック\" size=\"2\"><i>y</i><BR>z</FONT></S></B></TD>"));

    // Pairs of a chosen size and the size kept for it: 7 and 80 both give 8, and 11.5 gives 12.
    const struct
    {
        double chosen;
        int stored;
    } sizes[] = {{9, 8}, {11, 10}, {12, 12}, {16, 14}, {22, 18}, {28, 24}, {72, 36}, {7, 8}, {80, 8}, {11.5, 12}};
    for (const auto& s : sizes)
        EXPECT_EQ(TextAreaFontSize(s.chosen), s.stored) << s.chosen;
}

TEST(TextAreaEditor, PreviewPaddingAlignmentAndFont)
{
    HtmlTextArea t = HtmlTextArea::defaults();
    const QString preview = test::tempDir() + QStringLiteral("/TmpHtmlFile.htm");
    // The editor works on t itself, so every edit below shows at once in the record; the index 2
    // is shown to the user as number 3.
    frmTextAreaEdit editor(t, 2, 160, 120, preview);
    auto* text = editor.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    auto* browser = editor.findChild<QTextBrowser*>(QStringLiteral("WebBrowser1"));
    text->setPlainText(QStringLiteral("夏の海\n二行目"));
    // A newline typed into the box is stored in the record as CRLF.
    EXPECT_EQ(t.Text, QStringLiteral("夏の海\r\n二行目"));

    editor.Command2_Click(1);
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("夏の海")));
    // The preview file on disk holds the text in CP932, not UTF-8.
    EXPECT_TRUE(test::readFile(preview).contains(QByteArray("\x89\xC4\x82\xCC\x8A\x43"))); // 夏の海 in CP932
    editor.setAlignment(true, 0);
    EXPECT_EQ(t.HAlign, 0);
    EXPECT_TRUE(editor.areaHtml().contains(QStringLiteral("align=\"left\"")));
    // The record is changed directly, and the next preview must be built from it again.
    t.Text = QStringLiteral("changed");
    editor.Command2_Click(1);
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("changed"))) << "never the earlier file";

    // A preview file that cannot be written is told with the reason; the preview still
    // shows the cell as it is now.
    t.Text = QStringLiteral("full");
    test::prompt().clear();
    // Every write fails with ENOSPC until it is reset to 0, so only this preview's write fails.
    setWriteFailureForTests(ENOSPC);
    editor.Command2_Click(1);
    setWriteFailureForTests(0);
    const QString told = test::prompt().shownTexts().join(QString());
    EXPECT_TRUE(told.contains(preview)) << told.toStdString();
    EXPECT_TRUE(told.endsWith(systemReasonText(ENOSPC))) << told.toStdString();
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("full")));
    // The failed write leaves the earlier preview file unchanged.
    EXPECT_FALSE(test::readFile(preview).contains("full"));
    t.Text = QStringLiteral("changed");

    // Button 2 shows the markup, read-only; text typed there must not reach the record.
    editor.Command2_Click(2);
    EXPECT_TRUE(editor.sourceView());
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_TRUE(text->toPlainText().startsWith(QStringLiteral("<TABLE cellpadding=\"4\"")));
    text->setPlainText(QStringLiteral("typed in the source"));
    EXPECT_EQ(t.Text, QStringLiteral("changed"));

    const struct
    {
        const char* answer;
        int padding;
        const char* message;
    } answers[] = {
        {"", 4, nullptr},
        {"abc", 4, "数値を入力してください。"},
        {"51", 4, "範囲は 0～50 (ピクセル)にしてください。"},
        {"-1", 4, "範囲は 0～50 (ピクセル)にしてください。"},
        {"12.5", 12, nullptr},
        {"0", 0, nullptr},
    };
    // The answers run in order and each one starts from the padding left by the one before:
    // rejected or empty answers keep 4, 12.5 is stored as 12, and 0 is accepted.
    for (const auto& a : answers) {
        test::prompt().clear();
        test::prompt().queueInput(QString::fromUtf8(a.answer));
        editor.mnuAroundSpace_Click();
        EXPECT_EQ(t.Padding, a.padding) << a.answer;
        ASSERT_FALSE(test::prompt().shown().isEmpty());
        EXPECT_TRUE(test::prompt().shown().first().text.startsWith(QStringLiteral("3 番のテキストエリアの")));
        if (a.message)
            EXPECT_EQ(test::prompt().shownTexts().last(), QString::fromUtf8(a.message)) << a.answer;
    }

    FontChoice chosen;
    chosen.name = QStringLiteral("IPAGothic");
    chosen.size = 20;
    chosen.italic = true;
    chosen.colour = 0x0000FF;
    // The font dialog returns this queued choice; size 20 is kept as 18, and italic true becomes
    // -1.
    test::choices().queueFont(chosen);
    editor.mnuFont_Click();
    EXPECT_EQ(t.FontName, QStringLiteral("IPAGothic"));
    EXPECT_EQ(t.FontSize, 18);
    EXPECT_EQ(t.FontItalic, -1);
    EXPECT_EQ(t.FontBold, 0);
    EXPECT_EQ(t.ForeColor, 0x0000FF);
    // A cancelled dialog leaves the font fields as they were.
    test::choices().queueFont(std::nullopt);
    editor.mnuFont_Click();
    EXPECT_EQ(t.FontSize, 18);
}
