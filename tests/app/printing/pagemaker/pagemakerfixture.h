#pragma once
// The page maker opened on an album of small pictures, and reading what it printed back.

#include "app/printing/pagemaker/frmPageMaker.h"

#include "app/foundation/settingsstore.h"
#include "platform/printing/printcontrol.h"
#include "tests/app/printing/printedpages.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>

namespace zv::test::pagemaker {

// The tests name these unqualified.
using test::documents;
using test::pdfsIn;

struct Maker
{
    PrintTables tables;
    SettingsStore store;
    PrintControl printer;
    PageMakerHost host;
    PageMakerSession session;
    std::unique_ptr<orvi::PictureTable> pics = std::make_unique<orvi::PictureTable>();
    QStringList modals;

    Maker()
    {
        tables.InitPaperSizeTable();
        tables.InitPageLayoutTable();
        host.DataFolder = test::tempDir() + QStringLiteral("/data");
        QDir().mkpath(host.DataFolder);
        host.tables = &tables;
        host.store = &store;
        host.VSPrinter1 = &printer;
        // Nothing of these tests reaches a printer: without one the documents become PDFs.
        host.PrinterDevice = QStringLiteral("ZV test: no such printer");
    }

    void select(int n, QSize size = QSize(400, 300), unsigned rgb = 0x0000ff)
    {
        selectAlbum(host, *pics, n, size, rgb);
    }

    std::unique_ptr<frmPageMaker> open()
    {
        auto w = std::make_unique<frmPageMaker>(host, session);
        w->runModal = [this](QDialog& d) {
            modals << d.objectName();
            return int(QDialog::Rejected);
        };
        w->show();
        // The pictures handed over load now rather than once the window has been drawn.
        w->loadChosenPictures();
        return w;
    }
};

inline bool have(const char* tool)
{
    return test::havePdfTool(QString::fromLatin1(tool));
}

inline QString pdfText(const QString& pdf)
{
    return test::pdfText(pdf, false);
}

inline QImage renderPdf(const QString& pdf)
{
    return test::renderPdf(pdf, 254);
}

// The bounds (mm at 10 pixels a millimetre) of what is not paper around a point.
inline QRectF blockAround(const QImage& page, QPoint inside)
{
    return inkAround(page, inside);
}

inline void expectRect(const QRectF& r, double x, double y, double w, double h)
{
    EXPECT_NEAR(r.left(), x, 0.3);
    EXPECT_NEAR(r.top(), y, 0.3);
    EXPECT_NEAR(r.width(), w, 0.3);
    EXPECT_NEAR(r.height(), h, 0.3);
}

// Prints the page on show as a PDF and renders it; no titles, captions inside.
inline QImage printOnePage(frmPageMaker& w)
{
    const QStringList before = pdfsIn(documents());
    test::prompt().clear();
    test::prompt().queueAnswer(MsgResult::OK);
    test::prompt().queueAnswer(MsgResult::No);
    w.Command1_Click(4);
    QStringList after = pdfsIn(documents());
    for (const QString& b : before)
        after.removeAll(b);
    if (after.size() != 1) {
        ADD_FAILURE() << "documents: " << after.size() << " " << test::prompt().shownTexts().join("|").toStdString();
        return {};
    }
    return renderPdf(documents() + QLatin1Char('/') + after[0]);
}

inline void plainPage(PageCondition& c)
{
    c.PageTitleDisp = 0;
    c.PageCommentDisp = 0;
    c.TextPosition = 0;
    c.TitleDisp = c.CommentDisp = c.DateDisp = c.TimeDisp = 0;
}

} // namespace zv::test::pagemaker
