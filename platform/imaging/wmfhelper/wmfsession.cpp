/*
 * Holds one metafile open in libwmf with its gd backend. The constructor creates the API, opens
 * the owned bytes as memory, scans the bounding box and asks the size at 96 dpi, and writePng
 * later plays into a PNG. m_api and m_open record how far setup got, so the destructor undoes only
 * that.
 */
#include "platform/imaging/wmfhelper/wmfsession.h"

#include <algorithm>

extern "C" {
#include <libwmf/gd.h>
}

namespace zv::wmf {

WmfSession::WmfSession(QByteArray bytes) : m_bytes(std::move(bytes))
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
    // libwmf reads straight from m_bytes, which the session owns and which outlives the
    // destructor's body.
    if (wmf_mem_open(m_api, reinterpret_cast<unsigned char*>(m_bytes.data()), long(m_bytes.size())) != wmf_E_None)
        return;
    m_open = true;
    if (wmf_scan(m_api, 0, &m_bbox) != wmf_E_None)
        return;
    unsigned int width = 0;
    unsigned int height = 0;
    if (wmf_display_size(m_api, &width, &height, 96.0, 96.0) != wmf_E_None)
        return;
    // Sides above INT_MAX are clamped so the int conversion cannot go negative.
    m_size = QSize(int(std::min(width, 0x7fffffffu)), int(std::min(height, 0x7fffffffu)));
    m_scanned = true;
}

WmfSession::~WmfSession()
{
    if (m_api) {
        if (m_open)
            wmf_mem_close(m_api);
        wmf_api_destroy(m_api);
    }
}

bool WmfSession::writePng(QSize size, std::FILE* out)
{
    if (!m_scanned || size.isEmpty())
        return false;
    wmf_gd_t* ddata = WMF_GD_GetData(m_api);
    ddata->type = wmf_gd_png;
    ddata->flags |= WMF_GD_OUTPUT_FILE;
    ddata->file = out;
    ddata->bbox = m_bbox;
    ddata->width = unsigned(size.width());
    ddata->height = unsigned(size.height());
    // The flush runs even when play failed; both must succeed.
    const bool played = wmf_play(m_api, 0, &m_bbox) == wmf_E_None;
    return std::fflush(out) == 0 && played;
}

} // namespace zv::wmf
