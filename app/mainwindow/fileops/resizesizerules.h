#pragma once
// The box of a resized album: the fixed table of twelve sizes, the input box's prompt,
// the reading of an answer (a size number or "width,height" in pixels) and the
// confirmation text. Pure functions.

#include <QSize>
#include <QString>

#include <array>

namespace zv {

struct ResizeSize
{
    int16_t width;
    int16_t height;
};
// Rows 1 to 12 as the user numbers them (index 0 is row 1).
const std::array<ResizeSize, 12>& resizeSizeTable();

QString resizeAlbumTitle();
QString resizeSizePrompt();

// What one answer gives.
struct ResizeAnswer
{
    enum class Kind {
        Cancelled, // an empty answer (also a cancelled input box)
        Retry,     // `message` is shown and the input box asked again
        Accepted,  // `box` is the size, `entry` what the input box offers next time
        Failed     // a typed width or height beyond 16 bits: the whole command fails
    };
    Kind kind = Kind::Cancelled;
    QString message;
    QSize box;
    QString entry;
};
ResizeAnswer readResizeAnswer(const QString& answer);

QString resizeConfirmText(int width, int height);

} // namespace zv
