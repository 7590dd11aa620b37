// Feeds arbitrary bytes to the bookshelf file's reader and checks the round trip: a file that
// reads is written again (nothing read can make the save fail), the written file reads back
// as what was read, and writing that gives the same bytes; a file that does not read leaves the shelf untouched.
#include "app/bookshelf/bookshelffile.h"
#include "fuzz/shelfcompare.h"

#include <cstddef>
#include <cstdint>

using namespace zv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    BookShelfFile::Content read;
    read.header.BookShelfName = QStringLiteral("untouched");
    if (BookShelfFile::decode(bytes, read) != BookShelfFile::ReadStatus::Read) {
        if (read.header.BookShelfName != QStringLiteral("untouched") || !read.books.isEmpty())
            __builtin_trap();
        return 0;
    }
    const auto written = BookShelfFile::encode(read);
    if (!written)
        __builtin_trap(); // a shelf read from its file must always be saveable
    BookShelfFile::Content again;
    if (BookShelfFile::decode(*written, again) != BookShelfFile::ReadStatus::Read ||
        !fuzz::sameHeader(read.header, again.header) || again.books.size() != read.books.size() ||
        again.processCanceled != read.processCanceled)
        __builtin_trap();
    for (qsizetype i = 0; i < read.books.size(); ++i) {
        if (!fuzz::sameBook(read.books[i], again.books[i]))
            __builtin_trap();
    }
    const auto rewritten = BookShelfFile::encode(again);
    if (!rewritten || *rewritten != *written)
        __builtin_trap();
    return 0;
}
