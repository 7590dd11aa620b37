#include "app/bookshelf/bookorderrules.h"

#include "app/foundation/pathhelpers.h"
#include "control/pictures/comparedates.h"
#include "platform/text/textcompare.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zv {

namespace {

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

QString folderKey(const BookInfo& b)
{
    return GetLastFolderName(b.AlbFolder).toLower();
}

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
    if (key == Key::Folder)
        return before(key, a, b, folderKey(a), folderKey(b));
    return before(key, a, b, QString(), QString());
}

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
    count = std::min<int>(count, int(books.size()));
    if (key == Key::None || count < 2)
        return;
    // The folder keys are taken once and travel with their records.
    std::vector<QString> folders(static_cast<size_t>(count));
    if (key == Key::Folder) {
        for (int i = 0; i < count; ++i)
            folders[size_t(i)] = folderKey(books[i]);
    }
    for (int i = 0; i < count - 1; ++i) {
        if (progress)
            progress(double(i) / double(count - 1));
        for (int j = i + 1; j < count; ++j) {
            if (before(key, books[j], books[i], folders[size_t(j)], folders[size_t(i)])) {
                std::swap(books[i], books[j]);
                std::swap(folders[size_t(i)], folders[size_t(j)]);
            }
        }
    }
}

} // namespace zv
