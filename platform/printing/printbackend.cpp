/*
 * Holds the process-wide print backend, plus paper helpers that need no backend: paper sizes in
 * twips, photo-paper detection for borderless printing, and free numbered PDF names. A backend
 * installed with setPrintBackend is used by printBackend until it is cleared with nullptr. When
 * none is installed, a system backend created on first use serves.
 */
#include "platform/printing/printbackend.h"

#include "platform/printing/systemprintbackend.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSize>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zv {

namespace {

// Not owned. The installer must clear it before the backend is destroyed.
PrintBackend* g_installed = nullptr;

} // namespace

QSizeF paperSizeTwips(int paperCode, int orientation)
{
    // A number QPageSize does not map gives Custom and falls back to A4. Example: A4 is 210 mm, so
    // 210 × 1440 / 25.4 ≈ 11905.5 twips wide.
    QPageSize::PageSizeId id = QPageSize::id(paperCode);
    if (id == QPageSize::Custom)
        id = QPageSize::A4;
    const QSizeF mm = QPageSize(id).size(QPageSize::Millimeter);
    QSizeF twips(mm.width() * 1440.0 / 25.4, mm.height() * 1440.0 / 25.4);
    if (orientation != 0)
        twips.transpose();
    return twips;
}

bool isPhotoPaper(int paperCode)
{
    // These numbers are matched before the size lookup, which answers false for any number that
    // maps to Custom.
    if (paperCode == 257 || paperCode == 259 || paperCode == 270)
        return true;
    const QPageSize::PageSizeId id = QPageSize::id(paperCode);
    if (id == QPageSize::Custom)
        return false;
    const QSizeF mm = QPageSize(id).size(QPageSize::Millimeter);
    const double shortSide = std::min(mm.width(), mm.height());
    const double longSide = std::max(mm.width(), mm.height());
    // Ｌ, 2Ｌ, KG (4x6 in), postcard, card, 六切 (8x10 in).
    static const QSizeF kPhotoPapers[] = {{89, 127}, {127, 178}, {102, 152}, {100, 148}, {54, 86}, {203, 254}};
    for (const QSizeF& photo : kPhotoPapers) {
        // The sides are compared shortest to shortest within 1 mm, so either orientation and
        // rounded sizes match.
        if (std::abs(shortSide - photo.width()) <= 1.0 && std::abs(longSide - photo.height()) <= 1.0)
            return true;
    }
    return false;
}

bool printsBorderless(int paperCode, const PaperEdges& edges)
{
    return edges.zeroMargins && !edges.virtualQueue && isPhotoPaper(paperCode);
}

QString numberedPdfPath(const QString& path)
{
    if (!QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    const QString stem = info.dir().filePath(info.completeBaseName());
    // completeBaseName keeps all but the last suffix, and a name with no suffix is numbered as
    // .pdf. Example: an existing "out/photo.pdf" gives "out/photo-2.pdf", or "-3" if that is taken
    // too.
    const QString suffix = info.suffix().isEmpty() ? QStringLiteral("pdf") : info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = stem + QStringLiteral("-%1.").arg(n) + suffix;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

PrintBackend& printBackend()
{
    if (g_installed)
        return *g_installed;
    // Created only on the first call that finds nothing installed, and then kept for the life of
    // the process.
    static std::unique_ptr<SystemPrintBackend> system = std::make_unique<SystemPrintBackend>();
    return *system;
}

void setPrintBackend(PrintBackend* backend)
{
    g_installed = backend;
}

} // namespace zv
