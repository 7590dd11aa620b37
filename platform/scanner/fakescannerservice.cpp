/*
 * Fakes a scan: each call is counted and takes the next queued result or Done, and only Done
 * writes a solid-colour image of m_size.
 */
#include "platform/scanner/fakescannerservice.h"

namespace zv {

ScanResult FakeScannerService::acquire(QWidget*, QImage* image)
{
    ++m_scans;
    const ScanResult result = m_results.isEmpty() ? ScanResult::Done : m_results.takeFirst();
    if (result == ScanResult::Done) {
        QImage scanned(m_size, QImage::Format_RGB32);
        scanned.fill(QColor(120, 140, 160));
        *image = scanned;
    }
    return result;
}

} // namespace zv
