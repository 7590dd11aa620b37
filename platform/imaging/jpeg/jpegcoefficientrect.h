#pragma once
// Whole coefficients of a rectangle of MCUs of a progressive JPEG, kept by the scan reader
// (jpegscans.h) in fresh pages given back whole when done, and turned into pixels by libjpeg:
// they go to it as a small JPEG of one scan with the picture's tables and sampling, which it decodes
// to the same pixels as the whole picture's at that place (the inverse DCT, upsampling and
// colour conversion are its own), given one MCU around what is taken for the upsampling of
// the chroma. One thread at a time.

#include "platform/imaging/jpeg/jpegscans.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

struct jpeg_decompress_struct;

namespace zv::jpeg {

// The output settings of a decode at scaleNumerator / 8: below full size the fast ones (a
// reduced copy is resampled again afterwards, where they cost nothing visible).
void useScale(jpeg_decompress_struct& cinfo, unsigned scaleNumerator);

// A picture (Format_RGB32) in fresh zeroed pages, huge where the system gives them: a large
// picture page by page costs more in faults than in its decoding. Null without memory.
QImage freshImage(QSize size);

// What the header tells of the picture's MCUs.
struct McuLayout
{
    QSize picture;
    QSize mcuSize;  // in pixels
    QSize mcuCount; // across and down the picture
    int blocksPerMcu = 0;
};

class CoefficientRect
{
public:
    enum class Step { Done, NotThisForm, Failed };

    CoefficientRect();
    ~CoefficientRect();
    CoefficientRect(const CoefficientRect&) = delete;
    CoefficientRect& operator=(const CoefficientRect&) = delete;

    // Reads the picture's header with libjpeg and makes zeroed blocks for the MCUs that
    // mcusFor gives for its layout (cut to the picture's). NotThisForm for a form the scan reader does not read (other
    // than a progressive, Huffman-coded JPEG of 8-bit samples in YCbCr, grey, CMYK or YCCK, or no JPEG); Failed, with
    // reason(), when libjpeg finds the header wrong or has no memory.
    Step prepare(ScanBytes& bytes, const std::function<QRect(const McuLayout&)>& mcusFor);

    const McuLayout& layout() const;
    QRect mcus() const;       // those kept
    QSize keptPixels() const; // the kept MCUs' picture, cut at the picture's edge

    // For ScanHooks::frameRead: each component of the frame keeps its blocks of the MCUs;
    // false when the frame is not the one libjpeg read.
    bool keepIn(ScanFrame& frame) const;

    // The kept blocks, once every scan is read into them, decoded at scaleNumerator / 8: the
    // part `from` of the kept MCUs' picture at that scale into `into` at `to`.
    Step decode(const ScanFrame& frame, unsigned scaleNumerator, QRect from, QImage& into, QPoint to);

    // Why a step failed.
    QString reason() const;

private:
    struct State;
    std::unique_ptr<State> m;
};

} // namespace zv::jpeg
