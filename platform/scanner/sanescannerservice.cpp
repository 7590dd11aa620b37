/*
 * Scans through the SANE library, each public call inside its own sane_init/sane_exit session, so
 * no SANE state outlives a call. acquire opens the chosen device, starts one frame, reads it in 64
 * KiB chunks while handling window events, and turns the bytes into an RGB32 image. Busy, no
 * documents, open cover or jam give NotReady, a cancel gives Cancelled, any other end without an
 * image gives Failed.
 */
#include "platform/scanner/sanescannerservice.h"

#include "platform/threads/windowwork.h"

#include <sane/sane.h>

#include <QByteArray>

#include <vector>

namespace zv {

namespace {

// sane_init .. sane_exit around one use.
class SaneSession
{
public:
    // m_ok records whether init succeeded, so the destructor calls sane_exit only after a good
    // init.
    SaneSession() { m_ok = sane_init(nullptr, nullptr) == SANE_STATUS_GOOD; }
    ~SaneSession()
    {
        if (m_ok)
            sane_exit();
    }
    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;
    bool ok() const { return m_ok; }

private:
    bool m_ok = false;
};

QStringList listDevices()
{
    const SANE_Device** list = nullptr;
    QStringList names;
    // A failed query or a null list gives no names; SANE_TRUE asks for local devices only.
    if (sane_get_devices(&list, SANE_TRUE) != SANE_STATUS_GOOD || !list)
        return names;
    for (int i = 0; list[i]; ++i)
        names.append(QString::fromUtf8(list[i]->name));
    return names;
}

// The frame's bytes as an RGB image; a null image for formats we do not read.
QImage toImage(const SANE_Parameters& p, const QByteArray& data)
{
    const int w = p.pixels_per_line;
    // A backend that does not know the height ahead gives a negative lines; the height then comes
    // from the bytes read, e.g. 3,000,000 bytes at 3,000 a line gives 1,000 lines.
    const int h = p.lines > 0 ? p.lines : (p.bytes_per_line > 0 ? int(data.size() / p.bytes_per_line) : 0);
    // Refuses a frame whose rows would read past the data.
    if (w <= 0 || h <= 0 || p.bytes_per_line <= 0 || qint64(p.bytes_per_line) * h > data.size())
        return {};
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uchar*>(data.constData()) + qint64(y) * p.bytes_per_line;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int r = 0, g = 0, b = 0;
            if (p.format == SANE_FRAME_RGB && p.depth == 8) {
                r = row[3 * x];
                g = row[3 * x + 1];
                b = row[3 * x + 2];
            } else if (p.format == SANE_FRAME_RGB && p.depth == 16) {
                r = row[6 * x + 1]; // the high byte of each little-endian sample
                g = row[6 * x + 3];
                b = row[6 * x + 5];
            } else if (p.format == SANE_FRAME_GRAY && p.depth == 8) {
                r = g = b = row[x];
            } else if (p.format == SANE_FRAME_GRAY && p.depth == 16) {
                r = g = b = row[2 * x + 1];
            } else if (p.format == SANE_FRAME_GRAY && p.depth == 1) {
                // Bit 7 of each byte is the leftmost pixel: x = 10 reads byte 1 with mask 0x20.
                r = g = b = (row[x / 8] & (0x80 >> (x % 8))) ? 0 : 255; // 1 is black
            } else {
                // Any other format or depth, such as separate colour frames, gives a null image.
                return {};
            }
            out[x] = qRgb(r, g, b);
        }
    }
    return image;
}

} // namespace

QStringList SaneScannerService::devices()
{
    SaneSession session;
    return session.ok() ? listDevices() : QStringList();
}

void SaneScannerService::selectSource(QWidget* owner)
{
    // m_source becomes whatever the chooser returns, given a fresh device list and the current
    // source.
    m_source = chooseScannerFrom(owner, devices(), m_source);
}

ScanResult SaneScannerService::acquire(QWidget*, QImage* image)
{
    SaneSession session;
    if (!session.ok() || m_source.isEmpty())
        return ScanResult::NotReady;
    SANE_Handle handle = nullptr;
    const QByteArray name = m_source.toUtf8();
    if (sane_open(name.constData(), &handle) != SANE_STATUS_GOOD || !handle)
        return ScanResult::NotReady;
    ScanResult result = ScanResult::Failed;
    SANE_Status status = sane_start(handle);
    if (status == SANE_STATUS_DEVICE_BUSY || status == SANE_STATUS_NO_DOCS || status == SANE_STATUS_COVER_OPEN ||
        status == SANE_STATUS_JAMMED) {
        result = ScanResult::NotReady;
    } else if (status == SANE_STATUS_CANCELLED) {
        result = ScanResult::Cancelled;
    } else if (status == SANE_STATUS_GOOD) {
        SANE_Parameters params{};
        QByteArray data;
        // Only a single-frame scan is read; when last_frame is false the result stays Failed.
        if (sane_get_parameters(handle, &params) == SANE_STATUS_GOOD && params.last_frame) {
            std::vector<SANE_Byte> buffer(64 * 1024);
            WindowWork work;
            SANE_Int length = 0;
            // A sane upper bound keeps a faulty backend from filling the memory.
            constexpr qint64 kMaxBytes = qint64(1) << 31;
            // Reading stops at the first status other than GOOD (EOF on a whole frame) or once 2
            // GiB is gathered; the size is tested after each read, so data may pass it by one
            // chunk and the loop then ends as Failed.
            while ((status = sane_read(handle, buffer.data(), SANE_Int(buffer.size()), &length)) == SANE_STATUS_GOOD &&
                   data.size() < kMaxBytes) {
                data.append(reinterpret_cast<const char*>(buffer.data()), length);
                // Handles window events between chunks so the window keeps responding during a
                // long scan.
                work.handleWindowEvents();
            }
            if (status == SANE_STATUS_EOF) {
                const QImage scanned = toImage(params, data);
                if (!scanned.isNull()) {
                    *image = scanned;
                    result = ScanResult::Done;
                }
            } else if (status == SANE_STATUS_CANCELLED) {
                result = ScanResult::Cancelled;
            }
        }
        // Ends the started scan in every case before the device is closed.
        sane_cancel(handle);
    }
    sane_close(handle);
    return result;
}

} // namespace zv
