#pragma once
// The picture search over the albums of one bookshelf: by one of the 23 search items
// (texts of the file name, original name, title or comment; the extension; ranges of
// dates, sizes, area and file size; the processing marks) every matching picture of every
// book, in the shelf's order, becomes a result row. A book's pictures are read from the
// information copy its shelf keeps, so the albums of a removed disk are searched too; only
// where there is no usable copy is the album folder read. The results live for the
// program's run. Nothing here writes a file. UI thread.

#include "app/foundation/starttables.h"
#include "control/base/albuminfo.h"
#include "control/base/pictureinfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace zv {

// One found picture: its album folder, its number in the album and its record's values.
struct FileSearchResult
{
    QString AlbFolder;
    int PicNo = 0;
    QString FileName;
    QString FileType;
    QString OriginFileName;
    double ModifiedDate = 0;
    double TakeDate = 0;
    int16_t PicWidth = 0;
    int16_t PicHeight = 0;
    int32_t FileSize = 0;
    QString Title;
    QString Comment;
    bool PicModified = false;
    bool Fliped = false;
    int32_t RotAngle = 0;
    int32_t Intensity = 0;
    int32_t Contrast = 0;
    int32_t Gamma = 0;
    int32_t Hue = 0;
    int32_t Saturation = 0;
    int32_t Sharpen = 0;
};

// The result table: SearchResultN rows in use at the front of SearchResults, which holds
// SearchResultMax rows (StartTables).
struct PictureSearchResults
{
    QList<FileSearchResult> SearchResults;
    int SearchResultN = 0;

    // A new, empty table of max rows.
    void dimension(int max);
};

// The largest result maximum the user may set.
constexpr int kSearchResultMaxLimit = 3000;

// A partial-match keyword as pieces: leading and trailing asterisks dropped, every other
// asterisk standing for one character. Empty (PatternLen 0) when only asterisks were typed.
struct SearchPattern
{
    struct Piece
    {
        int start = 1; // 1-based within the pattern
        QString text;  // lower case
    };
    int PatternLen = 0;
    QList<Piece> pieces;
};
SearchPattern MakeSearchPattern(const QString& keyword);
// True when the pattern fits the text at some position (letter case ignored).
bool PatternMatches(const SearchPattern& pattern, const QString& text);

// The item, match mode (or extension index) and conditions the window shows.
struct PictureSearchRequest
{
    int itemNo = 0;
    int matchMode = 0;
    QString conditionA;
    QString conditionB;
};

// Whether pictures match one item with its conditions.
class PictureMatcher
{
public:
    // Nothing when the conditions refuse the search (empty keyword or bound, a keyword of
    // asterisks, a bound that is no date or number of the item's range, minimum above
    // maximum). picExt is the table of the ten picture extensions.
    static std::optional<PictureMatcher> prepare(const PictureSearchRequest& request, const QStringList& picExt);
    bool matches(const orvi::PictureInfo& picture) const;

private:
    int m_item = 0;
    bool m_exact = false;
    QString m_keyword;
    SearchPattern m_pattern;
    QString m_extension;
    double m_min = 0;
    double m_max = 0;
};

// What the search reads of the shown shelf: its folder and, per book in shelf order,
// the album folder and the file number of its copies.
struct SearchShelfBooks
{
    QString shelfFolder;
    QStringList albFolders;
    QList<int> thumbFileNos;
};

// Reads one book's pictures: 1 when the first of its six information copies that exists
// as a plain file could be read, else what OpenAlbumInfo gives for the album folder.
int ReadBookPicInfo(const QString& shelfFolder, int thumbFileNo, const QString& albFolder, orvi::AlbumInfo& album,
                    orvi::PictureTable& pictures);

// Runs one search: stores the request as the item's last conditions in `tables`, empties
// the results and fills them up to SearchResultMax. False when no shelf is in use or the
// conditions refuse the search.
bool SearchPictures(StartTables& tables, PictureSearchResults& results, const PictureSearchRequest& request,
                    const SearchShelfBooks& shelf, int bookShelfN);

// The grid of the search window: 23 columns, their headers and widths (twips), the cells
// of one result row, and the column highlighted for each item.
constexpr int kSearchGridCols = 23;
QStringList SearchGridHeaders();
QList<int> SearchGridColumnWidths();
QStringList SearchResultCells(const FileSearchResult& result, int rowNo);
int SearchItemColumn(int itemNo);

// A typed number as the runtime reads one (blanks around it, digits grouped by commas,
// a fraction or an exponent); nothing for any other text.
std::optional<double> TypedNumber(const QString& text);

// Which condition controls an item shows: 0 text items (match mode and keyword), 1 the
// extension list, 2 ranges (minimum and maximum), 3 none.
int SearchItemConditionKind(int itemNo);

} // namespace zv
