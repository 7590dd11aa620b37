#include "app/picturetools/trapezoid/trapezoidbands.h"

#include "app/foundation/paralleljobs.h"
#include "app/picturetools/editing/editcopies.h"
#include "platform/fs/safewrite.h"
#include "platform/imaging/jpeg/jpegbandsource.h"
#include "platform/imaging/jpeg/jpegbandwriter.h"
#include "platform/imaging/jpeg/jpegcodec.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <vector>

namespace zv {

namespace {

// Output rows a band: its points (8 bytes a pixel) and pixels (4) take 12 MB for a band 8,000
// pixels wide.
constexpr int kBandRows = 128;
// Source rows kept above a band's first: the points of a band with a bulge (stretch,
// pincushion) may start a little above the last band's, and rows once dropped are read again
// only from the file's start.
constexpr int kRowsKeptAbove = 64;
// Output columns a job computes of a band.
constexpr int kColumnsAJob = 256;

const QString kNoMemory = QStringLiteral("メモリが不足しています。");
const QString kNotComputed = QStringLiteral("補正画像の計算を最後まで行えませんでした。");

// The source rows kept for the bands: rows [top, top + count) of the picture, top down, in
// the first rows of `rows`; the reader stands at top + count.
struct SourceRows
{
    JpegBandSource reader;
    QString path;
    QImage rows;
    int top = 0;
    int count = 0;

    // Makes rows [first, last] present, and up to kRowsKeptAbove above them when they were.
    // False with the reason (`noMemory` for a lack of memory).
    bool cover(int first, int last, bool& noMemory)
    {
        const int from = std::max(0, first - kRowsKeptAbove);
        if (first < top) {
            // A band needs rows already dropped: read from the file's start again.
            if (!reader.open(path, from).ok())
                return false;
            top = from;
            count = 0;
        }
        const int width = reader.size().width();
        if (from >= top + count) {
            // Rows between the kept ones and the band's are read and dropped.
            count = 0;
            while (reader.nextRow() < from) {
                const int n = std::min(from - reader.nextRow(), std::max(1, rows.height()));
                if (!room(n, width, noMemory) || !reader.read(rows, 0, n).ok())
                    return false;
            }
            top = from;
        } else if (from > top) {
            const int keep = count - (from - top);
            std::memmove(rows.bits(), rows.constScanLine(from - top), size_t(rows.bytesPerLine()) * size_t(keep));
            count = keep;
            top = from;
        }
        const int wanted = last + 1 - top;
        if (wanted > count) {
            if (!room(wanted, width, noMemory))
                return false;
            if (!reader.read(rows, count, wanted - count).ok())
                return false;
            count = wanted;
        }
        return true;
    }

    // Room for n rows, the kept ones kept.
    bool room(int n, int width, bool& noMemory)
    {
        if (rows.height() >= n)
            return true;
        QImage larger(width, n + kBandRows, QImage::Format_RGB32);
        if (larger.isNull()) {
            noMemory = true;
            return false;
        }
        if (count > 0)
            std::memcpy(larger.bits(), rows.constBits(), size_t(rows.bytesPerLine()) * size_t(count));
        rows = std::move(larger);
        return true;
    }

    uint32_t at(int x, int row) const { return reinterpret_cast<const uint32_t*>(rows.constScanLine(row - top))[x]; }
};

// Where an output pixel's point lies in the source (see TrapeRun::Cell).
struct Point
{
    float xs;
    float fr;
};

// The first failure of the jobs, told once.
struct FirstFailure
{
    std::mutex mutex;
    QString text;
    void note(const QString& why)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (text.isEmpty())
            text = why;
    }
};

} // namespace

bool trapeBandRoadFor(const QString& source)
{
    const std::optional<QSize> size = JpegBandSource::sizeOf(source);
    return size && qint64(size->width()) * size->height() > kBandRoadPixels;
}

bool MakeTrapeCopyInBands(const QString& source, const TrapeParams& params, bool full, const QString& path,
                          int qualityFactor, QString* failure, WorkProgress* progress)
{
    QString why;
    struct Tell
    {
        QString& why;
        QString* failure;
        ~Tell()
        {
            if (failure)
                *failure = windowJobsEnding() ? QString() : why;
        }
    } tell{why, failure};
    if (progress)
        progress->reset();
    const QString unreadable = source + QStringLiteral("\r\n") + copySourceFailure(source);

    SourceRows in;
    in.path = source;
    bool opened = false;
    runWindowJobs(1, [&](int) { return opened = in.reader.open(source).ok(); });
    if (!opened) {
        why = unreadable;
        return false;
    }
    const QSize size = in.reader.size();
    const std::optional<TrapeRun> planned = TrapeRun::plan(params, size.width(), size.height(), full);
    if (!planned)
        return false;
    const TrapeRun& run = *planned;
    const int32_t outW = run.outW, outH = run.outH;
    const int H = run.H;

    // The band's points, column by column (fr NaN where the source does not reach), and pixels.
    std::vector<Point> points;
    QImage band;
    bool allocated = false;
    runWindowJobs(1, [&](int) {
        try {
            points.resize(size_t(outW) * kBandRows);
        } catch (const std::bad_alloc&) {
            return false;
        }
        band = QImage(outW, std::min<int32_t>(kBandRows, outH), QImage::Format_RGB32);
        return allocated = !band.isNull();
    });
    if (!allocated) {
        why = kNoMemory;
        return false;
    }

    AtomicFileWrite file(path);
    jpeg::BandWriter writer;
    QString writeFailure; // the writing thread's own reason
    const auto wrote = [&](const ImageResult& result) {
        if (result.ok())
            return true;
        file.failed(writer.systemError() ? writer.systemError() : EIO);
        writeFailure = copyWriteFailure(path);
        return false;
    };
    const bool started =
        runWindowJobs(1, [&](int) {
            if (!file.open()) {
                writeFailure = copyWriteFailure(path);
                return false;
            }
            return wrote(writer.start(file.fd(), QSize(outW, outH), jpeg::qualityFromFactor(qualityFactor)));
        }).value(0);
    if (!started) {
        why = writeFailure;
        return false;
    }

    const int jobs = int((outW + kColumnsAJob - 1) / kColumnsAJob);
    const int bands = int((outH + kBandRows - 1) / kBandRows);
    for (int b = 0; b < bands; ++b) {
        const int32_t y0 = b * kBandRows;
        const int rows = int(std::min<int32_t>(kBandRows, outH - y0));
        // The points of the band and the source rows they need (top down).
        std::vector<int> firstRow(size_t(jobs), std::numeric_limits<int>::max());
        std::vector<int> lastRow(size_t(jobs), -1);
        FirstFailure failed;
        const auto locate = [&](int j) {
            try {
                if (j == 0)
                    trapeBandHook(b);
                TrapeMapping mapping = run.mapping();
                for (int32_t x = j * kColumnsAJob; x < std::min(outW, (j + 1) * kColumnsAJob); ++x) {
                    run.setColumn(mapping, x);
                    Point* column = points.data() + size_t(x) * kBandRows;
                    for (int r = 0; r < rows; ++r) {
                        TrapeRun::Cell c;
                        if (!run.locate(mapping, y0 + r, c)) {
                            column[r] = {0.0f, std::numeric_limits<float>::quiet_NaN()};
                            continue;
                        }
                        column[r] = {c.xs, c.fr};
                        run.settle(x, y0 + r, c);
                        // Bottom-up rows r0 and r0 + 1 are the picture's rows H - 1 - r0 and H - 2 - r0.
                        firstRow[size_t(j)] = std::min(firstRow[size_t(j)], H - 2 - c.r0);
                        lastRow[size_t(j)] = std::max(lastRow[size_t(j)], H - 1 - c.r0);
                    }
                }
                return true;
            } catch (const std::bad_alloc&) {
                failed.note(kNoMemory);
            } catch (...) {
                failed.note(kNotComputed);
            }
            return false;
        };
        if (runWindowJobs(jobs, locate).contains(false)) {
            why = failed.text.isEmpty() ? kNotComputed : failed.text;
            return false;
        }
        const int first = *std::min_element(firstRow.begin(), firstRow.end());
        const int last = *std::max_element(lastRow.begin(), lastRow.end());
        if (last >= 0) {
            bool noMemory = false;
            const bool read = runWindowJobs(1, [&](int) { return in.cover(first, last, noMemory); }).value(0);
            if (!read) {
                why = noMemory ? kNoMemory : unreadable;
                return false;
            }
        }
        // The band's pixels, as the whole picture's run samples them.
        uchar* const pixels = band.bits();
        const qsizetype line = band.bytesPerLine();
        const auto sample = [&](int j) {
            for (int32_t x = j * kColumnsAJob; x < std::min(outW, (j + 1) * kColumnsAJob); ++x) {
                const Point* column = points.data() + size_t(x) * kBandRows;
                for (int r = 0; r < rows; ++r) {
                    uint32_t pixel = kTrapeBackground;
                    if (!std::isnan(column[r].fr)) {
                        TrapeRun::Cell c;
                        c.xs = column[r].xs;
                        c.fr = column[r].fr;
                        run.settle(x, y0 + r, c);
                        const int top = H - 1 - c.r0; // bottom-up row r0
                        pixel = sampleCell(in.at(c.x0, top), in.at(c.x0 + 1, top), in.at(c.x0, top - 1),
                                           in.at(c.x0 + 1, top - 1), c.x0, c.r0, c.xs, c.fr, c.m);
                    }
                    reinterpret_cast<uint32_t*>(pixels + line * r)[x] = 0xFF000000u | pixel;
                }
            }
            return true;
        };
        if (runWindowJobs(jobs, sample).contains(false)) {
            why = kNotComputed;
            return false;
        }
        const bool written = runWindowJobs(1, [&](int) {
                                 return wrote(writer.write(rows == band.height() ? band : band.copy(0, 0, outW, rows)));
                             }).value(0);
        if (!written) {
            why = writeFailure;
            return false;
        }
        if (progress)
            progress->reach(int(qint64(b + 1) * kWorkProgressEnd / bands));
    }
    const bool committed = runWindowJobs(1, [&](int) {
                               if (!wrote(writer.finish()))
                                   return false;
                               if (file.commit())
                                   return true;
                               writeFailure = copyWriteFailure(path);
                               return false;
                           }).value(0);
    if (!committed) {
        why = writeFailure;
        return false;
    }
    return true;
}

} // namespace zv
