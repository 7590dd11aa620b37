#include "control/pictures/bandedcopy.h"

#include "control/base/derivedfiles.h"
#include "control/pictures/correctedcopy.h"
#include "platform/imaging/boxreduce.h"
#include "platform/imaging/imagecolour.h"
#include "platform/imaging/imageops.h"
#include "platform/imaging/jpegbandsource.h"
#include "platform/imaging/jpegbandwriter.h"
#include "platform/imaging/jpegcodec.h"
#include "platform/text/rounding.h"
#include "platform/threads/workprogress.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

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

zv::ImageResult outOfMemory()
{
    return zv::ImageResult::failure(zv::ImageStatus::TooLarge, QStringLiteral("out of memory"));
}

// One corrected copy made band by band: the picture's reader and where it has got to, the
// corrections, and the copy reduced for its thumbnails as its rows are written.
class BandCopier
{
public:
    explicit BandCopier(const PictureInfo& rec) : m_correction(rec), m_turns(quarterTurns(rec.RotAngle)) {}

    zv::ImageResult open(const QString& source)
    {
        const zv::ImageResult r = m_reader.open(source);
        if (!r.ok())
            return r;
        m_in = m_reader.size();
        m_out = m_turns % 2 ? m_in.transposed() : m_in;
        m_rowBytes = qint64(m_out.width()) * 4;
        const int factor = std::max(1, std::max(m_out.width(), m_out.height()) / kReducedSide);
        m_reducer.emplace(m_out.width(), m_out.height(), factor);
        return r;
    }

    QSize size() const { return m_out; }
    bool changes() const { return m_correction.changes(); }
    QImage reduced() { return m_reducer->take(); }

    // Writes the copy at copyPath (through a temporary name) as a JPEG of the quality.
    zv::ImageResult write(const QString& copyPath, int quality)
    {
        return m_turns == 0 ? writeUnturned(copyPath, quality) : writeTurned(copyPath, quality);
    }

private:
    // Reads the next band of the picture into band, corrected.
    zv::ImageResult readNextBand(QImage& band)
    {
        const int rows = std::min(kBandRows, m_in.height() - m_nextRow);
        band = QImage(m_in.width(), rows, QImage::Format_RGB32);
        if (band.isNull())
            return outOfMemory();
        const zv::ImageResult r = m_reader.read(band, 0, rows);
        if (!r.ok())
            return r;
        m_nextRow += rows;
        band = m_correction.apply(std::move(band));
        return r;
    }

    // Hands the copy's rows from y on to the writer and the reducer.
    zv::ImageResult put(zv::jpeg::BandWriter& writer, const QImage& rows, int y)
    {
        for (int r = 0; r < rows.height(); ++r)
            m_reducer->addPixels(y + r, 0, 1, reinterpret_cast<const QRgb*>(rows.constScanLine(r)), rows.width());
        return writer.write(rows);
    }

    // Each band is written as it is read and corrected.
    zv::ImageResult writeUnturned(const QString& copyPath, int quality)
    {
        return DerivedFiles::saveWith(copyPath, [&](int fd) {
            zv::jpeg::BandWriter writer;
            zv::ImageResult r = writer.start(fd, m_out, quality);
            while (r.ok() && m_nextRow < m_in.height()) {
                const int y = m_nextRow;
                const zv::ProgressStep part = bandPart(y, std::min(kBandRows, m_in.height() - y), m_in.height());
                QImage band;
                r = readNextBand(band);
                if (r.ok())
                    r = put(writer, band, y);
            }
            return r.ok() ? writer.finish() : r;
        });
    }

    // Each turned band goes to its place among the raw pixels of the turned picture, which
    // are then written in order.
    zv::ImageResult writeTurned(const QString& copyPath, int quality)
    {
        const int fd = unnamedFileIn(QFileInfo(copyPath).absolutePath());
        if (fd < 0)
            return systemFailure(errno);
        struct Close
        {
            int fd;
            ~Close() { ::close(fd); }
        } closing{fd};
        const zv::ImageResult turned = turnIntoRawFile(fd);
        if (!turned.ok())
            return turned;
        return DerivedFiles::saveWith(copyPath, [&](int target) { return writeFromRawFile(fd, target, quality); });
    }

    // The first half of a turned copy's work: every band read, corrected and turned into fd.
    zv::ImageResult turnIntoRawFile(int fd)
    {
        while (m_nextRow < m_in.height()) {
            const int y0 = m_nextRow;
            const zv::ProgressStep part =
                bandPart(y0, std::min(kBandRows, m_in.height() - y0), qint64(m_in.height()) * 2);
            QImage band;
            const zv::ImageResult r = readNextBand(band);
            if (!r.ok())
                return r;
            if (!placeTurned(fd, zv::rotated(band, m_turns * 9000, 0), y0, band.height()))
                return systemFailure(errno);
        }
        return zv::ImageResult::success();
    }

    // Writes the turned band of the picture's rows y0..y0+rows where it lies in the turned
    // picture; false with errno set.
    bool placeTurned(int fd, const QImage& turned, int y0, int rows) const
    {
        bool ok = true;
        if (m_turns == 2) {
            // Upside down: the band's rows land at the bottom, in the band's own order turned.
            const qint64 top = m_in.height() - y0 - rows;
            for (int r = 0; r < turned.height() && ok; ++r)
                ok = writeAt(fd, turned.constScanLine(r), size_t(m_rowBytes), off_t((top + r) * m_rowBytes));
        } else {
            // A quarter turn right puts the top band at the right, one left at the left.
            const qint64 left = m_turns == 1 ? m_in.height() - y0 - rows : y0;
            for (int r = 0; r < turned.height() && ok; ++r)
                ok = writeAt(fd, turned.constScanLine(r), size_t(turned.width()) * 4,
                             off_t(qint64(r) * m_rowBytes + left * 4));
        }
        return ok;
    }

    // The second half: the turned picture's raw rows in fd written into target as a JPEG.
    zv::ImageResult writeFromRawFile(int fd, int target, int quality)
    {
        zv::jpeg::BandWriter writer;
        zv::ImageResult r = writer.start(target, m_out, quality);
        for (int y = 0; r.ok() && y < m_out.height(); y += kBandRows) {
            const int rows = std::min(kBandRows, m_out.height() - y);
            const zv::ProgressStep part = bandPart(qint64(m_out.height()) + y, rows, qint64(m_out.height()) * 2);
            QImage band(m_out.width(), rows, QImage::Format_RGB32);
            if (band.isNull() || band.bytesPerLine() != m_rowBytes)
                return outOfMemory();
            if (!readAt(fd, band.bits(), size_t(m_rowBytes * rows), off_t(qint64(y) * m_rowBytes)))
                return systemFailure(errno);
            r = put(writer, band, y);
        }
        return r.ok() ? writer.finish() : r;
    }

    const BandCorrection m_correction;
    const int m_turns;
    zv::JpegBandSource m_reader;
    QSize m_in;
    QSize m_out;
    qint64 m_rowBytes = 0;
    std::optional<zv::BoxReducer> m_reducer;
    int m_nextRow = 0;
};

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
    BandCopier copier(rec);
    made.result = copier.open(source);
    if (!made.result.ok())
        return made;
    made.size = copier.size();
    made.changed = copier.changes();
    made.result = copier.write(copyPath, zv::jpeg::qualityFromFactor(qualityFactor));
    if (made.result.ok())
        made.reduced = copier.reduced();
    return made;
}

} // namespace orvi
