#pragma once
// Writing a JPEG band by band: the rows of a picture too large to hold whole (a 14000 x
// 14000 picture is 784 MB of pixels) are given a band at a time and written to a file as
// they come, so only a band and libjpeg's few rows are held. The stream equals the one
// jpeg::encode makes of the whole picture at the same quality. One thread at a time.

#include "platform/imaging/imageresult.h"

#include <QImage>
#include <QSize>

#include <memory>

namespace zv::jpeg {

class BandWriter
{
public:
    BandWriter();
    ~BandWriter();
    BandWriter(const BandWriter&) = delete;
    BandWriter& operator=(const BandWriter&) = delete;

    // Starts a baseline JFIF of `size` at a libjpeg quality of 1..100 on the open file
    // descriptor fd (written from its position; not closed here).
    ImageResult start(int fd, QSize size, int quality);
    // The next rows, top down: an image as wide as the picture (any format; converted).
    ImageResult write(const QImage& band);
    // After the last row: writes the end of the stream. Fails when rows are missing.
    ImageResult finish();
    // The rows written so far.
    int rowsWritten() const;
    // The system's error code of the write to the file that failed (0: none failed so).
    int systemError() const;

private:
    struct State;
    std::unique_ptr<State> m;
};

} // namespace zv::jpeg
