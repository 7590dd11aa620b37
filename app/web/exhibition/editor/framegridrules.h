#pragma once
// The picture and frame table's rules that need no widget: its text columns' width, the
// texts of its cells, the frame sample of a ready-made frame and the range of pictures a
// Shift-click marks.

#include "app/web/exhibition/records/pdsrecords.h"

#include <QImage>
#include <QString>

#include <array>
#include <optional>

namespace zv {

inline constexpr int kFrameSampleWidth = 79;
inline constexpr int kFrameSampleHeight = 59;

// Columns 8 and 11: 1860 twips, plus half of what a table wider than 10800 twips exceeds.
int FrameTextColumnWidth(double tableWidthTwips);

// The height in pixels of the frame strip across the top of the 79 x 59 sample.
int FrameStripHeight(int frameWidthMm);

// The text of a picture row's cell in column col (0 to 11); title is the picture's title.
QString FrameGridCellText(const PdsPictureSetting& p, int row, int col, const QString& title);

// A percentage as plain decimal text: 100 for 100.0, 95.5 as it is.
QString PercentText(float value);

// The 79 x 59 sample of a ready-made frame: the mat colour (white without mat) with the
// frame bitmap pds_frame<shape>.bmp of the program folder, recoloured by the picture's hue,
// saturation and contrast, as a strip across its top. Without the bitmap, the mat alone.
QImage MakeFrameThumbnail(const QString& programFolder, const PdsPictureSetting& p);

// A Shift-click on picture `clicked` while picture `edited`'s editor is open: marks the
// pictures between them, both included, and unmarks the others below picCount.
void MarkPictureRange(std::array<bool, kPdsMaxPictures>& marks, int edited, int clicked, int picCount);

} // namespace zv

namespace zv {

// The comment column of the comment layout table: 1650 twips, plus what a table wider than
// 10770 twips exceeds.
int CommentColumnWidth(double tableWidthTwips);

// The text of a picture row's cell in the comment layout table, columns 2 to 16.
QString CommentGridCellText(const PdsPictureSetting& p, int col);

// A bulk answer for comment column col (2 to 16): rounded and limited to the column's
// range; font sizes go down to a multiple of 5. Nothing for Cancel or a word.
std::optional<double> CommentBulkValue(const QString& answer, int col);
// Stores a value of comment column col into the picture's setting.
void SetCommentValue(PdsPictureSetting& p, int col, double value);

} // namespace zv
