#include "platform/printing/printbackend.h"

#include "platform/printing/systemprintbackend.h"

#include <QPageSize>

#include <memory>

namespace zv {

namespace {

PrintBackend* g_installed = nullptr;

} // namespace

QSizeF paperSizeTwips(int paperCode, int orientation)
{
    QPageSize::PageSizeId id = QPageSize::id(paperCode);
    if (id == QPageSize::Custom)
        id = QPageSize::A4;
    const QSizeF mm = QPageSize(id).size(QPageSize::Millimeter);
    QSizeF twips(mm.width() * 1440.0 / 25.4, mm.height() * 1440.0 / 25.4);
    if (orientation != 0)
        twips.transpose();
    return twips;
}

PrintBackend& printBackend()
{
    if (g_installed)
        return *g_installed;
    static std::unique_ptr<SystemPrintBackend> system = std::make_unique<SystemPrintBackend>();
    return *system;
}

void setPrintBackend(PrintBackend* backend)
{
    g_installed = backend;
}

} // namespace zv
