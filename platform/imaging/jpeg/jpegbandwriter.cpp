/*
 * Writes a JPEG to a file descriptor through libjpeg, one band of rows at a time. A custom libjpeg
 * destination collects output in a buffer and writes it out each time the buffer fills, and writes
 * the used part at the end. Calls must go start, then write any number of times, then finish. Each
 * libjpeg step runs in a helper that sets the error jump. A jump marks the state failed, and from
 * then on every write and finish is refused. The error is reported from errno when a write failed,
 * otherwise from libjpeg's message.
 */
#include "platform/imaging/jpeg/jpegbandwriter.h"

#include "platform/imaging/jpeg/jpegerrors.h"

#include <algorithm>
#include <vector>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zv::jpeg {

namespace {

constexpr size_t kBufferBytes = 256 * 1024;

// libjpeg's output to a file descriptor, in buffers of kBufferBytes.
struct FdDestination
{
    jpeg_destination_mgr pub;
    int fd = -1;
    std::vector<JOCTET> buffer;
    int error = 0; // errno of a failed write
};

// Loops until every byte is out, retrying a write interrupted by a signal. A write that returns 0
// is recorded as ENOSPC, so systemError is never 0 after a failed write.
bool writeAll(FdDestination& dest, const JOCTET* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(dest.fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            dest.error = n < 0 ? errno : ENOSPC;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

void initDestination(j_compress_ptr cinfo)
{
    // Relies on pub being the first member, as cinfo->dest is set to &dest.pub in runStart.
    auto* dest = reinterpret_cast<FdDestination*>(cinfo->dest);
    dest->pub.next_output_byte = dest->buffer.data();
    dest->pub.free_in_buffer = dest->buffer.size();
}

boolean emptyOutput(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<FdDestination*>(cinfo->dest);
    // libjpeg calls this only when the buffer is full, so the whole buffer is written, not just up
    // to next_output_byte.
    if (!writeAll(*dest, dest->buffer.data(), dest->buffer.size()))
        ERREXIT(cinfo, JERR_FILE_WRITE);
    initDestination(cinfo);
    return TRUE;
}

void termDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<FdDestination*>(cinfo->dest);
    // At the end the buffer is only partly filled; free_in_buffer gives how much is left unused.
    const size_t used = dest->buffer.size() - dest->pub.free_in_buffer;
    if (!writeAll(*dest, dest->buffer.data(), used))
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

} // namespace

struct BandWriter::State
{
    jpeg_compress_struct cinfo{};
    ErrorManager err;
    FdDestination dest;
    // created means jpeg_destroy_compress is owed, and a second start is refused. started is true
    // from start until a successful finish. failed never clears.
    bool created = false;
    bool started = false;
    bool failed = false;
    QSize size;

    ~State()
    {
        if (created)
            jpeg_destroy_compress(&cinfo);
    }
};

namespace {

// The libjpeg steps, free of objects with destructors between the setjmp and the jump.
bool runStart(jpeg_compress_struct& cinfo, ErrorManager& err, FdDestination& dest, QSize size, int quality)
{
    // A libjpeg error longjmps back here with a nonzero value.
    if (setjmp(err.jump))
        return false;
    cinfo.dest = &dest.pub;
    // The settings of jpeg::encode, so that the stream is the same.
    setWriteDefaults(cinfo, size.width(), size.height(), quality);
    jpeg_start_compress(&cinfo, TRUE);
    return true;
}

bool runRows(jpeg_compress_struct& cinfo, ErrorManager& err, const QImage& band)
{
    if (setjmp(err.jump))
        return false;
    for (int y = 0; y < band.height(); ++y) {
        // JSAMPROW is non-const in libjpeg's interface; the compressor only reads the row.
        JSAMPROW row = const_cast<uchar*>(band.constScanLine(y));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    return true;
}

bool runFinish(jpeg_compress_struct& cinfo, ErrorManager& err)
{
    if (setjmp(err.jump))
        return false;
    jpeg_finish_compress(&cinfo);
    return true;
}

} // namespace

BandWriter::BandWriter() : m(std::make_unique<State>()) {}

BandWriter::~BandWriter() = default;

namespace {

ImageResult writeFailure(const FdDestination& dest, const ErrorManager& err)
{
    // A failed write's errno wins over libjpeg's message, since the ERREXIT it causes carries only
    // a generic file-write error.
    const QString why =
        dest.error != 0 ? QString::fromLocal8Bit(std::strerror(dest.error)) : QString::fromLocal8Bit(err.message);
    return ImageResult::failure(ImageStatus::WriteFailed,
                                why.isEmpty() ? QStringLiteral("the JPEG was not written") : why);
}

} // namespace

ImageResult BandWriter::start(int fd, QSize size, int quality)
{
    if (m->created || fd < 0 || size.isEmpty())
        return ImageResult::failure(ImageStatus::BadArgument, QStringLiteral("no picture to write"));
    installErrors(m->cinfo, m->err);
    jpeg_create_compress(&m->cinfo);
    m->created = true;
    m->dest.fd = fd;
    m->dest.buffer.resize(kBufferBytes);
    m->dest.pub.init_destination = initDestination;
    m->dest.pub.empty_output_buffer = emptyOutput;
    m->dest.pub.term_destination = termDestination;
    m->size = size;
    // A quality out of range is clamped, so 0 becomes 1 and 150 becomes 100.
    if (!runStart(m->cinfo, m->err, m->dest, size, std::clamp(quality, 1, 100))) {
        m->failed = true;
        return writeFailure(m->dest, m->err);
    }
    m->started = true;
    return ImageResult::success();
}

ImageResult BandWriter::write(const QImage& band)
{
    if (!m->started || m->failed)
        return ImageResult::failure(ImageStatus::BadArgument, QStringLiteral("the JPEG was not started"));
    // Rows must not overrun the picture: with 1000 rows and 900 written, a band of 200 rows is
    // refused and nothing is written.
    if (band.width() != m->size.width() || rowsWritten() + band.height() > m->size.height())
        return ImageResult::failure(ImageStatus::BadArgument, QStringLiteral("the rows do not fit the picture"));
    const QImage rgb = band.format() == QImage::Format_RGB32 ? band : band.convertToFormat(QImage::Format_RGB32);
    if (!runRows(m->cinfo, m->err, rgb)) {
        m->failed = true;
        return writeFailure(m->dest, m->err);
    }
    return ImageResult::success();
}

ImageResult BandWriter::finish()
{
    if (!m->started || m->failed || rowsWritten() != m->size.height())
        return ImageResult::failure(ImageStatus::BadArgument, QStringLiteral("the picture's rows are missing"));
    if (!runFinish(m->cinfo, m->err)) {
        m->failed = true;
        return writeFailure(m->dest, m->err);
    }
    // Clearing started makes any later write or finish fail as not started.
    m->started = false;
    return ImageResult::success();
}

int BandWriter::rowsWritten() const
{
    // next_scanline counts the rows handed to libjpeg; before start the structure is not yet set
    // up, so this answers 0.
    return m->started || m->created ? int(m->cinfo.next_scanline) : 0;
}

int BandWriter::systemError() const
{
    return m->dest.error;
}

} // namespace zv::jpeg
