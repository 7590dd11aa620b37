#pragma once
// The four orders of a shelf's books ("AlbDate" newest first, "AlbFolder" by the folder's
// last name ignoring case, "AlbPicN" and "AlbTotalSize" largest first) and the sort that
// puts a table in one of them. Books with equal keys are equal: none comes before the
// other. Stateless.

#include "app/bookshelf/bookshelfrecords.h"

#include <QList>
#include <QString>

#include <functional>

namespace zv {

class BookOrderRules
{
public:
    // True for the four order names, ignoring case.
    static bool isOrderName(const QString& order);
    // True when book a stands before book b in the order; false for another order name.
    static bool comesBefore(const QString& order, const BookInfo& a, const BookInfo& b);
    // True when the order's key of the two books is the same (for "AlbDate" the exact
    // date); an order outside the four gives true.
    static bool sameKey(const QString& order, const BookInfo& a, const BookInfo& b);
    // Sorts books 0..count-1 by exchanging whole records (each keeps its file number):
    // for each i every later book that comes before book i is exchanged with it. progress
    // receives i / (count - 1) before each pass. An order outside the four leaves the
    // table as it is.
    static void sortBooks(const QString& order, QList<BookInfo>& books, int count,
                          const std::function<void(double)>& progress = {});
};

} // namespace zv
