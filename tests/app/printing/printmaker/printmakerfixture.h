#pragma once
// The print maker opened on an album of small pictures, and reading what it printed back.

#include "app/printing/printmaker/frmPrintMaker.h"

#include "app/foundation/settingsstore.h"
#include "platform/printing/printcontrol.h"
#include "tests/app/printing/printedpages.h"
#include "tests/support/testenv.h"

#include <algorithm>

#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace zv::test::printmaker {

// The tests name these unqualified.
using test::documents;
using test::pdfsIn;
using test::renderPdf;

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
        selectAlbum(host, *pics, n, size, rgb);
    }

    std::unique_ptr<frmPrintMaker> open()
    {
        auto w = std::make_unique<frmPrintMaker>(host, session);
        w->runModal = [this](QDialog& d) {
            modals << d.objectName() + QLatin1Char('|') + d.windowTitle();
            return int(QDialog::Rejected);
        };
        w->show();
        // The pictures handed over load now rather than once the window has been drawn.
        w->loadChosenPictures();
        return w;
    }
};

inline bool bluish(QRgb p)
{
    return qBlue(p) > 150 && qRed(p) < 100 && qGreen(p) < 100;
}

// The bounds (mm at 10 pixels a millimetre) of the photo around a point inside it: the photo
// is whatever is not paper, its green guide frame included.
inline QRectF photoAround(const QImage& page, QPoint inside)
{
    return inkAround(page, inside);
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
    return havePdfTool(QStringLiteral("pdftoppm"));
}

// The grid redraws through short single-shot timers; on a loaded machine they fire late,
// so wait until none is pending rather than for a fixed time. The save of the window's work
// looks every few seconds for as long as the window is open, and a note beside a box goes after
// some seconds: neither is a redraw.
inline void settleTimers(const QObject* window)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        QTest::qWait(20);
        const auto timers = window->findChildren<QTimer*>();
        if (std::none_of(timers.begin(), timers.end(), [](const QTimer* t) {
                return t->isActive() && t->objectName() != QStringLiteral("MakerAutoSaveTimer") &&
                       t->objectName() != QStringLiteral("zvTypedNoteTimer");
            }))
            return;
    }
}

} // namespace zv::test::printmaker
