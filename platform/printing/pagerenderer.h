#pragma once
// Output of the page model: painting on any painter whose units are twips from the
// paper's corner, preview pictures, and PDF files. Fonts and painters on images and PDF
// writers serve any thread.

#include "platform/fs/fsresult.h"
#include "platform/printing/printpage.h"

#include <QImage>

#include <vector>

class QPainter;

namespace zv {

// How far a page was drawn: a picture that could not be made (PictureSource) ends the page
// there, the operations before it drawn.
struct PagePainted
{
    int failedPicture = -1; // the index of that picture among the page's pictures, -1 for none
    QString reason;
    bool complete() const { return failedPicture < 0; }
};

PagePainted paintPrintPage(QPainter& painter, const PrintPage& page);

// The page on white paper at the given resolution (96 gives the screen's actual size).
QImage renderPrintPage(const PrintPage& page, double dotsPerInch);

// The pages as one PDF file, each at its own paper size, written under a temporary name and
// renamed into place; an existing file at the path is never replaced (Exists). Any thread.
// A page ended early by a picture that could not be made is written as far as it was drawn
// (painted tells how far; the first such page).
FsResult writePrintPdf(const std::vector<PrintPage>& pages, const QString& path, const QString& title = {},
                       PagePainted* painted = nullptr);
// writePrintPdf for one of a run of documents written at once into a folder: what an earlier
// run left there is removed once before the run (removeLeftovers), not here, where the
// temporaries of the run's other documents would go with it.
FsResult writeRunPrintPdf(const std::vector<PrintPage>& pages, const QString& path, const QString& title,
                          PagePainted* painted);

} // namespace zv
