#pragma once
// Output of the page model: painting on any painter whose units are twips from the
// paper's corner, preview pictures, and PDF files. UI thread (fonts).

#include "platform/fs/fsresult.h"
#include "platform/printing/printpage.h"

#include <QImage>

#include <vector>

class QPainter;

namespace zv {

void paintPrintPage(QPainter& painter, const PrintPage& page);

// The page on white paper at the given resolution (96 gives the screen's actual size).
QImage renderPrintPage(const PrintPage& page, double dotsPerInch);

// The pages as one PDF file, each at its own paper size, written under a temporary name and
// renamed into place; an existing file at the path is never replaced (Exists).
FsResult writePrintPdf(const std::vector<PrintPage>& pages, const QString& path, const QString& title = {});

} // namespace zv
