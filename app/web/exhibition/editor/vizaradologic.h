#pragma once
// The site editor's rules that need no widget: the screen class, the total-size text, the
// recutting of the thumbnail pages when counts change, the answers of the bulk changes,
// the existing-site test and the parameter checks run before a build or a test preview.
// The checks ask and tell through the prompt service.

#include "app/web/exhibition/records/pdsrecords.h"

#include <QPoint>
#include <QString>

#include <optional>

namespace zv {

// "F" for a screen of at least 1280 x 960 pixels, "E" for 1024 x 768, else "L".
QString ScreenClassFor(int widthPx, int heightPx);

// "全ページ容量 : 1,234 バイト".
QString TotalSizeText(int32_t bytes);

// The value of a text that reads as a number (an optional sign, digits with a decimal
// point, an exponent; blanks around it); nothing for any other text.
std::optional<double> NumericValue(const QString& text);
// NumericValue, or 0 for a text that is no number.
double NumericOrZero(const QString& text);

// A bulk answer: the number rounded (a half to the even neighbour) and then brought into
// low..high; nothing for Cancel, an empty answer or a text that is no number.
std::optional<int> BulkNumberAnswer(const QString& answer, int low, int high);

// A size typed into a picture cell: a text that is no number counts as 0; the value is
// brought into 1..3000 and rounded, a half to the even neighbour.
int16_t PictureSizeEntry(const QString& text);

// The width of the page table's columns 0 to 9 for a table w twips wide.
int PageColumnWidth(double tableWidthTwips);

// ThumbsPerRow brought into 1..ThumbCount on pages 0 to PageCount - 1.
void FixThumbsPerRow(PdsRecords& r);

// The picture count lowered to n: the first page that reaches n becomes the last one.
void CutPagesTo(PdsRecords& r, int n);
// The picture count raised from PicCount to n (at most the album's pictures before a
// movie): the added pictures get their defaults and go to the end of the pages, up to 8 a
// page. False (nothing changed) when they would need a page beyond the last entry.
bool GrowPagesTo(PdsRecords& r, const PdsAlbum& album, int n);

// Page k given v thumbnails in the page table: the pictures after it are dealt 16 a page.
// False (nothing changed) when that would need a page beyond the last entry.
bool ChooseThumbCount(PdsRecords& r, int k, int v);
// Every page given v thumbnails (2 to 16), the last one the rest.
void SetAllThumbCounts(PdsRecords& r, int v);

// True when the root folder holds a site a build recorded (a question may then say that
// files made before are there); files no build recorded are no site of the builder's.
bool HasExistingSiteFiles(const QString& rootFolder);

// The checks before a build: folders, the top page, the prefix, each page's counts (a bad
// one is reset to its default and reported), each picture's sizes and the frame-width mix.
// False when a message was shown or the user declined.
bool CheckPdsParameters(PdsRecords& r);
// The size checks of one picture with their long messages; false after a message.
bool CheckPictureSizes(const PdsRecords& r, int index);

// The message of picture index i's size check, short or long; empty when it passes or its
// sizes cannot be computed (a zero size or reference).
QString PictureSizeProblem(const PdsRecords& r, int index, bool longForm, bool* failedToCompute = nullptr);

} // namespace zv

namespace zv {

// Where a bulk change's input box opens, in screen twips: just right of the pressed
// column's cell, or left of it when a 6225-twip box would pass the work area's right
// edge, and raised when less than 2100 twips remain below it. gridLeft and gridTop are the
// grid's screen position; cell the current cell within the grid; screenWidth, when not 0,
// first moves the base left of the grid near the screen's right edge (the picture tables).
struct BulkBoxPlace
{
    double gridLeft = 0, gridTop = 0;
    double cellLeft = 0, cellTop = 0, cellWidth = 0, cellHeight = 0;
    double workRight = 0, workBottom = 0;
    double screenWidth = 0;
};
QPoint BulkInputPosition(const BulkBoxPlace& place);

// Makes the site's root folder with every missing folder above it (a fresh account has no
// documents folder). A folder that cannot be made is named with the system's reason in a
// message; false then.
bool MakeSiteRootFolder(const QString& root);

} // namespace zv
