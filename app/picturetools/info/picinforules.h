#pragma once
// The rules of the picture information window, free of widgets: its caption, the items
// and contents of its grid, what a press on a content cell does, the edits committed from
// the in-place box, the display-flag toggles, the thumbnail it shows and its help texts.

#include "control/base/pictureinfo.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zv {

// Where the picture of the window comes from and what it may change.
struct PicInfoPlace
{
    QString PicInfoSource; // "Album" or "Trash" (case ignored)
    int InfoPicNo = 0;     // 0-based number in the album or in the trash
    QString AlbumOpenMode; // "Writable", "ReadOnly" or "Temporary"
    QString OpenAlbFolder; // album mode: the folder of the picture file
    QString AlbumInfoFolder;
    QString TrashFolder; // trash mode: the trash folder, the entry's trash number, the count
    int TrashNo = 0;
    int TrashN = 0;

    bool trashMode() const;
    bool readOnly() const;
};

// One line of the grid: item (column 0) and content (column 1).
struct PicInfoRow
{
    QString item;
    QString content;
    bool leftTop = false;    // title and comment: aligned left and top
    bool buttonFace = false; // the heading of the processing values
};

class PicInfoRules
{
public:
    // What a press on a content cell (column 1) does.
    enum class CellAction { None, ReadOnlyBox, EditBox, ToggleOverScan, ToggleFileName, ToggleDate };
    // What the in-place box's text does to the record on Enter.
    enum class Commit { Done, BadDate, NotEditable };

    static QString caption(const PicInfoPlace& place, const QString& fileName);
    // 28 rows for a picture with processing values, else 14.
    static int rowCount(const orvi::PictureInfo& p) { return p.PicModified ? 28 : 14; }
    // Every row from 0 (the headings) to rowCount - 1. exifFound / exifDate: the camera's
    // shooting date of the file; readOnlyFile: the file is marked read-only. A picture with
    // processing values and an empty colour balance gets 0 written into the record.
    static QList<PicInfoRow> rows(orvi::PictureInfo& p, bool exifFound, double exifDate, bool readOnlyFile);

    static CellAction actionOf(int row);
    // The in-place box's text for a content row; centred unless title or comment.
    static QString boxText(const orvi::PictureInfo& p, int row);
    static bool boxCentred(int row) { return row != 3 && row != 4; }
    static Commit commit(orvi::PictureInfo& p, int row, const QString& text);
    static void toggle(orvi::PictureInfo& p, CellAction action);

    // The display flags: 1 or empty shows; anything else hides.
    static bool displayShown(const QVariant& value);
    static QString trimBackColorText(int32_t colour);
    static QString groupedNumber(qint64 n); // ###,###,##0
    static QString rotAngleText(int32_t hundredths);
    static QString dateText(double value);

    // The thumbnail files to try, in order; the first that exists is shown.
    static QStringList thumbnailCandidates(const PicInfoPlace& place, const QString& fileName);
    // The picture file (album folder or trash folder); empty for a name that cannot stand
    // for a file.
    static QString pictureFilePath(const PicInfoPlace& place, const QString& fileName);

    // Tool tip of a point of column 1: row 2 to 4 editable, row 8 over-scan, else none.
    static QString toolTipFor(bool insideRows2to4, bool insideRow8);

    static QString helpTitle(const PicInfoPlace& place);
    static QString helpText(const PicInfoPlace& place, bool exifFound);
    static QString badDateMessage() { return QStringLiteral("日付の入力形式があっていません。"); }
};

} // namespace zv
