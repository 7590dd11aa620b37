/*
 * Maps an order name to a sort key and compares books by it: dates, picture counts and sizes
 * largest first, folder names ascending ignoring case. comesBefore is strict, so books with equal
 * keys are never ordered either way. sortBooks sorts positions instead of records: it takes each
 * book's folder name or date seconds once, exchanges indices over an O(n²) selection pass, then
 * moves each record into place once. An unknown order name makes comesBefore false and sameKey
 * true, and leaves a sort undone.
 */
#include "app/bookshelf/bookorderrules.h"

#include "app/foundation/pathhelpers.h"
#include "control/pictures/comparedates.h"
#include "platform/text/textcompare.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zv {

namespace {

// None stands for any name outside the four.
enum class Key { None, Date, Folder, PicN, TotalSize };

Key keyOf(const QString& order)
{
    if (equalsIgnoreCase(order, u"AlbDate"))
        return Key::Date;
    if (equalsIgnoreCase(order, u"AlbFolder"))
        return Key::Folder;
    if (equalsIgnoreCase(order, u"AlbPicN"))
        return Key::PicN;
    if (equalsIgnoreCase(order, u"AlbTotalSize"))
        return Key::TotalSize;
    return Key::None;
}

// The last folder name is lower-cased here and also compared ignoring case.
QString folderKey(const BookInfo& b)
{
    return GetLastFolderName(b.AlbFolder).toLower();
}

// Folder names are passed in so that sortBooks can hand over precomputed ones; the other keys
// ignore them. CompareDates above 0 puts the later date first.
bool before(Key key, const BookInfo& a, const BookInfo& b, const QString& aFolder, const QString& bFolder)
{
    switch (key) {
    case Key::Date:
        return orvi::CompareDates(a.AlbDate, b.AlbDate) > 0;
    case Key::Folder:
        return compareIgnoreCase(aFolder, bFolder) < 0;
    case Key::PicN:
        return a.PicN > b.PicN;
    case Key::TotalSize:
        return a.TotalSize > b.TotalSize;
    case Key::None:
        break;
    }
    return false;
}

} // namespace

bool BookOrderRules::isOrderName(const QString& order)
{
    return keyOf(order) != Key::None;
}

bool BookOrderRules::comesBefore(const QString& order, const BookInfo& a, const BookInfo& b)
{
    const Key key = keyOf(order);
    // Folder names are only computed when the key needs them.
    if (key == Key::Folder)
        return before(key, a, b, folderKey(a), folderKey(b));
    return before(key, a, b, QString(), QString());
}

// For dates, exact stored values are compared here rather than through CompareDates.
bool BookOrderRules::sameKey(const QString& order, const BookInfo& a, const BookInfo& b)
{
    switch (keyOf(order)) {
    case Key::Date:
        return a.AlbDate == b.AlbDate;
    case Key::Folder:
        return compareIgnoreCase(folderKey(a), folderKey(b)) == 0;
    case Key::PicN:
        return a.PicN == b.PicN;
    case Key::TotalSize:
        return a.TotalSize == b.TotalSize;
    case Key::None:
        break;
    }
    return true;
}

void BookOrderRules::sortBooks(const QString& order, QList<BookInfo>& books, int count,
                               const std::function<void(double)>& progress)
{
    const Key key = keyOf(order);
    // The count is clamped to the table's size; fewer than two books need no sort.
    count = std::min<int>(count, int(books.size()));
    if (key == Key::None || count < 2)
        return;
    // A full shelf compares some twenty million pairs, and a shelf whose folders come oldest
    // first exchanges nearly as many: the exchanges move the books' numbers, and the folder
    // and date keys are taken once; the records move once at the end.
    std::vector<int> at(static_cast<size_t>(count));
    std::vector<QString> folders(static_cast<size_t>(count));
    std::vector<double> seconds(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        at[size_t(i)] = i;
        if (key == Key::Folder)
            folders[size_t(i)] = folderKey(books[i]);
        else if (key == Key::Date)
            seconds[size_t(i)] = orvi::DateSeconds(books[i].AlbDate);
    }
    // After pass i, position i holds a book that no later book comes before. For PicN 3, 5, 4:
    // pass 0 exchanges 3 and 5 giving 5, 3, 4, and pass 1 exchanges 3 and 4 giving 5, 4, 3.
    for (int i = 0; i < count - 1; ++i) {
        // With count 5 the progress values are 0, 0.25, 0.5 and 0.75; 1.0 is never reported.
        if (progress)
            progress(double(i) / double(count - 1));
        for (int j = i + 1; j < count; ++j) {
            const size_t a = size_t(at[size_t(j)]), b = size_t(at[size_t(i)]);
            // Date order compares the precomputed seconds directly instead of calling CompareDates
            // for each pair.
            if (key == Key::Date
                    ? seconds[a] > seconds[b]
                    : before(key, std::as_const(books)[int(a)], std::as_const(books)[int(b)], folders[a], folders[b]))
                std::swap(at[size_t(i)], at[size_t(j)]);
        }
    }
    // The records go through a temporary list, because moving them straight back into books would
    // overwrite records not yet moved.
    QList<BookInfo> sorted(count);
    for (int i = 0; i < count; ++i)
        sorted[i] = std::move(books[at[size_t(i)]]);
    for (int i = 0; i < count; ++i)
        books[i] = std::move(sorted[i]);
}

} // namespace zv
