// Printing to PDF through the two makers' windows as the user does (the click on 印刷 / 作成
// until the PDFs are on the disk), against the floor of their photos:
// - the print maker: N A4 sheets of L-size photos (4 a sheet, the default size), every
//   sheet a PDF of its own, the photos captioned (title, comment, date and time);
// - the page maker: N A4 pages of its default layout (6 photos a page), captions inside.
// The photos are generated 4000 x 3000 camera-like JPEGs (about 2.5 MB), one per cell.
// The floor does the work of the photos the simplest fast way, on as many threads as the
// makers write documents at once: each sheet's photos decoded at print resolution (read and
// decoded by libjpeg-turbo in process at the DCT scale that covers the size the maker prints
// it at, the part the maker keeps) and written as the image streams of a PDF of the sheet,
// encoded by libjpeg-turbo at quality 94 as the makers' documents keep them. The rows go from
// the decoder to the encoder in bands of 256 through one buffer a thread, straight into the
// file; a photo whose printed size the scale does not give is decoded whole, cut and resized.
// No captions, no painter, no PDF writer.
//
// In rounds (the default) the floor is measured right before and right after the maker's run
// in the same process; wall and processor time are compared, and the peak resident memory of
// the run is read from the kernel. With --once one of the two runs alone in the process, for a
// timer of whole processes that pairs them run by run: both open the maker's window on the
// same pictures first (kept in a work folder of their own, so that they are copied in once).
//
// The pictures are generated once into ZV_BENCH_ALBUM (default: "zv-bench-album" in the
// temporary folder, shared with the other benchmarks) and kept.
// Usage: print_bench [sheets (20)] [rounds (3)] [print|page|both (both)]
//        print_bench --once floor|run print|page [sheets (20)]

#include "app/foundation/settingsstore.h"
#include "app/printing/pagemaker/frmPageMaker.h"
#include "app/printing/pagemaker/pagedraw.h"
#include "app/printing/photocell.h"
#include "app/printing/printmaker/frmPrintMaker.h"
#include "bench/common/benchsupport.h"
#include "platform/imaging/imageops.h"
#include "platform/imaging/jpeg/jpegbandwriter.h"
#include "platform/imaging/jpeg/jpegcodec.h"
#include "platform/printing/printcontrol.h"
#include "platform/printing/systemprintbackend.h"
#include "platform/prompt/scriptedprompt.h"
#include "platform/threads/paralleljobs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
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
// for the whole), the size it prints at in pixels, and where it lies on the sheet (twips).
struct FloorPhoto
{
    QString path;
    QSize full;
    QRectF keep;
    QSize printed;
    bool turned = false;
    QRectF target;
};

struct FloorSheet
{
    QSizeF paper; // twips
    std::vector<FloorPhoto> photos;
};

// The print resolution the makers use: the picture's own, kept within 600 and 1440 dots
// per inch.
double printPixelsPerTwip(double own)
{
    return std::clamp(own, 600.0 / 1440.0, 1.0);
}

// Where a photo's part kept lies in the pixels libjpeg-turbo decodes at the DCT scale that
// covers its printed size.
struct FloorCut
{
    QSize cover;
    QRect keep;
};

FloorCut floorCut(const FloorPhoto& photo)
{
    const QSizeF keep = photo.keep.isEmpty() ? QSizeF(photo.full) : photo.keep.size();
    FloorCut cut;
    cut.cover = QSize(int(std::ceil(photo.printed.width() * photo.full.width() / keep.width())),
                      int(std::ceil(photo.printed.height() * photo.full.height() / keep.height())));
    const QSize decoded = jpeg::decodedSize(photo.full, cut.cover);
    const double f = double(decoded.width()) / photo.full.width();
    cut.keep = photo.keep.isEmpty() ? QRect(QPoint(0, 0), decoded)
                                    : croppedRect(decoded, QRectF(photo.keep.x() * f, photo.keep.y() * f,
                                                                  photo.keep.width() * f, photo.keep.height() * f));
    return cut;
}

// Writes the photo at its print resolution to fd as a baseline JPEG at quality 94: its rows
// decoded by libjpeg-turbo at the covering scale and encoded as they come, a band of rows at a
// time, when that scale gives its printed size; else decoded whole, cut and resized smoothly.
bool writeFloorPhoto(const FloorPhoto& photo, int fd, QImage& band)
{
    const QByteArray bytes = zvbench::readAll(photo.path);
    const FloorCut cut = floorCut(photo);
    jpeg::BandWriter writer;
    if (!writer.start(fd, photo.printed, 94).ok())
        return false;
    if (cut.keep.size() != photo.printed) {
        ImageLoad load = jpeg::decode(bytes, cut.cover);
        return load.ok() &&
               writer
                   .write(
                       load.image.copy(cut.keep).scaled(photo.printed, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
                   .ok() &&
               writer.finish().ok();
    }
    jpeg::BandReader reader;
    if (!reader.open(bytes, cut.cover, cut.keep).ok())
        return false;
    constexpr int kRows = 256;
    if (band.width() != cut.keep.width())
        band = QImage(cut.keep.width(), kRows, QImage::Format_RGB32);
    for (int top = 0; top < cut.keep.height(); top += kRows) {
        const int rows = std::min(kRows, cut.keep.height() - top);
        if (!reader.read(band, 0, rows).ok())
            return false;
        const QImage part =
            rows == kRows ? band : QImage(band.constBits(), band.width(), rows, band.bytesPerLine(), band.format());
        if (!writer.write(part).ok())
            return false;
    }
    return writer.finish().ok();
}

// The sheet as a PDF of its photos' image streams, written the plainest way: each photo as a
// DCTDecode image (writeFloorPhoto), placed on the page (turned where its cell lies the other
// way). False on a failure.
bool writeFloorPdf(const FloorSheet& sheet, const QString& path, QImage& band)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::vector<qint64> offsets;
    bool ok = true;
    const auto put = [&](const QByteArray& bytes) {
        ok = ok && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    };
    const auto at = [&] { return qint64(::lseek(fd, 0, SEEK_CUR)); };
    const auto object = [&](const QByteArray& body) {
        offsets.push_back(at());
        put(QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n");
    };
    const auto pt = [](double twips) { return QByteArray::number(twips / 20.0, 'f', 2); };
    put("%PDF-1.4\n");
    // 1 the catalogue, 2 the page tree, 3 the page, 4 its contents; then each image and the
    // length of its stream.
    const int photos = int(sheet.photos.size());
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    QByteArray content, images;
    for (int i = 0; i < photos; ++i) {
        const FloorPhoto& photo = sheet.photos[size_t(i)];
        const QByteArray image = QByteArray::number(5 + 2 * i);
        images += "/Im" + QByteArray::number(i) + " " + image + " 0 R ";
        // PDF space runs up from the paper's bottom.
        const QRectF& t = photo.target;
        const double bottom = sheet.paper.height() - t.bottom();
        content +=
            "q " +
            (photo.turned ? "0 " + pt(t.height()) + " " + pt(-t.width()) + " 0 " + pt(t.right()) + " " + pt(bottom)
                          : pt(t.width()) + " 0 0 " + pt(t.height()) + " " + pt(t.left()) + " " + pt(bottom)) +
            " cm /Im" + QByteArray::number(i) + " Do Q\n";
    }
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + pt(sheet.paper.width()) + " " + pt(sheet.paper.height()) +
           "] /Resources << /XObject << " + images + ">> >> /Contents 4 0 R >>");
    object("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
    for (int i = 0; i < photos && ok; ++i) {
        const FloorPhoto& photo = sheet.photos[size_t(i)];
        offsets.push_back(at());
        put(QByteArray::number(offsets.size()) + " 0 obj\n<< /Type /XObject /Subtype /Image /Width " +
            QByteArray::number(photo.printed.width()) + " /Height " + QByteArray::number(photo.printed.height()) +
            " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length " +
            QByteArray::number(offsets.size() + 1) + " 0 R >>\nstream\n");
        const qint64 from = at();
        ok = ok && writeFloorPhoto(photo, fd, band);
        const qint64 length = at() - from;
        put("\nendstream\nendobj\n");
        object(QByteArray::number(length));
    }
    QByteArray xref = "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (qint64 offset : offsets)
        xref += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    const qint64 xrefAt = at();
    put(xref + "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
        QByteArray::number(xrefAt) + "\n%%EOF\n");
    return ::close(fd) == 0 && ok;
}

// The floor of the sheets: each sheet's PDF of its photos' image streams written into folder
// by one of `threads` threads. Seconds; -1 on a failure.
double floorSeconds(const std::vector<FloorSheet>& sheets, int threads, const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            QImage band; // one a thread, used again for every photo
            for (int i = next++; i < int(sheets.size()); i = next++) {
                if (!writeFloorPdf(sheets[size_t(i)], folder + QStringLiteral("/sheet%1.pdf").arg(i + 1), band))
                    failed = true;
            }
        });
    }
    for (std::thread& t : pool)
        t.join();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    return failed ? -1 : seconds;
}

// The documents the makers write at once for these sheets (DocumentsAtOnce): as many as the
// largest photo's memory allows within their budget, at most one a core.
int makerThreads(const std::vector<FloorSheet>& sheets)
{
    qint64 largest = 0;
    for (const FloorSheet& sheet : sheets) {
        for (const FloorPhoto& photo : sheet.photos) {
            PrintedHeader header;
            if (PrintedPictureHeader(photo.path, header).ok())
                largest = std::max(largest, PrintedPhotoBytes(header, !photo.keep.isEmpty(), photo.keep,
                                                              photo.printed.width(), photo.printed.height()));
        }
    }
    return std::min(PhotosAtOnce(largest), int(sheets.size()));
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
                photo.target = QRectF(l.CellL(y, x) + (l.CellW - fit.dw) / 2, l.CellT(y, x) + (l.CellH - fit.dh) / 2,
                                      fit.dw, fit.dh);
                sheet.photos.push_back(photo);
            }
        }
        sheet.paper = QSizeF(l.SheetW, l.SheetH);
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
                photo.target = QRectF(g.CellL(y, x) + f.xo, g.CellT(y, x) + f.yo, f.w, f.h);
                sheet.photos.push_back(photo);
            }
        }
        sheet.paper = QSizeF(g.PageW, g.PageH);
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
void round(const char* what, const std::vector<FloorSheet>& sheets, int threads, const QString& floorFolder,
           const std::function<int()>& run, int expectedPdfs, Figures& f)
{
    double cpu = zvbench::processCpuSeconds();
    const double before = floorSeconds(sheets, threads, floorFolder);
    const double floorCpuBefore = zvbench::processCpuSeconds() - cpu;

    zvbench::resetPeakResident();
    const double residentBefore = residentMegabytes();
    cpu = zvbench::processCpuSeconds();
    QElapsedTimer timer;
    timer.start();
    const int pdfs = run();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double runCpu = zvbench::processCpuSeconds() - cpu;
    const double peak = double(zvbench::peakResidentKilobytes()) / 1024;

    cpu = zvbench::processCpuSeconds();
    const double after = floorSeconds(sheets, threads, floorFolder);
    const double floorCpuAfter = zvbench::processCpuSeconds() - cpu;
    QDir(floorFolder).removeRecursively();

    const double floor = (before + after) / 2;
    const double floorCpu = (floorCpuBefore + floorCpuAfter) / 2;
    std::printf("  %s: floor %.2f s (%.2f before, %.2f after; processor %.1f s); run %.2f s (processor %.1f s)%s "
                "= %.2f x floor, processor %.2f x; peak %.0f MB (%.0f MB before the run)\n",
                what, floor, before, after, floorCpu, seconds, runCpu,
                before < 0 || after < 0 ? " (FLOOR FAILED)"
                : pdfs == expectedPdfs  ? ""
                                        : " (WRONG NUMBER OF PDFS)",
                seconds / floor, runCpu / floorCpu, peak, residentBefore);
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

// A maker's window on its chosen pictures, its first sheet previewed as before a run: the
// sheets of the floor, and the run itself (the click on 印刷 / 作成 until the PDFs are on
// the disk, answering how many there are).
struct Bench
{
    std::vector<FloorSheet> sheets;
    std::function<int()> run;
    int documents = 0;
};

struct Setup
{
    ScriptedPrompt& prompt;
    PrintControl& printer;
    SettingsStore& store;
    QString album, work, documents;
};

// The maker's window shown, its chosen pictures loaded and its preview drawn (the button
// that shows it), as the user sees it before the run.
template <typename Maker> void openOnPreview(Maker& w, int previewButton)
{
    w.runModal = [](QDialog&) { return int(QDialog::Rejected); };
    w.show();
    w.loadChosenPictures();
    w.Command1_Click(previewButton);
}

Bench printMaker(Setup& s, PrintTables& tables, std::unique_ptr<orvi::PictureTable>& pics, PrintMakerHost& host,
                 PrintMakerSession& session, std::unique_ptr<frmPrintMaker>& w, int count)
{
    tables.InitPrintSizeTable();
    tables.InitPaperSizeTable();
    pics = pictureTable(count);
    hostOn(host, s.work + QStringLiteral("/print"), s.album, tables, s.store, s.printer, *pics, count);
    host.NonEdgeDescription = 0;
    w = std::make_unique<frmPrintMaker>(host, session);
    openOnPreview(*w, 2);
    Bench b;
    b.sheets = printMakerSheets(*w, host.DataFolder + QStringLiteral("/PrintMaker3"));
    b.documents = w->layout().SheetN;
    frmPrintMaker* const maker = w.get();
    b.run = [&s, maker] {
        removePdfs(s.documents);
        s.prompt.clear();
        s.prompt.queueAnswer(MsgResult::OK);
        s.prompt.queueInput(QStringLiteral("1-%1").arg(maker->layout().SheetN));
        s.prompt.queueAnswer(MsgResult::Yes);
        maker->Command1_Click(3);
        return int(pdfsIn(s.documents).size());
    };
    std::printf("print maker: %d sheets of %d photos\n", w->layout().SheetN, w->layout().CellXN * w->layout().CellYN);
    return b;
}

Bench pageMaker(Setup& s, PrintTables& tables, std::unique_ptr<orvi::PictureTable>& pics, PageMakerHost& host,
                PageMakerSession& session, std::unique_ptr<frmPageMaker>& w, int count)
{
    tables.InitPaperSizeTable();
    tables.InitPageLayoutTable();
    pics = pictureTable(count);
    hostOn(host, s.work + QStringLiteral("/page"), s.album, tables, s.store, s.printer, *pics, count);
    w = std::make_unique<frmPageMaker>(host, session);
    openOnPreview(*w, 3);
    Bench b;
    b.sheets = pageMakerSheets(*w, session.PageCond, host.DataFolder + QStringLiteral("/PageMaker3"));
    b.documents = w->pageGeometry().SheetN;
    b.run = [&s, maker = w.get()] {
        removePdfs(s.documents);
        s.prompt.clear();
        s.prompt.queueAnswer(MsgResult::OK);
        s.prompt.queueAnswer(MsgResult::Yes);
        maker->Command1_Click(4);
        return int(pdfsIn(s.documents).size());
    };
    std::printf("page maker: %d pages of %d photos\n", w->pageGeometry().SheetN,
                w->pageGeometry().CellXN * w->pageGeometry().CellYN);
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    // Each round's line as soon as it is measured, also into a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // --once floor|run print|page [sheets]: one of the two alone in this process, for a timer
    // of whole processes that pairs them run by run. Its work folder is kept, so that the
    // pictures are copied into the maker's folder once and every later process only opens the
    // window on them.
    const bool once = args.value(0) == QStringLiteral("--once");
    if (once)
        args.removeFirst();
    const QString step = once ? args.value(0) : QString();
    if (once)
        args.removeFirst();
    const QString work =
        once ? QDir::tempPath() +
                   QStringLiteral("/zv-bench-print-once-%1-%2").arg(args.value(0), args.value(1, QStringLiteral("20")))
             : QDir::tempPath() + QStringLiteral("/zv-bench-print-%1").arg(::getpid());
    // The documents folder the PDFs go to, without a printer.
    qputenv("HOME", work.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (work + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString which = QStringLiteral("both");
    int sheetCount = 20, rounds = 3;
    if (once) {
        which = args.value(0);
        sheetCount = std::clamp(args.value(1, QStringLiteral("20")).toInt(), 1, 50);
        rounds = 1;
        if ((step != QStringLiteral("floor") && step != QStringLiteral("run")) ||
            (which != QStringLiteral("print") && which != QStringLiteral("page"))) {
            std::fprintf(stderr, "usage: print_bench --once floor|run print|page [sheets]\n");
            return 2;
        }
    } else {
        sheetCount = std::clamp(args.value(0, QStringLiteral("20")).toInt(), 1, 50);
        rounds = std::max(1, args.value(1, QStringLiteral("3")).toInt());
        which = args.value(2, QStringLiteral("both"));
    }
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
    Setup setup{prompt, printer, store, album, work, documents};
    std::printf("%d sheets, %d rounds; %s\n", sheetCount, rounds, qPrintable(zvbench::machineLoad()));

    const auto measure = [&](const char* what, const Bench& b) {
        const int threads = makerThreads(b.sheets);
        const QString floorFolder = work + QStringLiteral("/floor");
        if (once) {
            QElapsedTimer timer;
            timer.start();
            const bool floorStep = step == QStringLiteral("floor");
            const int made =
                floorStep ? (floorSeconds(b.sheets, threads, floorFolder) < 0 ? -1 : b.documents) : b.run();
            std::printf("%s %s: %.2f s on %d threads%s\n", what, qPrintable(step), double(timer.nsecsElapsed()) / 1e9,
                        threads, made == b.documents ? "" : " (FAILED)");
            return;
        }
        Figures f;
        for (int r = 0; r < rounds; ++r)
            round(what, b.sheets, threads, floorFolder, b.run, b.documents, f);
        report(what, f);
        removePdfs(documents);
    };
    if (which == QStringLiteral("print") || which == QStringLiteral("both")) {
        PrintTables tables;
        std::unique_ptr<orvi::PictureTable> pics;
        PrintMakerHost host;
        PrintMakerSession session;
        std::unique_ptr<frmPrintMaker> w;
        measure("print maker", printMaker(setup, tables, pics, host, session, w, printPhotos));
    }
    if (which == QStringLiteral("page") || which == QStringLiteral("both")) {
        PrintTables tables;
        std::unique_ptr<orvi::PictureTable> pics;
        PageMakerHost host;
        PageMakerSession session;
        std::unique_ptr<frmPageMaker> w;
        measure("page maker", pageMaker(setup, tables, pics, host, session, w, pagePhotos));
    }
    setPromptService(nullptr);
    if (!once)
        QDir(work).removeRecursively();
    return 0;
}
