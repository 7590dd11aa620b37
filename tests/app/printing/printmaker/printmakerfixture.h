#pragma once
// The print maker opened on an album of small pictures, and reading what it printed back.

#include "app/printing/printmaker/frmPrintMaker.h"

#include "app/foundation/settingsstore.h"
#include "platform/printing/printcontrol.h"
#include "tests/support/testenv.h"

#include <algorithm>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace zv::test::printmaker {

struct Maker
{
    PrintTables tables;
    SettingsStore store;
    PrintControl printer;
    PrintMakerHost host;
    PrintMakerSession session;
    std::unique_ptr<orvi::PictureTable> pics = std::make_unique<orvi::PictureTable>();
    QStringList modals;

    Maker()
    {
        tables.InitPrintSizeTable();
        tables.InitPaperSizeTable();
        host.DataFolder = test::tempDir() + QStringLiteral("/data");
        QDir().mkpath(host.DataFolder);
        host.tables = &tables;
        host.store = &store;
        host.VSPrinter1 = &printer;
        // Nothing of these tests reaches a printer: without one the documents become PDFs.
        host.PrinterDevice = QStringLiteral("ZV test: no such printer");
        host.NonEdgeDescription = 0;
    }

    // An album of n pictures of the given size and colour, all handed over.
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

    std::unique_ptr<frmPrintMaker> open()
    {
        auto w = std::make_unique<frmPrintMaker>(host, session);
        w->runModal = [this](QDialog& d) {
            modals << d.objectName() + QLatin1Char('|') + d.windowTitle();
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

inline QImage renderPdf(const QString& pdf, int dpi)
{
    const QString prefix = test::tempDir() + QStringLiteral("/render");
    QProcess run;
    run.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                           QStringLiteral("-singlefile"), pdf, prefix});
    if (!run.waitForFinished(120000) || run.exitCode() != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

inline bool bluish(QRgb p)
{
    return qBlue(p) > 150 && qRed(p) < 100 && qGreen(p) < 100;
}

inline bool paper(QRgb p)
{
    return qGray(p) > 235;
}

// The bounds (mm at 10 pixels a millimetre) of the photo around a point inside it: the photo
// is whatever is not paper, its green guide frame included.
inline QRectF photoAround(const QImage& page, QPoint inside)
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

// A dark pixel within 0.3 mm of the point across a line, 0.1 mm along it.
inline bool darkNear(const QImage& page, double xMm, double yMm)
{
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (qGray(page.pixel(int(xMm * 10) + dx, int(yMm * 10) + dy)) < 100)
                return true;
        }
    }
    return false;
}

inline bool havePdfRenderer()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

// The grid redraws through short single-shot timers; on a loaded machine they fire late,
// so wait until none is pending rather than for a fixed time.
inline void settleTimers(const QObject* window)
{
    for (int waited = 0; waited < 250; ++waited) {
        QTest::qWait(20);
        const auto timers = window->findChildren<QTimer*>();
        if (std::none_of(timers.begin(), timers.end(), [](const QTimer* t) { return t->isActive(); }))
            return;
    }
}

} // namespace zv::test::printmaker
