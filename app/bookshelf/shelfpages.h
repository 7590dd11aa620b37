#pragma once
// The widget-free rules of the bookshelf window: the division of a shelf into pages and
// their tab names, the caption and status texts, the label colours and texts of the books,
// and which book lies under a point of the shelf area. Book orders and names compare
// without regard to case. Stateless.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace zv {

// What the window reads of one book.
struct ShelfBookFacts
{
    QString AlbFolder;
    QString AlbTitle;
    double AlbDate = 0;
    int PicN = 0;
    int32_t TotalSize = 0;
    int PicInfoNo = 0;
};

// The pages of the shown shelf: per page its tab caption, first book and book count.
struct ShelfPageTable
{
    QStringList PageName;
    QList<int> PageFirstBookNo;
    QList<int> PageBookN;
    int PageN() const { return int(PageName.size()); }
};

// The window's fixed layout, in pixels of the shelf area.
struct ShelfLayout
{
    static constexpr int BookW = 158;
    static constexpr int ThumbAreaW = 80;
    static constexpr int BookH = 60;
    static constexpr int BookBorder = 1;
    static constexpr int BookGap = 6;
    static constexpr int BookPitchX = 2 * BookBorder + BookW + BookGap; // 166
    static constexpr int BookPitchY = BookH + 2 * BookBorder;           // 62
    static constexpr int FormExtraW = (2 * 4 + BookGap) * 2;            // 28
};

inline const QString kNoShelfCaption = QStringLiteral("本棚は開かれていません。設定を行ってください。");

// Pages by the order: "AlbDate" a page per year (a full page goes on as "05-2", "05-3"),
// the other three orders pages of pageBookMax books named by their first book's folder;
// any other order gives no pages.
ShelfPageTable BuildShelfPages(const QString& order, const QList<ShelfBookFacts>& books, int pageBookMax);

// "日時順" ... of an order key; empty for another key.
QString ShelfOrderName(const QString& order);
// "(kind)" or "(kind, ReadOnly)"; empty for an empty kind name.
QString ShelfDriveText(const QString& kindName, bool ready, bool writable);
// "ルートフォルダ : " and the root; a root inside the documents folder starts with the
// documents folder's own name.
QString ShelfRootPanelText(const QString& rootFolder, const QString& documentsPath);
// The window caption of the shown shelf (position 0-based).
QString ShelfCaption(int shelfNo, const QString& shelfName, const QString& driveText, int bookN, int64_t totalPicN,
                     const QString& order);

// The twelve label colours (&HBBGGRR) around the colour wheel.
std::array<int32_t, 12> ShelfColors();
// The colour index of each of the n books from book `first` as a page draws them.
QList<int> ShelfLabelColourIndexes(const QString& order, const QList<ShelfBookFacts>& books, int first, int n);

// "[123M byte]", "[9,999K byte]", "[8,500 byte]".
QString BookSizeText(int64_t totalSize);
// The label of a book: "(25)Kyoto" and the date line(s) by the order. titleDisp 1 shows a
// non-empty title in place of the folder name.
QString BookLabelText(const ShelfBookFacts& book, const QString& order, int titleDisp);
// The hover label: always the folder name; empty when the shelf shows no titles or the
// album has none.
QString BookHoverText(const ShelfBookFacts& book, const QString& order, int titleDisp);

// The book under (x, y), strictly inside its rectangle; -1 for none. left and top get
// the book's corner.
int HitTestBook(double x, double y, int colN, int rowN, int pageFirstBookNo, int pageBookN, int& left, int& top);

// Columns and rows that fit a work area (pixels), capped to 1024 wide and about 732 high.
struct ShelfGridSize
{
    int colN = 0;
    int rowN = 0;
    int width = 0;
    int height = 0;
};
ShelfGridSize ShelfGridFor(int workWidth, int workHeight, int formExtraH);

} // namespace zv
