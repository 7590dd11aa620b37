// The program's end asked while a sheet's or a page's photos are made for a printer: the
// document is taken back, never sent part blank, and none of its cells counts as printed;
// once no end is asked the same sheet prints whole.
#include "app/printing/printmaker/printpagedraw.h"
#include "platform/printing/recordingprintbackend.h"
#include "platform/threads/windowwork.h"
#include "tests/app/printing/pagemaker/pagemakerfixture.h"
#include "tests/app/printing/printmaker/printmakerfixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zv;

namespace {

// Counts the picture drawings over every page of one recorded document, so a sheet or page that
// lost a cell shows up as a count below its number of entries.
int picturesOf(const RecordingPrintBackend::Document& d)
{
    int n = 0;
    for (const PrintPage& page : d.pages)
        n += int(std::count_if(page.ops.begin(), page.ops.end(),
                               [](const PrintOp& op) { return std::holds_alternative<PrintPicture>(op); }));
    return n;
}

// Clears the end however the test leaves.
struct EndAsked
{
    // Asks the end when made and clears it when destroyed, so the second print in each test, made
    // after this scope closes, runs with no end asked even if an assertion inside left early.
    EndAsked() { endWindowJobs(); }
    ~EndAsked() { clearWindowJobsEnd(); }
};

} // namespace

TEST(MakerEnd, APrintMakerSheetStoppedByTheEndIsNotSentAndCountsNothing)
{
    RecordingPrintBackend recording;
    test::printmaker::Maker m;
    m.printer.setBackend(&recording);
    m.select(4, QSize(1200, 900));
    auto w = m.open();
    w->Command1_Click(2);
    ASSERT_EQ(w->list().PrintN, 4);
    const PageContext ctx{w->layout(), w->list(), m.session.PrintCond, false, w->paths().PrintFolder, 15};
    // Printed counts per entry that PrintSheet adds to, one slot for each of kMaxMakerEntries, all
    // starting at zero.
    auto copies = std::make_unique<std::array<int32_t, kMaxMakerEntries>>();
    {
        const EndAsked end;
        // Sheet 0 is drawn with the end already asked, so the draw has to stop before any document
        // reaches the recording backend.
        const SheetPrintResult stopped = PrintSheet(m.printer, ctx, 0, *copies);
        EXPECT_FALSE(stopped.ok);
        EXPECT_EQ(stopped.cellsPrinted, 0);
    }
    EXPECT_TRUE(recording.documents().isEmpty()) << "a sheet went to the printer part blank";
    EXPECT_FALSE(m.printer.isDocOpen());
    // No slot moved from zero: a stopped sheet counts none of its cells as printed.
    EXPECT_TRUE(std::all_of(copies->begin(), copies->end(), [](int32_t c) { return c == 0; }));

    // The same context and copies array are reused, so slot 0 reaching exactly 1 shows the whole
    // sheet counted once, with nothing carried over from the stopped try.
    const SheetPrintResult printed = PrintSheet(m.printer, ctx, 0, *copies);
    EXPECT_TRUE(printed.ok) << printed.reason.toStdString();
    ASSERT_EQ(recording.documents().size(), 1);
    EXPECT_EQ(picturesOf(recording.documents()[0]), 4);
    EXPECT_EQ((*copies)[0], 1);
}

TEST(MakerEnd, APageMakerPageStoppedByTheEndIsNotSent)
{
    RecordingPrintBackend recording;
    test::pagemaker::Maker m;
    m.printer.setBackend(&recording);
    m.select(6, QSize(1200, 900));
    auto w = m.open();
    w->Command1_Click(3);
    ASSERT_EQ(w->list().PageN, 6);
    const PageDrawContext ctx{w->pageGeometry(),     w->list(), m.session.texts, m.session.PageCond, 0,
                              w->paths().PageFolder, 15};
    {
        const EndAsked end;
        // Page 0 is drawn with the end asked; neither ok nor printed may be set, and no document
        // may be left open.
        const PagePrintResult stopped = PrintLayoutPage(m.printer, ctx, 0);
        EXPECT_FALSE(stopped.ok);
        EXPECT_FALSE(stopped.printed);
    }
    EXPECT_TRUE(recording.documents().isEmpty()) << "a page went to the printer part blank";
    EXPECT_FALSE(m.printer.isDocOpen());

    // With the end cleared the same page prints as one document holding all six pictures.
    const PagePrintResult printed = PrintLayoutPage(m.printer, ctx, 0);
    EXPECT_TRUE(printed.ok) << printed.reason.toStdString();
    ASSERT_EQ(recording.documents().size(), 1);
    EXPECT_EQ(picturesOf(recording.documents()[0]), 6);
}
