#pragma once
// The rules of the picture table window, free of widgets: what the caller hands in, the
// album size text, the window caption and the album information box, the columns of the
// album and trash tables, the texts of a row's cells, where the command buttons stand and
// how the flexible columns follow the grid's width. Sizes are twips.

#include "app/foundation/trashinfofile.h"
#include "control/base/albuminfo.h"
#include "control/base/pictureinfo.h"
#include "platform/grid/gridmodel.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace zv {

class InternalTrash;
class PrintControl;

// What the caller sets before it shows the table. Album mode reads and changes TableAlbum
// and TablePics in place; trash mode reads the first TrashN of TrashEntries.
struct PicsTableInput
{
    QString PicInfoSource; // "Album" or "Trash" (case ignored)
    QString TableCaption;
    std::array<QString, 4> TableCmdCaption; // buttons Command1(1) .. Command1(4); empty hides
    QString AlbumInfoFolder;
    QString OpenAlbFolder;
    QString AlbumOpenMode; // "ReadOnly" refuses the edits
    QString TrashFolder;   // trash mode: the folder of the trash's pictures
    orvi::AlbumInfo* TableAlbum = nullptr;
    orvi::PictureTable* TablePics = nullptr;
    int TrashN = 0;
    const TrashEntries* Entries = nullptr;
    const TrashNumbers* TrashNos = nullptr;
    // Trash mode: the trash that the delete and empty commands change (Entries and
    // TrashNos are its tables). Nothing is deleted without it.
    InternalTrash* Trash = nullptr;
    // Album mode: the main window's printing control that prints the table, and its
    // borderless switch (turned off before a table print).
    PrintControl* Printer = nullptr;
    int* NonEdgePrint = nullptr;
    // Trash mode, the result: the entries the user asked to restore, ascending (empty
    // unless the restore was confirmed).
    QList<int> TrashRestoreNos;
    // Album mode: writes the records as edited so far (a cell still being typed taken as its
    // value) into the open album while the table stays open, so that a kill loses none of it;
    // unset, the caller writes them back at the close only.
    std::function<void(const orvi::AlbumInfo& album, const orvi::PictureTable& pictures)> WriteBack;

    bool trashMode() const;
    bool readOnly() const;
};

struct PicsTableColumn
{
    QString heading;
    double width; // at load
    GridAlign alignment;
};

class PicsTableRules
{
public:
    static constexpr int kAlbumRowHeight = 900;
    static constexpr int kRowHeightMin = 510;

    // Up to 10,000,000 bytes "n KB" of thousands, above "n MB" of millions, grouped.
    static QString albumSizeText(qint64 totalSize);
    static QString albumCaption(const QString& tableCaption, const orvi::AlbumInfo& album);
    static QString trashCaption(const QString& tableCaption, int trashN);
    // The three lines of the album information box, joined by CR LF.
    static QString infoBoxText(const QString& albumInfoFolder, const orvi::AlbumInfo& album);

    static QList<PicsTableColumn> albumColumns();
    static QList<PicsTableColumn> trashColumns(double selColWidth);

    // "640 *480".
    static QString sizeText(const orvi::PictureInfo& p);
    // The date text of a grid cell; empty for a value that is no date.
    static QString dateText(double value);

    // Lefts of Command1(1) .. Command1(4) (-1 for a hidden button) and of the help button.
    struct ButtonPlaces
    {
        std::array<int, 4> lefts;
        int helpLeft;
    };
    static ButtonPlaces buttonPlaces(const std::array<QString, 4>& captions);

    // The half of the grid width beyond the base, rounded half to even, never negative.
    static int extraWidth(double gridWidth, double base);
    // The widths of the two flexible columns (title and comment) for a grid width.
    struct FlexWidths
    {
        int col1, width1, col2, width2;
    };
    static FlexWidths flexWidths(bool trash, double gridWidth, double selColWidth);

    // The grid's tool tip at a point x (twips) of a row below the headings; colLefts are the
    // left edges of columns 1, 2, 3 and 6.
    static QString toolTipAt(double x, const std::array<double, 4>& colLefts);

    // The text of a status bar answer: empty keeps the value (nothing), one blank clears it.
    static std::optional<QString> statusAnswer(const QString& answer);

    // The whole table as the clipboard takes it, every line ended by CR LF.
    static QString clipboardText(const QString& albumInfoFolder, const orvi::AlbumInfo& album,
                                 const orvi::PictureTable& pictures);
    // The help box's title and text.
    static QString helpTitle(bool trash, const QString& caption, const QString& tableCaption,
                             const orvi::AlbumInfo& album);
    static QString helpText(bool trash);

    // The printed table: the title, the six headings, the widths of the six columns
    // (twips), and the six cells of a picture's row.
    static QString printTitle(const QString& openAlbFolder);
    static QStringList printHeadings();
    static std::array<double, 6> printWidths();
    static QStringList printCells(int picNo, const orvi::PictureInfo& p);

    // The thumbnail files of an album row, in the order they are tried.
    static QStringList thumbnailCandidates(const QString& albumInfoFolder, const QString& fileName);
};

} // namespace zv
