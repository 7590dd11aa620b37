/*
 * Tests the print run's text handling: parsing a typed page answer into per-sheet flags with its
 * error message, building the confirmation that lists the chosen sheets, and building the report
 * that names failed sheets and the folders the PDF files went to.
 */
#include "app/printing/printmaker/printrun.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace zv;

namespace {

// Turns the flags into their 1-based sheet numbers joined by spaces, so index 0 shows as "1".
QString flagged(const std::vector<bool>& flags)
{
    QStringList n;
    for (size_t i = 0; i < flags.size(); ++i) {
        if (flags[i])
            n << QString::number(i + 1);
    }
    return n.join(QLatin1Char(' '));
}

} // namespace

TEST(PrintRun, PagesOfTwelveSheets)
{
    struct Case
    {
        const char* answer;
        const char* error;
        const char* sheets;
    } cases[] = {
        {"1-3,5,7,12", "", "1 2 3 5 7 12"},
        {"1 - 12", "", "1 2 3 4 5 6 7 8 9 10 11 12"},
        {"2,2", "", "2"},
        {"5-", "", ""},
        {" 3 ,4", "", "3 4"},
        {"3-1", "指定ページが範囲外です。", ""},
        {"0", "指定ページが範囲外です。", ""},
        {"13", "指定ページが範囲外です。", ""},
        {"1,,2", "数値を入力したください。", "1"},
        {"x", "数値を入力したください。", ""},
        {"1-a", "数値を入力したください。", ""},
    };
    // "5-" is accepted but chooses nothing, and "2,2" flags sheet 2 once. In "1,,2" the 1 stays
    // flagged when the empty item raises the error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        std::vector<bool> flags;
        // The answer is checked against 12 sheets, so 0, 13 and a backward range like 3-1 are out
        // of range.
        EXPECT_EQ(ParsePageInput(QString::fromUtf8(c.answer), 12, flags), QString::fromUtf8(c.error));
        EXPECT_EQ(flagged(flags), QString::fromUtf8(c.sheets));
    }
}

TEST(PrintRun, ConfirmationNamesTheSheetsAndCountsMoreThanThree)
{
    std::vector<bool> flags(12, false);
    for (int s : {1, 2, 3, 5, 7, 12})
        flags[size_t(s - 1)] = true;
    const QStringList lines = PageConfirmText(flags).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 12);
    // Runs of consecutive sheets collapse to "first - last", while single sheets stay listed one
    // by one.
    EXPECT_EQ(lines[2], QStringLiteral("  1 - 3, 5, 7, 12"));
    EXPECT_TRUE(lines.contains(QStringLiteral("印刷枚数 : 6 枚です。")));
    EXPECT_EQ(lines[10], QStringLiteral("        - - - - - - - - - - - - - - - - - - - - - -"));
    std::vector<bool> three(6, false);
    three[0] = three[1] = three[2] = true;
    // Three sheets give no count line; the six above do.
    EXPECT_FALSE(PageConfirmText(three).contains(QStringLiteral("印刷枚数")));
    EXPECT_TRUE(PageConfirmText(three).contains(QStringLiteral("  1 - 3\r\n")));
}

TEST(PrintRun, OneReportNamesTheFailedSheetsAndWhereThePdfFilesWent)
{
    // Nothing failed and no PDFs were written, so there is nothing to report.
    EXPECT_TRUE(PrintRunReport({}, QString(), {}).isEmpty()) << "a run sent to a printer says nothing";
    // The folders appear once each, in the order first seen, while the file count still counts all
    // three files.
    EXPECT_EQ(PrintRunReport({}, QString(), {"/home/u/Documents/a.pdf", "/home/u/Documents/b.pdf", "/tmp/c.pdf"}),
              QStringLiteral("印刷した用紙はPDFファイルとして次のフォルダに保存しました。\r\n\r\n"
                             "  /home/u/Documents\r\n  /tmp\r\n\r\nファイル数 : 3"));
    // Failed indices 2 and 4 are zero-based and show as sheets 3 and 5, followed by the given
    // reason.
    EXPECT_EQ(PrintRunReport({2, 4}, QStringLiteral("メモリーが不足しています。"), {"/d/a.pdf"}),
              QStringLiteral(
                  "次のページは印刷できませんでした。\r\n\r\n  3, 5\r\n\r\nメモリーが不足しています。\r\n\r\n"
                  "印刷した用紙はPDFファイルとして次のフォルダに保存しました。\r\n\r\n  /d\r\n\r\nファイル数 : 1"));
}
