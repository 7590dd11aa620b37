/*
 * Turns the page model into pixels and PDF files: paintPrintPage walks a page's operations in
 * order and hands each to the Painter visitor, which draws on whatever painter it is given, in
 * twips. renderPrintPage and writeRunPrintPdf both scale a painter to twips and call
 * paintPrintPage, one on a white image and one on each PDF page. A picture whose source fails to
 * make it stops its page, and that outcome travels back in PagePainted. The PDF is written to a
 * temporary file beside the path and only renamed into place after the document has ended and been
 * flushed.
 */
#include "platform/printing/pagerenderer.h"

#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"
#include "platform/text/olecolor.h"
#include "platform/threads/paralleljobs.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace zv {

namespace {

// A width of zero or less gives a cosmetic pen, a one-pixel hairline that keeps its thickness
// whatever scale the painter has.
QPen penFor(int32_t colour, double width)
{
    QPen pen(oleColorToQColor(colour), width);
    if (width <= 0)
        pen.setCosmetic(true);
    return pen;
}

// The visitor for one page: std::visit calls the overload matching each PrintOp. Failures are
// written into painted, and the loop in paintPrintPage stops on them.
struct Painter
{
    QPainter& p;
    PagePainted& painted;
    // Counts the page's PrintPicture operations as they are met, so the index stored in
    // failedPicture is the picture's position among the pictures, not among all operations.
    int pictures = 0;

    void operator()(const PrintLine& l) const
    {
        p.setPen(penFor(l.colour, l.width));
        p.drawLine(l.from, l.to);
    }
    void operator()(const PrintBox& b) const
    {
        if (b.fill)
            p.fillRect(b.rect, oleColorToQColor(*b.fill));
        if (b.pen) {
            p.setPen(penFor(*b.pen, b.width));
            p.setBrush(Qt::NoBrush);
            p.drawRect(b.rect);
        }
    }
    // Not const, because the picture counter advances even for pictures that are already made.
    void operator()(const PrintPicture& pic)
    {
        // The index is taken before drawing, so the first picture is 0 whether or not it fails.
        const int index = pictures++;
        if (pic.image.isNull() && pic.source) {
            // Made here, drawn and let go of before the next one is made.
            QString reason;
            const bool made = pic.source->make(
                [&](const QImage& band, int top, int height) { draw(band, pic, top, height); }, reason);
            // Bands already delivered stay drawn, so the page keeps the part of the picture made
            // before the failure.
            if (!made) {
                painted.failedPicture = index;
                painted.reason = reason;
            }
            return;
        }
        draw(pic.image, pic, 0, pic.image.height());
    }
    // The image holds the picture's rows from top of height rows in all: it is drawn in its
    // part of the target (of the target's height, or of its width when the picture is turned).
    void draw(const QImage& image, const PrintPicture& pic, int top, int height) const
    {
        // Here height is the picture's full row count and top is the band's first row, so from and
        // part are fractions of the target. Example: a 1000-row picture in a band of 250 rows from
        // row 500 gives from 0.5 and part 0.25, drawn in the third quarter of the target.
        if (image.isNull() || height <= 0)
            return;
        const double from = double(top) / height, part = double(image.height()) / height;
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        const QRectF& t = pic.target;
        if (!pic.turned) {
            p.drawImage(QRectF(t.left(), t.top() + t.height() * from, t.width(), t.height() * part), image);
            return;
        }
        // Turned, the picture is drawn about the target's centre after a -90 degree rotation, so
        // its width spans the target's height and its rows advance along the target's width. save
        // and restore keep the rotation from reaching later operations.
        p.save();
        p.translate(t.center());
        p.rotate(-90);
        p.drawImage(QRectF(-t.height() / 2, -t.width() / 2 + t.width() * from, t.height(), t.width() * part), image);
        p.restore();
    }
    void operator()(const PrintText& t) const
    {
        awaitWindowsTurn();
        const QFont font = t.font.qFont();
        p.setFont(font);
        p.setPen(oleColorToQColor(t.colour));
        // drawText at a point places the baseline there, so the font's baseline is added to the
        // stored top-left.
        p.drawText(t.topLeft + QPointF(0, t.font.baseline()), t.text);
    }
};

} // namespace

// The painter's state is saved and restored, so the pen, brush, font and hints set here do not
// leak into the caller's painting. Operations after a failed picture are not drawn.
PagePainted paintPrintPage(QPainter& painter, const PrintPage& page)
{
    PagePainted painted;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    Painter paint{painter, painted};
    for (const PrintOp& op : page.ops) {
        std::visit(paint, op);
        if (!painted.complete())
            break;
    }
    painter.restore();
    return painted;
}

QImage renderPrintPage(const PrintPage& page, double dotsPerInch)
{
    // 1440 twips make an inch. Example: A4 width 11906 twips at 96 dpi gives 11906 × 96 / 1440 ≈
    // 793.7, rounded to 794 pixels. Each side is at least 1 so an empty paper still gives a
    // non-null image.
    const double scale = dotsPerInch / 1440.0;
    const QSize size(std::max(1, int(std::lround(page.paper.width() * scale))),
                     std::max(1, int(std::lround(page.paper.height() * scale))));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    // The PagePainted result is not used, so a page stopped at a failed picture comes back drawn
    // only as far as it got.
    paintPrintPage(painter, page);
    return image;
}

FsResult writePrintPdf(const std::vector<PrintPage>& pages, const QString& path, const QString& title,
                       PagePainted* painted)
{
    // The temporary carries the program's own temporary name, so that what a killed run
    // left is found and removed: here, before the next PDF is written into the folder.
    if (!pages.empty() && !QFileInfo::exists(path))
        removeLeftovers(QFileInfo(path).absolutePath());
    return writeRunPrintPdf(pages, path, title, painted);
}

FsResult writeRunPrintPdf(const std::vector<PrintPage>& pages, const QString& path, const QString& title,
                          PagePainted* painted)
{
    if (pages.empty())
        return FsResult::failure(FsError::Invalid, QStringLiteral("印刷するページがありません: ") + path);
    if (QFileInfo::exists(path))
        return FsResult::failure(FsError::Exists, path);
    // NewOnly makes the open fail rather than reuse a file that already has the temporary's name.
    QFile temp(temporaryNameBeside(path));
    if (!temp.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return FsResult::failure(FsError::Io, temp.errorString() + QStringLiteral(": ") + path);
    // Closes and deletes the partial temporary, so no half-written file is left beside the path.
    const auto failed = [&](const QString& why) {
        temp.close();
        temp.remove();
        return FsResult::failure(FsError::Io, why + QStringLiteral(": ") + path);
    };
    {
        // The inner scope destroys the writer before the file is flushed and checked below.
        QPdfWriter writer(&temp);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Zendravolist"));
        // At 1440 dots per inch one painter unit is one twip, the unit of the page model. Page
        // sizes are twips / 20, which gives points.
        writer.setResolution(1440);
        auto pageSizeOf = [](const PrintPage& page) {
            return QPageSize(QSizeF(page.paper.width() / 20.0, page.paper.height() / 20.0), QPageSize::Point, QString(),
                             QPageSize::ExactMatch);
        };
        writer.setPageSize(pageSizeOf(pages.front()));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            return failed(QStringLiteral("PDFを作れません"));
        for (size_t i = 0; i < pages.size(); ++i) {
            if (i > 0) {
                // The next page's size must be set before newPage, which starts the new page at
                // the size then set.
                writer.setPageSize(pageSizeOf(pages[i]));
                writer.newPage();
            }
            const PagePainted page = paintPrintPage(painter, pages[i]);
            // A result is recorded only while *painted is still complete, so the first incomplete
            // page is kept. This relies on the caller passing a complete value.
            if (painted && painted->complete() && !page.complete())
                *painted = page;
        }
        // Ending the document embeds its fonts.
        awaitWindowsTurn();
        painter.end();
    }
    if (!temp.flush() || temp.error() != QFileDevice::NoError)
        return failed(temp.errorString());
    temp.close();
    // renameNoReplace's result is returned as it is. On failure the temporary is removed so
    // nothing is left under its name.
    const FsResult moved = renameNoReplace(temp.fileName(), path);
    if (!moved)
        temp.remove();
    return moved;
}

} // namespace zv
