#include "control/pictures/bandedcopy.h"

#include "control/base/derivedfiles.h"
#include "control/pictures/correctedcopy.h"
#include "platform/imaging/boxreduce.h"
#include "platform/imaging/imagecolour.h"
#include "platform/imaging/imageops.h"
#include "platform/imaging/jpeg/jpegbandsource.h"
#include "platform/imaging/jpeg/jpegbandwriter.h"
#include "platform/imaging/jpeg/jpegcodec.h"
#include "platform/text/rounding.h"
#include "platform/threads/workprogress.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orvi {

namespace {

constexpr int kBandRows = 256;
constexpr int kReducedSide = 1200;

// The turn in quarters (0..3), or -1 for a free angle.
int quarterTurns(int32_t rotAngle)
{
    const int a = ((rotAngle % 36000) + 36000) % 36000;
    return a % 9000 == 0 ? a / 9000 : -1;
}

zv::ImageResult systemFailure(int error)
{
    return zv::ImageResult::failure(zv::ImageStatus::WriteFailed, QString::fromLocal8Bit(std::strerror(error)));
}

// The per-pixel corrections of the record, in the order the whole picture gets them.
class BandCorrection
{
public:
    explicit BandCorrection(const PictureInfo& rec) : m_rec(rec)
    {
        const int32_t balance = ToneBalanceOf(rec);
        if (balance == 0) {
            if (rec.Intensity != 0 || rec.Contrast != 0 || rec.Gamma != 0)
                m_tones.push_back(
                    {zv::buildToneTable(rec.Intensity, rec.Contrast, rec.Gamma, 0, 255), zv::ToneChannel::All});
        } else {
            // The balance raises the red gain and lowers the blue one.
            m_tones.push_back(
                {zv::buildToneTable(rec.Intensity, rec.Contrast, rec.Gamma, -balance, 255), zv::ToneChannel::Blue});
            m_tones.push_back(
                {zv::buildToneTable(rec.Intensity, rec.Contrast, rec.Gamma, 0, 255), zv::ToneChannel::Green});
            m_tones.push_back(
                {zv::buildToneTable(rec.Intensity, rec.Contrast, rec.Gamma, balance, 255), zv::ToneChannel::Red});
        }
        m_hue = zv::roundToInt16(-double(rec.Hue)).value_or(0);
        m_saturation = zv::roundToInt16(rec.Saturation).value_or(0);
    }

    bool changes() const
    {
        return m_rec.Fliped || !m_tones.empty() || m_rec.Hue != 0 || m_rec.Saturation != 0 ||
               quarterTurns(m_rec.RotAngle) > 0;
    }

    QImage apply(QImage band) const
    {
        if (m_rec.Fliped)
            band = zv::mirrored(band);
        for (const Tone& t : m_tones)
            band = zv::toneMapped(band, t.table, t.channel);
        if (m_rec.Hue != 0)
            band = zv::hueShifted(band, m_hue);
        if (m_rec.Saturation != 0)
            band = zv::saturationChanged(band, m_saturation);
        return band;
    }

private:
    struct Tone
    {
        zv::ToneTable table;
        zv::ToneChannel channel;
    };
    const PictureInfo& m_rec;
    std::vector<Tone> m_tones;
    int m_hue = 0;
    int m_saturation = 0;
};

// Moves size bytes at offset between memory and the file with pread or pwrite; false with
// errno set when the system refused (EIO or ENOSPC for a file that ended or a full disk).
template <typename Move, typename Data>
bool moveAt(Move move, int fd, Data* data, size_t size, off_t offset, int endErrno)
{
    while (size > 0) {
        const ssize_t n = move(fd, data, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = endErrno;
            return false;
        }
        data += n;
        size -= size_t(n);
        offset += n;
    }
    return true;
}

bool writeAt(int fd, const uchar* data, size_t size, off_t offset)
{
    return moveAt(::pwrite, fd, data, size, offset, ENOSPC);
}

bool readAt(int fd, uchar* data, size_t size, off_t offset)
{
    return moveAt(::pread, fd, data, size, offset, EIO);
}

// A file of raw RGB32 pixels with no name, in the folder: gone with its descriptor, so a
// run cut short leaves nothing behind.
int unnamedFileIn(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    int fd = ::open(path.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    // A file system without unnamed files: a name unlinked at once.
    QByteArray name = path + "/.zvtmp-turnXXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(name.constData());
    return fd;
}

// The part of the work's progress (workprogress.h) that rows first..first+rows of total are.
zv::ProgressStep bandPart(qint64 first, qint64 rows, qint64 total)
{
    return zv::ProgressStep(double(first) / double(total), double(first + rows) / double(total));
}

} // namespace

bool correctableInBands(const QString& source, const PictureInfo& rec)
{
    if (rec.Sharpen != 0 || rec.Triming || quarterTurns(rec.RotAngle) < 0)
        return false;
    if (!zv::roundToInt16(-double(rec.Hue)) || !zv::roundToInt16(rec.Saturation))
        return false;
    const std::optional<QSize> size = zv::JpegBandSource::sizeOf(source);
    return size && qint64(size->width()) * size->height() > zv::kBandRoadPixels;
}

BandedCopy makeCorrectedInBands(const QString& source, const PictureInfo& rec, const QString& copyPath,
                                int qualityFactor)
{
    BandedCopy made;
    zv::JpegBandSource reader;
    made.result = reader.open(source);
    if (!made.result.ok())
        return made;
    const QSize in = reader.size();
    const BandCorrection correction(rec);
    const int turns = quarterTurns(rec.RotAngle);
    const QSize out = turns % 2 ? in.transposed() : in;
    made.size = out;
    made.changed = correction.changes();
    const int factor = std::max(1, std::max(out.width(), out.height()) / kReducedSide);
    zv::BoxReducer reducer(out.width(), out.height(), factor);
    const qint64 rowBytes = qint64(out.width()) * 4;

    // Reads the next band of the picture, corrected; empty at a failure (made.result).
    int nextRow = 0;
    const auto nextBand = [&]() -> QImage {
        const int rows = std::min(kBandRows, in.height() - nextRow);
        QImage band(in.width(), rows, QImage::Format_RGB32);
        if (band.isNull()) {
            made.result = zv::ImageResult::failure(zv::ImageStatus::TooLarge, QStringLiteral("out of memory"));
            return {};
        }
        made.result = reader.read(band, 0, rows);
        if (!made.result.ok())
            return {};
        nextRow += rows;
        return correction.apply(std::move(band));
    };
    // Hands the copy's rows to the writer and the reducer.
    const auto put = [&](zv::jpeg::BandWriter& writer, const QImage& rows, int y) {
        for (int r = 0; r < rows.height(); ++r)
            reducer.addPixels(y + r, 0, 1, reinterpret_cast<const QRgb*>(rows.constScanLine(r)), rows.width());
        return writer.write(rows);
    };
    const int quality = zv::jpeg::qualityFromFactor(qualityFactor);

    zv::ImageResult written;
    if (turns == 0) {
        written = DerivedFiles::saveWith(copyPath, [&](int fd) {
            zv::jpeg::BandWriter writer;
            zv::ImageResult r = writer.start(fd, out, quality);
            while (r.ok() && nextRow < in.height()) {
                const int y = nextRow;
                const zv::ProgressStep part = bandPart(y, std::min(kBandRows, in.height() - y), in.height());
                const QImage band = nextBand();
                if (band.isNull())
                    return made.result;
                r = put(writer, band, y);
            }
            return r.ok() ? writer.finish() : r;
        });
    } else {
        // Each turned band goes to its place among the raw pixels of the turned picture.
        const int fd = unnamedFileIn(QFileInfo(copyPath).absolutePath());
        if (fd < 0) {
            made.result = systemFailure(errno);
            return made;
        }
        struct Close
        {
            int fd;
            ~Close() { ::close(fd); }
        } closing{fd};
        // The bands are read and turned in the first half of the work, written in the second.
        while (nextRow < in.height()) {
            const int y0 = nextRow;
            const zv::ProgressStep part = bandPart(y0, std::min(kBandRows, in.height() - y0), qint64(in.height()) * 2);
            const QImage band = nextBand();
            if (band.isNull())
                return made;
            const QImage turned = zv::rotated(band, turns * 9000, 0);
            const int rows = band.height();
            bool ok = true;
            if (turns == 2) {
                // Upside down: the band's rows land at the bottom, in the band's own order turned.
                const qint64 top = in.height() - y0 - rows;
                for (int r = 0; r < turned.height() && ok; ++r)
                    ok = writeAt(fd, turned.constScanLine(r), size_t(rowBytes), off_t((top + r) * rowBytes));
            } else {
                // A quarter turn right puts the top band at the right, one left at the left.
                const qint64 left = turns == 1 ? in.height() - y0 - rows : y0;
                for (int r = 0; r < turned.height() && ok; ++r)
                    ok = writeAt(fd, turned.constScanLine(r), size_t(turned.width()) * 4,
                                 off_t(qint64(r) * rowBytes + left * 4));
            }
            if (!ok) {
                made.result = systemFailure(errno);
                return made;
            }
        }
        written = DerivedFiles::saveWith(copyPath, [&](int target) {
            zv::jpeg::BandWriter writer;
            zv::ImageResult r = writer.start(target, out, quality);
            for (int y = 0; r.ok() && y < out.height(); y += kBandRows) {
                const int rows = std::min(kBandRows, out.height() - y);
                const zv::ProgressStep part = bandPart(qint64(out.height()) + y, rows, qint64(out.height()) * 2);
                QImage band(out.width(), rows, QImage::Format_RGB32);
                if (band.isNull() || band.bytesPerLine() != rowBytes)
                    return zv::ImageResult::failure(zv::ImageStatus::TooLarge, QStringLiteral("out of memory"));
                if (!readAt(fd, band.bits(), size_t(rowBytes * rows), off_t(qint64(y) * rowBytes)))
                    return systemFailure(errno);
                r = put(writer, band, y);
            }
            return r.ok() ? writer.finish() : r;
        });
    }
    made.result = written;
    if (made.result.ok())
        made.reduced = reducer.take();
    return made;
}

} // namespace orvi
