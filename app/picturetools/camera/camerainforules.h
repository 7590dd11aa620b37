#pragma once
// The rules of the camera information window and the camera data table, free of widgets:
// the texts of their rows from a picture's Exif tag lists, the flash texts, the shooting
// dates, the file path in display lines, the rows a table lists, the clipboard and help
// texts. A value that cannot be computed (a zero denominator, an exposure of 0, a value
// that is no number or too large to show) gives an empty text and the other values still
// show.

#include "app/picturetools/camera/makernotes.h"
#include "control/base/albuminfo.h"
#include "control/base/pictureinfo.h"
#include "platform/exif/exifreader.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zv {

struct CameraInfoRow
{
    QString item;
    QString value;
};

class CameraInfoRules
{
public:
    static QString caption(const QString& path);
    // The path broken after every "/" that another "/" does not follow.
    static QStringList pathLines(const QString& path);
    // Rows 0 to 20, or 21 with a zoom text (the zoom row after the flash).
    static QList<CameraInfoRow> rows(const exif::ExifTagLists& tags, const LensInfo& lens, const QString& zoom,
                                     const QString& path);
    static QString flashText(const QString& value);
    // "2005:01:02 13:45:10" as a date value; 0 for a text that is no date.
    static double ExifDateToDate(const QString& text);
    // The whole list as copied: a heading line, then one line a row (the path as one line).
    static QString clipboardText(const QList<CameraInfoRow>& rows);
    // Rows whose value the user may select and copy.
    static bool copyable(int row) { return row == 1 || (row >= 4 && row <= 9) || row >= 11; }
    static QString helpText();

    // A number text "n/d" (single precision quotient) or a plain number; nothing when it is
    // none or the divisor is 0.
    static std::optional<float> number(const QString& text);
    // 2^(apex / 2) as "F" and "#0.0"; empty when it cannot be shown.
    static QString apertureFromApex(float apex);
    // An exposure time t: above 0.2 s "#0.00", else "1/" and 1 / t.
    static QString exposureText(float seconds);
};

// The seven camera texts of one table row.
struct CameraRowTexts
{
    QString model, lens, focal, flash, iso, aperture, shutter;
};

// Where the camera data table takes its rows from and what it gives back: copies of the
// album's records (the window switches only their Selected flags), the mode, the focus
// picture and the folders.
struct CameraTableInput
{
    orvi::AlbumInfo AlbumRecord;
    orvi::PictureTable AlbumPics{};
    bool CameraTableSelOnly = false;
    int InfoPicNo = 0;
    QString OpenAlbFolder;
    QString AlbumInfoFolder;
    int FullScreenHeight = 768; // pixels
    // The print maker's borderless-printing choice, set off by the print button (optional).
    int* NonEdgePrint = nullptr;
};

class CameraTableRules
{
public:
    static constexpr int kAskAbove = 100;

    static QString caption(bool selOnly);
    // The picture numbers listed, in ascending order.
    static QList<int> chooseRows(const CameraTableInput& input);
    static QString tooManyText();
    // Window height in twips for the rows.
    static int windowHeight(int rows, int fullScreenHeight);

    static CameraRowTexts rowTexts(const exif::ExifTagLists& tags, const LensInfo& lens);
    static QString flashText(const QString& value);
    static QString sizeText(const orvi::PictureInfo& p);
    static QString takeDateText(double takeDate);

    // Texts of the grid: rows[0] the headers, then one row per picture, columns 0 to 12.
    static QString clipboardText(const QString& albumInfoFolder, const QList<QStringList>& rows);
    static QString helpTitle(const QString& caption, int rows);
    static QString helpText(bool selOnly);
    // The headers of the grid (column 5 has none).
    static QStringList headers();
    static QList<int> columnWidths();
    // The number cell's text and back colours (&HBBGGRR): blue when the picture is
    // selected, the index picture's number in red. On the blue the numbers turn light,
    // so that they stay readable.
    struct NumberCellColours
    {
        int32_t fore = 0;
        int32_t back = 0;
    };
    static NumberCellColours numberCellColours(bool selected, bool index);
    // The printed table's headers and widths (12 columns, no thumbnail).
    static QStringList printHeaders();
    static QList<int> printWidths();
};

} // namespace zv
