#include "platform/imaging/imagingcomponent.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstring>

namespace zv {
namespace {

// What is drawn into a picture: an outline across it, lines and a text with its edging.
void drawInto(ImagingComponent& lead)
{
    lead.setPenColour(QColor(0, 255, 0));
    lead.setPenWidth(3);
    lead.drawRectangle(10.4, 20.6, 250.5, 150.5);
    lead.drawLine(5, 70, 290, 138);
    lead.drawLine(280, 150, 17, 196);
    lead.setTextEdge(QColor(0, 0, 0));
    lead.setTextColour(QColor(255, 255, 255));
    lead.setFont(14, true);
    lead.setTextRect(QRectF(30.3, 100.7, 200, 40));
    lead.drawText(QStringLiteral("写真の表題"));
}

// A picture drawn band by band, each band the component's bitmap with its first row set,
// gets the pixels of the picture drawn whole: an outline across the bands' edges, and lines
// and a text each inside a band.
TEST(ImagingComponentBands, DrawingIntoBandsGivesThePixelsOfTheWholePicture)
{
    QImage picture(300, 200, QImage::Format_RGB32);
    QRandomGenerator noise(5);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(int(noise.bounded(256)), y, x & 255));
    }
    ImagingComponent whole;
    whole.setBitmap(picture.copy());
    drawInto(whole);

    QImage banded(picture.size(), QImage::Format_RGB32);
    // The text lies in rows 100 to about 130, the lines in rows 69 to 139 and 149 to 197: no
    // band starts inside them.
    for (const auto& [top, rows] : {std::pair{0, 64}, std::pair{64, 80}, std::pair{144, 56}}) {
        ImagingComponent lead;
        lead.setBitmap(picture.copy(0, top, picture.width(), rows));
        lead.setFirstRow(top);
        drawInto(lead);
        for (int r = 0; r < rows; ++r)
            std::memcpy(banded.scanLine(top + r), lead.bitmap().constScanLine(r), size_t(banded.bytesPerLine()));
    }
    EXPECT_TRUE(banded == whole.bitmap());
}

} // namespace
} // namespace zv
