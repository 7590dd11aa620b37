#pragma once
// One metafile opened in the metafile library (libwmf): its picture size at the screen's 96
// dots per inch, and drawing it as a PNG of any size onto a stream. Used only inside the
// drawing helper process, where the library's faults cannot reach the program.

#include <QByteArray>
#include <QSize>

#include <cstdio>

extern "C" {
#include <libwmf/api.h>
}

namespace zv::wmf {

class WmfSession
{
public:
    // Opens and scans a copy of the bytes; scanned() tells whether that worked.
    explicit WmfSession(QByteArray bytes);
    ~WmfSession();
    WmfSession(const WmfSession&) = delete;
    WmfSession& operator=(const WmfSession&) = delete;

    bool scanned() const { return m_scanned; }
    QSize size() const { return m_size; }

    // Draws the picture scaled to `size` on white and writes it as a PNG to `out`.
    bool writePng(QSize size, std::FILE* out);

private:
    QByteArray m_bytes;
    wmfAPI* m_api = nullptr;
    wmfD_Rect m_bbox{};
    QSize m_size;
    bool m_open = false;
    bool m_scanned = false;
};

} // namespace zv::wmf
