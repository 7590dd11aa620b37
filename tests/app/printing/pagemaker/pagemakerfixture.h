#pragma once
// The page maker opened on an album of small pictures, and reading what it printed back.

#include "app/printing/pagemaker/frmPageMaker.h"

#include "app/foundation/settingsstore.h"
#include "platform/printing/printcontrol.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace zv::test::pagemaker {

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
        const QString album = test::tempDir() + QStringLiteral("/album");
        for (int i = 0; i < n; ++i) {
            const QString name = QStringLiteral("P%1.jpg").arg(i + 1);
            test::writeFile(album + QLatin1Char('/') + name, test::tinyJpeg(size.width(), size.height(), rgb));
            (*pics)[size_t(i)] = orvi::PictureInfo{};
            (*pics)[size_t(i)].FileName = name;
            (*pics)[size_t(i)].PicWidth = int16_t(size.width());
            (*pics)[size_t(i)].PicHeight = int16_t(size.height());
        }
        host.SelPicN = n;
        host.SelPics = pics.get();
        host.OpenAlbFolder = album;
        host.AlbumInfoFolder = album;
    }

    std::unique_ptr<frmPageMaker> open()
    {
        auto w = std::make_unique<frmPageMaker>(host, session);
        w->runModal = [this](QDialog& d) {
            modals << d.objectName();
            return int(QDialog::Rejected);
        };
        w->show();
        return w;
    }
};

inline QStringList pdfsIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

inline QString documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

inline bool have(const char* tool)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty();
}

inline QImage renderPdf(const QString& pdf)
{
    const QString prefix = test::tempDir() + QStringLiteral("/render");
    QProcess run;
    run.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                                           QStringLiteral("-singlefile"), pdf, prefix});
    if (!run.waitForFinished(120000) || run.exitCode() != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

inline QString pdfText(const QString& pdf)
{
    QProcess run;
    run.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!run.waitForFinished(60000))
        return {};
    return QString::fromUtf8(run.readAllStandardOutput());
}

inline bool paper(QRgb p)
{
    return qGray(p) > 235;
}

// The bounds (mm at 10 pixels a millimetre) of what is not paper around a point.
inline QRectF blockAround(const QImage& page, QPoint inside)
{
    int l = inside.x(), r = inside.x(), t = inside.y(), b = inside.y();
    while (l > 0 && !paper(page.pixel(l - 1, inside.y())))
        --l;
    while (r + 1 < page.width() && !paper(page.pixel(r + 1, inside.y())))
        ++r;
    while (t > 0 && !paper(page.pixel(inside.x(), t - 1)))
        --t;
    while (b + 1 < page.height() && !paper(page.pixel(inside.x(), b + 1)))
        ++b;
    return QRectF(l / 10.0, t / 10.0, (r + 1 - l) / 10.0, (b + 1 - t) / 10.0);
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
