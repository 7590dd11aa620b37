// Printing to PDF through the two makers' windows as the user does, against the floor of
// their photos measured right before and right after in the same round:
// - the print maker: N A4 sheets of L-size photos (4 a sheet, the default size), every
//   sheet a PDF of its own, the photos captioned (title, comment, date and time);
// - the page maker: N A4 pages of its default layout (6 photos a page), captions inside.
// The photos are generated 4000 x 3000 camera-like JPEGs (about 2.5 MB), one per cell.
// The floor does the work of the photos the simplest fast way, on one thread per core:
// each photo read and decoded by libjpeg-turbo in process at the DCT scale that covers its
// printed pixel size (the size the maker prints it at), cut to the cell's aspect when the
// maker trims it, resized smoothly to its printed size and drawn, turned when its cell lies
// the other way, on a sheet image at the print resolution (one image a thread, made before
// the clock starts). Wall and processor time are compared, and the peak resident memory
// of the run is read from the kernel (the floor's sheet images are freed before it).
//
// The pictures are generated once into ZV_BENCH_ALBUM (default: "zv-bench-album" in the
// temporary folder, shared with the other benchmarks) and kept.
// Usage: print_bench [sheets (20)] [rounds (3)] [print|page|both (both)]

#include "app/foundation/settingsstore.h"
#include "app/printing/pagemaker/frmPageMaker.h"
#include "app/printing/pagemaker/pagedraw.h"
#include "app/printing/photocell.h"
#include "app/printing/printmaker/frmPrintMaker.h"
#include "bench/common/benchsupport.h"
#include "platform/imaging/jpegcodec.h"
#include "platform/printing/printcontrol.h"
#include "platform/printing/systemprintbackend.h"
#include "platform/prompt/scriptedprompt.h"
#include "platform/threads/paralleljobs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QStandardPaths>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

using namespace zv;

namespace {

QString albumFolder()
{
    const QByteArray env = qgetenv("ZV_BENCH_ALBUM");
    return env.isEmpty() ? QDir::tempPath() + QStringLiteral("/zv-bench-album") : QString::fromLocal8Bit(env);
}

// One photo of the floor: where its file is, the part of the picture the maker keeps (empty
// for the whole), the size it prints at in pixels, and where its centre lies on the sheet
// image.
struct FloorPhoto
{
    QString path;
    QSize full;
    QRectF keep;
    QSize printed;
    bool turned = false;
    QPointF centre;
};

struct FloorSheet
{
    QSize size;
    std::vector<FloorPhoto> photos;
};

// The print resolution the makers use: the picture's own, kept within 600 and 1440 dots
// per inch.
double printPixelsPerTwip(double own)
{
    return std::clamp(own, 600.0 / 1440.0, 1.0);
}

// The floor of the sheets on `threads` threads, each drawing on its own canvas. Seconds;
// -1 on a failure.
double floorSeconds(const std::vector<FloorSheet>& sheets, std::vector<QImage>& canvases)
{
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    QElapsedTimer timer;
    timer.start();
    QSemaphore finished;
    const int workers = int(canvases.size());
    for (int t = 0; t < workers; ++t) {
        QThreadPool::globalInstance()->start([&, t] {
            QImage& canvas = canvases[size_t(t)];
            for (int i = next++; i < int(sheets.size()); i = next++) {
                const FloorSheet& sheet = sheets[size_t(i)];
                canvas.fill(Qt::white);
                QPainter painter(&canvas);
                for (const FloorPhoto& photo : sheet.photos) {
                    const QSizeF keep = photo.keep.isEmpty() ? QSizeF(photo.full) : photo.keep.size();
                    const QSize cover(int(std::ceil(photo.printed.width() * photo.full.width() / keep.width())),
                                      int(std::ceil(photo.printed.height() * photo.full.height() / keep.height())));
                    ImageLoad load = jpeg::decode(zvbench::readAll(photo.path), cover);
                    if (!load.ok()) {
                        failed = true;
                        continue;
                    }
                    // The kept part, resized when the decoder's scale did not give its printed
                    // size, then drawn turned or upright with its centre on the cell's.
                    QImage image = std::move(load.image);
                    const double f = double(image.width()) / photo.full.width();
                    QRectF source = photo.keep.isEmpty() ? QRectF(image.rect())
                                                         : QRectF(photo.keep.x() * f, photo.keep.y() * f,
                                                                  photo.keep.width() * f, photo.keep.height() * f);
                    if (source.size().toSize() != photo.printed) {
                        image = image.copy(source.toRect())
                                    .scaled(photo.printed, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                        source = QRectF(image.rect());
                    }
                    painter.save();
                    painter.translate(photo.centre);
                    if (photo.turned)
                        painter.rotate(-90);
                    const QSizeF size(photo.printed);
                    painter.drawImage(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), image, source);
                    painter.restore();
                }
            }
            finished.release();
        });
    }
    finished.acquire(workers);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    return failed ? -1 : seconds;
}

// One canvas a thread, as large as the largest sheet, its pages touched once.
std::vector<QImage> makeCanvases(const std::vector<FloorSheet>& sheets)
{
    QSize largest;
    for (const FloorSheet& s : sheets)
        largest = largest.expandedTo(s.size);
    std::vector<QImage> canvases;
    for (unsigned t = 0; t < unsigned(zv::usableCores()); ++t) {
        canvases.emplace_back(largest, QImage::Format_RGB32);
        canvases.back().fill(Qt::white);
    }
    return canvases;
}

QStringList pdfsIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

void removePdfs(const QString& folder)
{
    for (const QString& name : pdfsIn(folder))
        QFile::remove(folder + QLatin1Char('/') + name);
}

// The photos handed to a maker, with captions to draw.
std::unique_ptr<orvi::PictureTable> pictureTable(int count)
{
    auto pics = std::make_unique<orvi::PictureTable>();
    for (int i = 0; i < count; ++i) {
        orvi::PictureInfo& p = (*pics)[size_t(i)];
        p.FileName = zvbench::cameraPictureName(i);
        p.PicWidth = 4000;
        p.PicHeight = 3000;
        p.TakeDate = 45000.5 + i;
        p.Title = QStringLiteral("写真 %1").arg(i + 1);
        p.Comment = QStringLiteral("試験用のコメント");
    }
    return pics;
}

void hostOn(MakerHost& host, const QString& data, const QString& album, PrintTables& tables, SettingsStore& store,
            PrintControl& printer, const orvi::PictureTable& pics, int count)
{
    host.DataFolder = data;
    QDir().mkpath(data);
    host.tables = &tables;
    host.store = &store;
    host.VSPrinter1 = &printer;
    // No printer: the documents become PDFs in the documents folder.
    host.PrinterDevice = QStringLiteral("ZV bench: no such printer");
    host.SelPicN = count;
    host.SelPics = &pics;
    host.OpenAlbFolder = album;
    host.AlbumInfoFolder = album;
}

// The floor sheets of the print maker's layout.
std::vector<FloorSheet> printMakerSheets(const frmPrintMaker& w, const QString& folder)
{
    const PrintLayout& l = w.layout();
    const PrintList& list = w.list();
    std::vector<FloorSheet> sheets;
    for (int p = 0; p < l.SheetN; ++p) {
        FloorSheet sheet;
        double s = 0;
        for (int y = 0; y < l.CellYN; ++y) {
            for (int x = 0; x < l.CellXN; ++x) {
                const int n = p * l.CellYN * l.CellXN + y * l.CellXN + x;
                if (n >= l.TotalCopies)
                    continue;
                const orvi::PictureInfo& rec = list.PrintPics[size_t(l.SheetCell(p, y, x))];
                FloorPhoto photo;
                photo.path = folder + QLatin1Char('/') + rec.FileName;
                photo.full = QSize(rec.PicWidth, rec.PicHeight);
                const CellFit fit = ComputeCellFit(l.CellW, l.CellH, photo.full.width(), photo.full.height(), 1, 1.2f);
                if (fit.trim)
                    photo.keep = fit.crop;
                s = printPixelsPerTwip((fit.trim ? fit.crop.width() : photo.full.width()) / fit.tw);
                photo.printed =
                    QSize(int(std::max(1.0, std::round(fit.tw * s))), int(std::max(1.0, std::round(fit.th * s))));
                photo.turned = fit.turned;
                photo.centre = QPointF((l.CellL(y, x) + l.CellW / 2) * s, (l.CellT(y, x) + l.CellH / 2) * s);
                sheet.photos.push_back(photo);
            }
        }
        sheet.size = QSize(int(std::ceil(l.SheetW * s)), int(std::ceil(l.SheetH * s)));
        sheets.push_back(sheet);
    }
    return sheets;
}

// The floor pages of the page maker's layout.
std::vector<FloorSheet> pageMakerSheets(const frmPageMaker& w, const PageCondition& cond, const QString& folder)
{
    const PageGeometry& g = w.pageGeometry();
    const PageList& list = w.list();
    std::vector<FloorSheet> sheets;
    double tb = 0, cb = 0;
    PageCellBands(cond, tb, cb);
    const int per = g.CellXN * g.CellYN;
    for (int p = 0; p < g.SheetN; ++p) {
        FloorSheet sheet;
        double k = 0;
        for (int y = 0; y < g.CellYN; ++y) {
            for (int x = 0; x < g.CellXN; ++x) {
                const int n = p * per + y * g.CellXN + x;
                if (n >= list.PageN)
                    continue;
                const orvi::PictureInfo& rec = list.PagePics[size_t(n)];
                FloorPhoto photo;
                photo.path = folder + QLatin1Char('/') + rec.FileName;
                photo.full = QSize(rec.PicWidth, rec.PicHeight);
                const PageCellFit f = ComputePageCellFit(g.CellW, g.CellH, tb, cb, photo.full.width(),
                                                         photo.full.height(), cond.AspectTrim, cond.MaxOverScan);
                const double q = photo.full.width() / f.Wf;
                k = printPixelsPerTwip(q);
                if (f.trim)
                    photo.keep = QRectF(f.cx * q, f.cy * q, f.w * q, f.h * q);
                photo.printed = QSize(int(std::max(1.0, std::round(f.w * k))), int(std::max(1.0, std::round(f.h * k))));
                photo.centre = QPointF((g.CellL(y, x) + f.xo + f.w / 2) * k, (g.CellT(y, x) + f.yo + f.h / 2) * k);
                sheet.photos.push_back(photo);
            }
        }
        sheet.size = QSize(int(std::ceil(g.PageW * k)), int(std::ceil(g.PageH * k)));
        sheets.push_back(sheet);
    }
    return sheets;
}

// The present resident memory of the process, in megabytes.
double residentMegabytes()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return -1;
}

struct Figures
{
    QList<double> floors, runs, ratios, cpuRatios, peaks;
};

// One round: the floor, the maker's run, the floor again.
void round(const char* what, const std::vector<FloorSheet>& sheets, const std::function<int()>& run, int expectedPdfs,
           Figures& f)
{
    std::vector<QImage> canvases = makeCanvases(sheets);
    double cpu = zvbench::processCpuSeconds();
    const double before = floorSeconds(sheets, canvases);
    const double floorCpuBefore = zvbench::processCpuSeconds() - cpu;
    canvases.clear();

    zvbench::resetPeakResident();
    const double residentBefore = residentMegabytes();
    cpu = zvbench::processCpuSeconds();
    QElapsedTimer timer;
    timer.start();
    const int pdfs = run();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double runCpu = zvbench::processCpuSeconds() - cpu;
    const double peak = double(zvbench::peakResidentKilobytes()) / 1024;

    canvases = makeCanvases(sheets);
    cpu = zvbench::processCpuSeconds();
    const double after = floorSeconds(sheets, canvases);
    const double floorCpuAfter = zvbench::processCpuSeconds() - cpu;
    canvases.clear();

    const double floor = (before + after) / 2;
    const double floorCpu = (floorCpuBefore + floorCpuAfter) / 2;
    std::printf("  %s: floor %.2f s (%.2f before, %.2f after; processor %.1f s); run %.2f s (processor %.1f s)%s "
                "= %.2f x floor, processor %.2f x; peak %.0f MB (%.0f MB before the run)\n",
                what, floor, before, after, floorCpu, seconds, runCpu,
                pdfs == expectedPdfs ? "" : " (WRONG NUMBER OF PDFS)", seconds / floor, runCpu / floorCpu, peak,
                residentBefore);
    f.floors << floor;
    f.runs << seconds;
    f.ratios << seconds / floor;
    f.cpuRatios << runCpu / floorCpu;
    f.peaks << peak;
}

void report(const char* what, const Figures& f)
{
    std::printf("median %s: floor %.2f s, run %.2f s, %.2f x the floor, processor %.2f x, peak %.0f MB; %s\n", what,
                zvbench::median(f.floors), zvbench::median(f.runs), zvbench::median(f.ratios),
                zvbench::median(f.cpuRatios), zvbench::median(f.peaks), qPrintable(zvbench::machineLoad()));
}

} // namespace

int main(int argc, char** argv)
{
    // Each round's line as soon as it is measured, also into a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString work = QDir::tempPath() + QStringLiteral("/zv-bench-print-%1").arg(::getpid());
    // The documents folder the PDFs go to, without a printer.
    qputenv("HOME", work.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (work + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int sheetCount = std::clamp(argc > 1 ? std::atoi(argv[1]) : 20, 1, 50);
    const int rounds = std::max(1, argc > 2 ? std::atoi(argv[2]) : 3);
    const QString which = argc > 3 ? QString::fromLatin1(argv[3]) : QStringLiteral("both");
    const QString album = albumFolder();
    const int printPhotos = sheetCount * 4, pagePhotos = sheetCount * 6;
    if (!zvbench::ensureCameraPictures(album, std::max(printPhotos, pagePhotos))) {
        std::fprintf(stderr, "cannot make the pictures in %s\n", qPrintable(album));
        return 1;
    }
    QDir().mkpath(work);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);
    ScriptedPrompt prompt;
    setPromptService(&prompt);
    SystemPrintBackend system;
    PrintControl printer;
    printer.setBackend(&system);
    SettingsStore store;
    std::printf("%d sheets, %d rounds; %s\n", sheetCount, rounds, qPrintable(zvbench::machineLoad()));

    if (which != QStringLiteral("page")) {
        PrintTables tables;
        tables.InitPrintSizeTable();
        tables.InitPaperSizeTable();
        const auto pics = pictureTable(printPhotos);
        PrintMakerHost host;
        hostOn(host, work + QStringLiteral("/print"), album, tables, store, printer, *pics, printPhotos);
        host.NonEdgeDescription = 0;
        PrintMakerSession session;
        frmPrintMaker w(host, session);
        w.runModal = [](QDialog&) { return int(QDialog::Rejected); };
        w.show();
        w.loadChosenPictures();
        w.Command1_Click(2);
        const std::vector<FloorSheet> sheets = printMakerSheets(w, host.DataFolder + QStringLiteral("/PrintMaker3"));
        std::printf("print maker: %d sheets of %d photos\n", w.layout().SheetN, w.layout().CellXN * w.layout().CellYN);
        Figures f;
        for (int r = 0; r < rounds; ++r) {
            round(
                "print maker", sheets,
                [&] {
                    removePdfs(documents);
                    prompt.clear();
                    prompt.queueAnswer(MsgResult::OK);
                    prompt.queueInput(QStringLiteral("1-%1").arg(w.layout().SheetN));
                    prompt.queueAnswer(MsgResult::Yes);
                    w.Command1_Click(3);
                    return int(pdfsIn(documents).size());
                },
                w.layout().SheetN, f);
        }
        report("print maker", f);
        removePdfs(documents);
    }
    if (which != QStringLiteral("print")) {
        PrintTables tables;
        tables.InitPaperSizeTable();
        tables.InitPageLayoutTable();
        const auto pics = pictureTable(pagePhotos);
        PageMakerHost host;
        hostOn(host, work + QStringLiteral("/page"), album, tables, store, printer, *pics, pagePhotos);
        PageMakerSession session;
        frmPageMaker w(host, session);
        w.runModal = [](QDialog&) { return int(QDialog::Rejected); };
        w.show();
        w.loadChosenPictures();
        w.Command1_Click(3);
        const std::vector<FloorSheet> sheets =
            pageMakerSheets(w, session.PageCond, host.DataFolder + QStringLiteral("/PageMaker3"));
        std::printf("page maker: %d pages of %d photos\n", w.pageGeometry().SheetN,
                    w.pageGeometry().CellXN * w.pageGeometry().CellYN);
        Figures f;
        for (int r = 0; r < rounds; ++r) {
            round(
                "page maker", sheets,
                [&] {
                    removePdfs(documents);
                    prompt.clear();
                    prompt.queueAnswer(MsgResult::OK);
                    prompt.queueAnswer(MsgResult::Yes);
                    w.Command1_Click(4);
                    return int(pdfsIn(documents).size());
                },
                w.pageGeometry().SheetN, f);
        }
        report("page maker", f);
        removePdfs(documents);
    }
    setPromptService(nullptr);
    QDir(work).removeRecursively();
    return 0;
}
