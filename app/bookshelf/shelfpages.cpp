/*
 * Computes the bookshelf window's page table, captions, label texts and colours, hit tests and
 * grid size as plain functions of their arguments. No state is shared, so the functions can be
 * called in any order. Order keys and folder initials go through one case-insensitive compare, and
 * date values go through splitDateValue.
 */
#include "app/bookshelf/shelfpages.h"

#include "app/foundation/pathhelpers.h"
#include "platform/text/crlf.h"
#include "platform/text/datevalue.h"

#include <QLocale>

#include <cmath>

namespace zv {

namespace {

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value that splitDateValue cannot split falls back to 1899-12-30, so years, months and date
// lines still have a date to show.
QDate dateOf(double value)
{
    const auto parts = splitDateValue(value);
    return parts ? parts->date : QDate(1899, 12, 30);
}

int yearOf(double value)
{
    return dateOf(value).year();
}

QString grouped(int64_t n)
{
    // The English locale groups thousands with commas whatever the system locale is, e.g. 8500
    // gives "8,500".
    return QLocale(QLocale::English).toString(qlonglong(n));
}

QString dateLine(double value, bool withYear)
{
    const QDate d = dateOf(value);
    return withYear ? d.toString(QStringLiteral("yy/MM/dd")) : d.toString(QStringLiteral("MM/dd"));
}

} // namespace

ShelfPageTable BuildShelfPages(const QString& order, const QList<ShelfBookFacts>& books, int pageBookMax)
{
    ShelfPageTable pages;
    const int bookN = int(books.size());
    // The folderName and year helpers read an index past the end as an empty folder or date value
    // 0, so a first page is built even for an empty shelf.
    auto folderName = [&](int b) { return b < bookN ? GetLastFolderName(books[b].AlbFolder) : QString(); };
    if (same(order, QStringLiteral("AlbDate"))) {
        auto year = [&](int b) { return yearOf(b < bookN ? books[b].AlbDate : 0); };
        // The first page always starts at book 0 and carries the first book's full year; with no
        // books it holds n = 0 books.
        pages.PageName << QString::number(year(0));
        pages.PageFirstBookNo << 0;
        int n = bookN > 0 ? 1 : 0;
        int c = 1;
        for (int b = 1; b < bookN; ++b) {
            const bool sameYear = year(b) == year(b - 1);
            // A page closes when the next book would exceed pageBookMax or the year changes. With
            // pageBookMax 2 and years 2005, 2005, 2005, 2006 the pages are "2005" (books 0-1),
            // "05-2" (book 2) and "2006" (book 3). A pageBookMax of 1 or less puts each book on
            // its own page.
            if (n + 1 > pageBookMax || !sameYear) {
                pages.PageBookN << n;
                QString name;
                if (sameYear) {
                    ++c;
                    const QString suffix = QStringLiteral("-") + QString::number(c);
                    const QString yearText = QStringLiteral("%1").arg(year(b), 4, 10, QLatin1Char('0'));
                    // The zero-padded year is cut from the left so that year and suffix fill four
                    // characters: "2005" with "-2" gives "05-2", and with "-10" gives "5-10". A
                    // suffix of four or more characters stands alone.
                    name = yearText.right(std::max(0, 4 - int(suffix.size()))) + suffix;
                } else {
                    name = QString::number(year(b));
                    // A new year restarts the continuation count, so that year's second page is
                    // again "-2".
                    c = 1;
                }
                pages.PageName << name;
                pages.PageFirstBookNo << b;
                n = 1;
            } else {
                ++n;
            }
        }
        pages.PageBookN << n;
        return pages;
    }
    if (same(order, QStringLiteral("AlbFolder")) || same(order, QStringLiteral("AlbPicN")) ||
        same(order, QStringLiteral("AlbTotalSize"))) {
        // perPage is at least 1, so the loop ends. The do-while gives one page named "" with 0
        // books when there are no books. With 5 books and pageBookMax 2 the counts are 2, 2, 1.
        const int perPage = std::max(1, pageBookMax);
        int first = 0;
        do {
            pages.PageName << folderName(first);
            pages.PageFirstBookNo << first;
            pages.PageBookN << std::min(perPage, bookN - first);
            first += perPage;
        } while (first < bookN);
    }
    // Any other order key returns the empty table (PageN 0).
    return pages;
}

QString ShelfOrderName(const QString& order)
{
    if (same(order, QStringLiteral("AlbDate")))
        return QStringLiteral("日時順");
    if (same(order, QStringLiteral("AlbFolder")))
        return QStringLiteral("アルバム名順");
    if (same(order, QStringLiteral("AlbPicN")))
        return QStringLiteral("写真枚数順");
    if (same(order, QStringLiteral("AlbTotalSize")))
        return QStringLiteral("写真ﾌｧｲﾙ容量順");
    return QString();
}

QString ShelfDriveText(const QString& kindName, bool ready, bool writable)
{
    if (kindName.isEmpty())
        return QString();
    QString name = kindName;
    if (name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\')))
        name.chop(1);
    // ReadOnly is added only for a ready drive that is not writable; a drive that is not ready
    // shows just its name.
    return ready && !writable ? QStringLiteral("(") + name + QStringLiteral(", ReadOnly)")
                              : QStringLiteral("(") + name + QStringLiteral(")");
}

QString ShelfRootPanelText(const QString& rootFolder, const QString& documentsPath)
{
    QString shown = rootFolder;
    // The "/" after documentsPath keeps the documents folder itself and any sibling whose name
    // merely starts the same way unchanged. A root inside it keeps its path below the documents
    // folder, after the name GetLastFolderName gives.
    if (!documentsPath.isEmpty() && rootFolder.startsWith(documentsPath + QLatin1Char('/')))
        shown = GetLastFolderName(documentsPath) + rootFolder.mid(documentsPath.size());
    return QStringLiteral("ルートフォルダ : ") + shown;
}

QString ShelfCaption(int shelfNo, const QString& shelfName, const QString& driveText, int bookN, int64_t totalPicN,
                     const QString& order)
{
    QString caption = QStringLiteral("本棚 ") + QString::number(shelfNo + 1) + QLatin1Char(' ') + shelfName +
                      driveText + QStringLiteral("  アルバム総数 : ") + QString::number(bookN) +
                      QStringLiteral(",  写真総数 : ") + QString::number(totalPicN) + QStringLiteral(",  配列順序 : ") +
                      ShelfOrderName(order);
    // An unnamed shelf gets "アルバムの本棚" in front of the whole caption, including the "本棚 n" part.
    if (shelfName.isEmpty())
        caption.prepend(QStringLiteral("アルバムの本棚"));
    return caption;
}

std::array<int32_t, 12> ShelfColors()
{
    // H is 247 and L is 183. Red goes in the low byte, green in the next and blue above, so {L, L,
    // H} packs to 0xF7B7B7.
    constexpr int M = 215, H = M + 32, L = M - 32;
    constexpr int rgb[12][3] = {{L, L, H}, {L, M, H}, {L, H, H}, {L, H, M}, {L, H, L}, {M, H, L},
                                {H, H, L}, {H, M, L}, {H, L, L}, {H, L, M}, {H, L, H}, {M, L, H}};
    std::array<int32_t, 12> colours{};
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = int32_t(rgb[i][0] | (rgb[i][1] << 8) | (rgb[i][2] << 16));
    return colours;
}

QList<int> ShelfLabelColourIndexes(const QString& order, const QList<ShelfBookFacts>& books, int first, int n)
{
    QList<int> indexes;
    int index = 0;
    QString previousInitial;
    double reference = 0;
    for (int k = 0; k < n; ++k) {
        const int b = first + k;
        // A book index outside the list reads as default facts, so n may run past the end of the
        // shelf.
        const ShelfBookFacts book = b >= 0 && b < books.size() ? books[b] : ShelfBookFacts();
        if (same(order, QStringLiteral("AlbDate"))) {
            // Under AlbDate each book's colour is its month alone, 0 to 11, whatever its
            // neighbours are.
            indexes << dateOf(book.AlbDate).month() - 1;
            continue;
        }
        if (same(order, QStringLiteral("AlbFolder"))) {
            const QString initial = GetLastFolderName(book.AlbFolder).left(1);
            // The colour steps at each change of the folder name's first character, except at book
            // 0 of the shelf. previousInitial starts empty, so a later page whose first folder has
            // an initial starts at index 1.
            if (!same(initial, previousInitial) && b != 0)
                index = (index + 1) % 12;
            previousInitial = initial;
        } else if (same(order, QStringLiteral("AlbPicN"))) {
            if (k == 0) {
                reference = book.PicN;
            } else if (book.PicN < reference - 10) {
                index = (index + 1) % 12;
                reference = book.PicN;
            }
        } else if (same(order, QStringLiteral("AlbTotalSize"))) {
            if (k == 0) {
                reference = book.TotalSize;
            } else if (book.TotalSize < reference * 0.5) {
                index = (index + 1) % 12;
                reference = book.TotalSize;
            }
        }
        // The folder, count and size orders wrap their index modulo 12; an order outside the four
        // keys leaves every index 0.
        indexes << index;
    }
    return indexes;
}

QString BookSizeText(int64_t totalSize)
{
    // The thresholds are strict and the divisions truncate: 12,345,678 gives "[12M byte]",
    // 9,999,999 gives "[9,999K byte]", and exactly 10,000 stays "[10,000 byte]".
    if (totalSize > 10000000)
        return QStringLiteral("[") + QString::number(totalSize / 1000000) + QStringLiteral("M byte]");
    if (totalSize > 10000)
        return QStringLiteral("[") + grouped(totalSize / 1000) + QStringLiteral("K byte]");
    return QStringLiteral("[") + grouped(totalSize) + QStringLiteral(" byte]");
}

namespace {

QString datePart(const ShelfBookFacts& book, const QString& order)
{
    // Each added line starts with kCrLf. AlbDate leaves the year out of the label, and
    // AlbTotalSize puts the size line before a full yy/MM/dd date.
    if (same(order, QStringLiteral("AlbDate")))
        return kCrLf + dateLine(book.AlbDate, false);
    if (same(order, QStringLiteral("AlbTotalSize")))
        return kCrLf + BookSizeText(book.TotalSize) + kCrLf + dateLine(book.AlbDate, true);
    return kCrLf + dateLine(book.AlbDate, true);
}

} // namespace

QString BookLabelText(const ShelfBookFacts& book, const QString& order, int titleDisp)
{
    // Only titleDisp 1 shows the title. Any other value, or an empty title, shows the folder's
    // last name.
    const QString name = titleDisp == 1 && !book.AlbTitle.isEmpty() ? book.AlbTitle : GetLastFolderName(book.AlbFolder);
    return QStringLiteral("(") + QString::number(book.PicN) + QStringLiteral(")") + name + datePart(book, order);
}

QString BookHoverText(const ShelfBookFacts& book, const QString& order, int titleDisp)
{
    if (titleDisp == 0 || book.AlbTitle.isEmpty())
        return QString();
    return QStringLiteral("(") + QString::number(book.PicN) + QStringLiteral(")") + GetLastFolderName(book.AlbFolder) +
           datePart(book, order);
}

int HitTestBook(double x, double y, int colN, int rowN, int pageFirstBookNo, int pageBookN, int& left, int& top)
{
    using L = ShelfLayout;
    for (int c = 0; c < colN; ++c) {
        for (int r = 0; r < rowN; ++r) {
            // Slots fill each column top to bottom before the next column (k = rowN * c + r). The
            // first slot at or past pageBookN ends the search, since every later slot is empty
            // too.
            const int k = rowN * c + r;
            if (k >= pageBookN)
                return -1;
            // Corners step by the pitch from BookBorder + BookGap = 7, so column 1 spans x 173 to
            // 331. The test excludes both edges, so a point exactly on an edge hits nothing.
            const int bl = L::BookBorder + L::BookGap + L::BookPitchX * c;
            const int bt = L::BookBorder + L::BookGap + L::BookPitchY * r;
            if (bl < x && x < bl + L::BookW && bt < y && y < bt + L::BookH) {
                // left and top are written only on a hit; on -1 they keep the caller's values.
                left = bl;
                top = bt;
                return pageFirstBookNo + k;
            }
        }
    }
    return -1;
}

ShelfGridSize ShelfGridFor(int workWidth, int workHeight, int formExtraH)
{
    using L = ShelfLayout;
    ShelfGridSize g;
    // The grid has at least one column, even when the work area is narrower than one book.
    g.colN = std::max(1, (workWidth - L::FormExtraW) / L::BookPitchX);
    g.width = g.colN * L::BookPitchX + L::FormExtraW;
    // The cap gives (1024 - 28) / 166 = 6 columns and a width of exactly 1024.
    if (g.width > 1024) {
        g.colN = (1024 - L::FormExtraW) / L::BookPitchX;
        g.width = g.colN * L::BookPitchX + L::FormExtraW;
    }
    g.rowN = std::max(1, (workHeight - formExtraH) / L::BookPitchY);
    g.height = g.rowN * L::BookPitchY + formExtraH;
    if (g.height > 732) {
        // Here the row count rounds to nearest, so the height can pass 732: formExtraH 80 gives
        // 652 / 62 ≈ 10.5, which makes 11 rows and 762 pixels.
        g.rowN = std::max(1, int(std::nearbyint(double(732 - formExtraH) / L::BookPitchY)));
        g.height = g.rowN * L::BookPitchY + formExtraH;
    }
    return g;
}

} // namespace zv
