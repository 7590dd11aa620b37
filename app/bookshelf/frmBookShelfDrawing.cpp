// frmBookShelf: drawing a page of books, and the label the mouse points at.

#include "app/bookshelf/bookshelfwindowhelpers.h"
#include "app/bookshelf/clsBookShelf.h"
#include "app/bookshelf/frmBookShelf.h"
#include "app/foundation/textdrawing.h"
#include "platform/controls/tabstrip.h"
#include "platform/picturebox/picturebox.h"
#include "platform/text/linebreaking.h"

#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <optional>

namespace zv {

using namespace shelfwindow;

namespace {

using L = ShelfLayout;

constexpr int32_t kMagenta = 0xFF00FF;
constexpr int32_t kYellow = 0x00FFFF;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kHatch = 0xFF9696; // RGB(150, 150, 255)

// The text's lines for the width by the program's one rule (BreakIntoLines): a long vowel
// mark or a small kana never starts a line ("ツ" / "ーリング" read as a stray mark).
QStringList wrapLines(PictureCanvas& canvas, const QString& text, double width)
{
    const std::vector<QString> lines =
        BreakIntoLines(text, width, [&](const QString& t) { return canvas.textWidth(t); });
    return QStringList(lines.begin(), lines.end());
}

// The label's lines for a box of maxLines lines. The name (the text before the first CR LF)
// gives way: cut with an ellipsis so that the lines after it (size, date) stay in the book.
QStringList fitLines(PictureCanvas& canvas, const QString& text, double width, int maxLines)
{
    const QStringList parts = text.split(kCrLf);
    QStringList tail;
    for (int i = 1; i < parts.size(); ++i)
        tail << wrapLines(canvas, parts[i], width);
    QStringList head = wrapLines(canvas, parts[0], width);
    const int room = std::max(1, maxLines - int(tail.size()));
    if (head.size() > room) {
        head = head.mid(0, room);
        head.last() = CutWithEllipsis(canvas, head.last(), width);
    }
    return (head + tail).mid(0, std::max(0, maxLines));
}

// Prints the text centred on x in the band from top, height high: its lines hang from the
// top, or with middle set stand in the middle. A line that cannot be held is left out, the
// name shortened first. With a backing colour the lines stand on one block of it as wide as
// the widest line may be: a strip under each line alone left a hatched book's lines running
// beside its shorter lines, through the name.
void printLines(PictureCanvas& canvas, const QString& text, int x, int top, int height, bool middle,
                std::optional<int32_t> backing = std::nullopt)
{
    canvas.setFontSize(9);
    canvas.setFontBold(false);
    const double width = ShelfLayout::BookW - ShelfLayout::ThumbAreaW - 15;
    const double lineH = canvas.textHeight(QStringLiteral("X")) + 1;
    const QStringList lines = fitLines(canvas, text, width, int(height / lineH));
    if (lines.isEmpty())
        return;
    double y = middle ? top + (height - lineH * lines.size()) / 2.0 : top;
    if (backing)
        canvas.box(x - width / 2 - 1, y, x + width / 2 + 1, y + lineH * lines.size() - 1, *backing, true);
    for (const QString& line : lines) {
        PrintAlignedText(canvas, line, x, int32_t(y), 7, 9, 0, 0);
        y += lineH;
    }
}

// The book's thumbnail copy (.jpg, else .bmp) in its box; "写真なし" for a book without
// pictures.
void drawBookThumb(PictureCanvas& canvas, const clsBookShelf& shelf, const ShelfBookFacts& book, int bookNo, int x,
                   int y)
{
    if (book.PicN == 0) {
        PrintAlignedText(canvas, QStringLiteral("写真なし"), x + 40, y + 30, 8, 9, 0, 0);
        return;
    }
    QString file = shelf.GetBookShelfThumbPath(bookNo) + QStringLiteral(".jpg");
    if (!QFileInfo(file).isFile())
        file = shelf.GetBookShelfThumbPath(bookNo) + QStringLiteral(".bmp");
    QImage thumb;
    if (QFileInfo(file).isFile() && thumb.load(file))
        canvas.paintPicture(thumb, x + shelf.ThumbL(bookNo), y + shelf.ThumbT(bookNo), shelf.ThumbW(bookNo),
                            shelf.ThumbH(bookNo));
}

// The label's box: a search hit magenta over yellow with a double frame, else filled
// with its colour; a book of a plain folder hatched with upright lines on its thumbnail's
// side (through the label they showed as short ends above, below and between its blocks
// of text).
void drawLabelBox(PictureCanvas& canvas, int x, int y, bool hit, int32_t fill, bool hatched)
{
    const int right = x + L::BookW;
    const int bottom = y + L::BookH;
    if (hit) {
        canvas.box(x + L::ThumbAreaW, y, right, y + 15, kMagenta, true);
        canvas.box(x + L::ThumbAreaW, y + 15, right, bottom, kYellow, true);
        canvas.box(x + L::ThumbAreaW, y, right, bottom, kMagenta);
        canvas.box(x + L::ThumbAreaW + 1, y + 1, right - 1, bottom - 1, kMagenta);
    } else {
        canvas.box(x + L::ThumbAreaW, y, right, bottom, fill, true);
    }
    if (hatched) {
        canvas.setDrawWidth(1);
        for (int i = 1; 32 * i < L::ThumbAreaW; ++i)
            canvas.line(x + 32 * i, y, x + 32 * i, bottom, kHatch);
    }
}

} // namespace

void frmBookShelf::DrawShelf()
{
    if (m_shelfBusy)
        return;
    const int page = m_memory.CurPageNo;
    for (int p = 0; p < m_pages.PageN(); ++p)
        TabStrip1->setTabHighlighted(p + 1, p == page);
    PictureCanvas& canvas = picShelf->canvas();
    canvas.setAutoRedraw(true);
    canvas.setBackColor(int32_t(0x8000000F)); // button face
    canvas.cls();
    const clsBookShelf* shelf = shownShelf();
    if (shelf && page >= 0 && page < m_pages.PageN())
        DrawShelfPage(*shelf, page);
    canvas.setAutoRedraw(false);
    picShelf->update();
    m_shelfDrawn = true;
}

void frmBookShelf::DrawShelfPage(const clsBookShelf& shelf, int page)
{
    const int first = m_pages.PageFirstBookNo[page];
    const int n = m_pages.PageBookN[page];
    const QString order = shelf.BookOrder();
    const QList<int> colours = ShelfLabelColourIndexes(order, m_books, first, n);
    // An order the window does not know draws no books.
    if (ShelfOrderName(order).isEmpty())
        return;
    for (int k = 0; k < n && k < m_colN * m_rowN; ++k) {
        const int x = L::BookPitchX * (k / m_rowN) + 7;
        const int y = L::BookPitchY * (k % m_rowN) + 7;
        DrawBook(shelf, first + k, x, y, m_colours[size_t(colours[k])]);
    }
}

void frmBookShelf::DrawBook(const clsBookShelf& shelf, int bookNo, int x, int y, int32_t labelColour)
{
    PictureCanvas& canvas = picShelf->canvas();
    const ShelfBookFacts& book = m_books[bookNo];
    drawBookThumb(canvas, shelf, book, bookNo, x, y);
    const bool hit = bookNo == m_memory.AlbumSearch.currentBook();
    const bool open = !m_state.OpenAlbFolder.isEmpty() && book.AlbFolder == m_state.OpenAlbFolder;
    drawLabelBox(canvas, x, y, hit, open ? kMagenta : labelColour, book.PicInfoNo == -3);
    canvas.box(x - L::BookBorder, y - L::BookBorder, x + L::BookW + L::BookBorder, y + L::BookH + L::BookBorder, kBlue);
    const QString label = BookLabelText(book, shelf.BookOrder(), shelf.BookShelfTitleDisp());
    std::optional<int32_t> backing;
    if (book.PicInfoNo == -3)
        backing = hit ? kYellow : open ? kMagenta : labelColour;
    if (hit) {
        printLines(canvas, AlbumSearchHitPrefix(m_memory.AlbumSearch.AlbumSearchIndex).chopped(2), x + 119, y + 1, 14,
                   true, backing ? std::optional<int32_t>(kMagenta) : std::nullopt);
        printLines(canvas, label, x + 119, y + 17, L::BookH - 19, false, backing);
    } else {
        printLines(canvas, label, x + 119, y + 1, L::BookH - 2, true, backing);
    }
}

void frmBookShelf::picShelf_MouseMove(double x, double y)
{
    const clsBookShelf* shelf = shownShelf();
    if (m_shelfBusy || !shelf)
        return;
    const int page = m_memory.CurPageNo;
    if (page < 0 || page >= m_pages.PageN())
        return;
    int left = 0, top = 0;
    const int b = HitTestBook(x, y, m_colN, m_rowN, m_pages.PageFirstBookNo[page], m_pages.PageBookN[page], left, top);
    if (b == m_hoverBookNo)
        return;
    m_hoverBookNo = b;
    PictureCanvas& canvas = picShelf->canvas();
    canvas.cls();
    if (b >= 0) {
        const QString text = BookHoverText(m_books[b], shelf->BookOrder(), shelf->BookShelfTitleDisp());
        if (!text.isEmpty()) {
            canvas.box(left + L::ThumbAreaW, top, left + L::BookW, top + L::BookH, kGreen, true);
            printLines(canvas, text, left + 119, top + 1, L::BookH - 2, true);
        }
    }
    picShelf->update();
}

} // namespace zv
