#pragma once
// What the print and page makers' window tests share: an album of small pictures handed to a
// maker, and the PDFs it wrote read back as a user's tools see them.

#include "control/base/pictureinfo.h"
#include "tests/support/pdftools.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QImage>
#include <QProgressBar>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>

namespace zv::test {

// What a print run's bar showed at the looks taken while it ran: whether it stood between two
// whole documents (it moves with the pictures drawn), and texts that did not read
// "印刷 n / count".
struct PrintRunBarSeen
{
    bool withinASheet = false;
    QStringList badTexts;

    // The bar's value, -1 when there is no bar.
    int look(const QProgressBar* bar, int count)
    {
        if (!bar)
            return -1;
        if (bar->maximum() > 0 && qint64(bar->value()) * count % bar->maximum() != 0)
            withinASheet = true;
        const QRegularExpression text(QStringLiteral("^印刷 \\d+ / %1$").arg(count));
        if (!text.match(bar->text()).hasMatch())
            badTexts << bar->text();
        return bar->value();
    }
};

// An album of n pictures P1.jpg ... of the given size and colour, all handed to the maker's host.
template <class Host> void selectAlbum(Host& host, orvi::PictureTable& pics, int n, QSize size, unsigned rgb)
{
    const QString album = tempDir() + QStringLiteral("/album");
    for (int i = 0; i < n; ++i) {
        const QString name = QStringLiteral("P%1.jpg").arg(i + 1);
        writeFile(album + QLatin1Char('/') + name, tinyJpeg(size.width(), size.height(), rgb));
        pics[size_t(i)] = orvi::PictureInfo{};
        pics[size_t(i)].FileName = name;
        pics[size_t(i)].PicWidth = int16_t(size.width());
        pics[size_t(i)].PicHeight = int16_t(size.height());
    }
    host.SelPicN = n;
    host.SelPics = &pics;
    host.OpenAlbFolder = album;
    host.AlbumInfoFolder = album;
}

inline QStringList pdfsIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

inline QString documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

inline bool paper(QRgb p)
{
    return qGray(p) > 235;
}

// The bounds (mm at 10 pixels a millimetre) of what is not paper around a point inside it.
inline QRectF inkAround(const QImage& page, QPoint inside)
{
    int l = inside.x(), r = inside.x(), t = inside.y(), b = inside.y();
    while (l > 0 && !paper(page.pixel(l - 1, inside.y())))
        --l;
    while (r + 1 < page.width() && !paper(page.pixel(r + 1, inside.y())))
        ++r;
    while (t > 0 && !paper(page.pixel(inside.x(), t - 1)))
        --t;
    while (b + 1 < page.height() && !paper(page.pixel(inside.x(), b + 1)))
        ++b;
    return QRectF(l / 10.0, t / 10.0, (r + 1 - l) / 10.0, (b + 1 - t) / 10.0);
}

} // namespace zv::test
