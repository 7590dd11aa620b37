#include "platform/imaging/wmfreader.h"

#include "platform/imaging/imagefile.h"

#include <QByteArray>
#include <QtEndian>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

extern "C" {
#include <libwmf/api.h>
#include <libwmf/gd.h>
}

namespace zv::wmf {

namespace {

// Header facts of the Windows metafile format.
constexpr quint32 kPlaceableKey = 0x9AC6CDD7; // placeable header, little-endian at offset 0
constexpr int kPlaceableHeaderSize = 22;
constexpr quint16 kMetaHeaderWords = 9; // METAHEADER size in 16-bit words

std::mutex g_libwmf;

bool plainHeaderAt(QByteArrayView b, qsizetype at)
{
    if (b.size() < at + 18)
        return false;
    const auto* p = reinterpret_cast<const uchar*>(b.data()) + at;
    const quint16 type = qFromLittleEndian<quint16>(p);
    const quint16 words = qFromLittleEndian<quint16>(p + 2);
    const quint16 version = qFromLittleEndian<quint16>(p + 4);
    return (type == 1 || type == 2) && words == kMetaHeaderWords && (version == 0x0100 || version == 0x0300);
}

// One libwmf session on a copy of the bytes; closes everything on destruction.
class Session
{
public:
    explicit Session(QByteArrayView bytes) : m_bytes(bytes.toByteArray())
    {
        wmfAPI_Options options{};
        options.function = wmf_gd_function;
        const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        if (wmf_api_create(&m_api, flags, &options) != wmf_E_None) {
            if (m_api)
                wmf_api_destroy(m_api);
            m_api = nullptr;
            return;
        }
        if (wmf_mem_open(m_api, reinterpret_cast<unsigned char*>(m_bytes.data()), long(m_bytes.size())) != wmf_E_None)
            return;
        m_open = true;
        if (wmf_scan(m_api, 0, &m_bbox) != wmf_E_None)
            return;
        unsigned int width = 0;
        unsigned int height = 0;
        if (wmf_display_size(m_api, &width, &height, 96.0, 96.0) != wmf_E_None)
            return;
        m_size = QSize(int(std::min(width, 0x7fffffffu)), int(std::min(height, 0x7fffffffu)));
        m_scanned = true;
    }
    ~Session()
    {
        if (m_api) {
            if (m_open)
                wmf_mem_close(m_api);
            wmf_api_destroy(m_api);
        }
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool scanned() const { return m_scanned; }
    QSize size() const { return m_size; }

    QImage play()
    {
        // libwmf's own gd image cannot be freed through its interface, so it writes a PNG
        // into memory and frees its image itself; we read that PNG back.
        char* buffer = nullptr;
        size_t length = 0;
        FILE* sink = open_memstream(&buffer, &length);
        if (!sink)
            return {};
        wmf_gd_t* ddata = WMF_GD_GetData(m_api);
        ddata->type = wmf_gd_png;
        ddata->flags |= WMF_GD_OUTPUT_FILE;
        ddata->file = sink;
        ddata->bbox = m_bbox;
        ddata->width = unsigned(m_size.width());
        ddata->height = unsigned(m_size.height());
        const bool played = wmf_play(m_api, 0, &m_bbox) == wmf_E_None;
        std::fclose(sink);
        QImage image;
        if (played && buffer && length > 0)
            image.loadFromData(reinterpret_cast<const uchar*>(buffer), int(std::min<size_t>(length, INT_MAX)), "png");
        std::free(buffer);
        if (image.size() != m_size)
            return {};
        return toRgb32(image);
    }

private:
    QByteArray m_bytes;
    wmfAPI* m_api = nullptr;
    wmfD_Rect m_bbox{};
    QSize m_size;
    bool m_open = false;
    bool m_scanned = false;
};

} // namespace

bool looksLikeWmf(QByteArrayView bytes)
{
    if (bytes.size() >= kPlaceableHeaderSize &&
        qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(bytes.data())) == kPlaceableKey)
        return plainHeaderAt(bytes, kPlaceableHeaderSize);
    return plainHeaderAt(bytes, 0);
}

std::optional<QSize> pixelSize(QByteArrayView bytes)
{
    if (!looksLikeWmf(bytes))
        return std::nullopt;
    std::lock_guard lock(g_libwmf);
    Session session(bytes);
    if (!session.scanned() || session.size().isEmpty())
        return std::nullopt;
    return session.size();
}

ImageLoad render(QByteArrayView bytes)
{
    ImageLoad load;
    if (!looksLikeWmf(bytes)) {
        load.result = ImageResult::failure(ImageStatus::NotAPicture, QStringLiteral("not a Windows metafile"));
        return load;
    }
    std::lock_guard lock(g_libwmf);
    Session session(bytes);
    if (!session.scanned() || session.size().isEmpty()) {
        load.result = ImageResult::failure(ImageStatus::NotAPicture, QStringLiteral("damaged Windows metafile"));
        return load;
    }
    load.fullSize = session.size();
    if (!imageSizeAllowed(session.size().width(), session.size().height())) {
        load.result = ImageResult::failure(ImageStatus::TooLarge, QStringLiteral("metafile picture is too large"));
        return load;
    }
    load.image = session.play();
    if (load.image.isNull())
        load.result = ImageResult::failure(ImageStatus::NotAPicture, QStringLiteral("metafile could not be drawn"));
    return load;
}

} // namespace zv::wmf
