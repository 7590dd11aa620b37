// Feeds arbitrary bytes to a book folder's album information, as PicInfo3.afi (first byte
// even) or TextPicInfo3.txt alone (odd), and checks what a shelf takes from it: a folder that
// makes a book gives a book the shelf file can always hold (a damaged byte in the album's
// texts never blocks the shelf's save), that reads back from the shelf file as it was
// made (every field), and that the shelf file read back writes again with the same bytes.
#include "app/bookshelf/bookfolderreader.h"
#include "app/bookshelf/bookshelffile.h"
#include "fuzz/shelfcompare.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace zv;

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const QString folder = dir.path() + QStringLiteral("/Album");
    static const QString afi = folder + QStringLiteral("/sFolder/PicInfo3.afi");
    static const QString txt = folder + QStringLiteral("/TextPicInfo3.txt");
    static const bool made = QDir().mkpath(folder + QStringLiteral("/sFolder"));
    if (!made || size == 0)
        return 0;
    const bool text = (data[0] & 1) != 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    QFile::remove(text ? afi : txt);
    if (!writeFile(text ? txt : afi, bytes))
        return 0;

    PictureTypes types;
    types.PicExt = {QStringLiteral("jpg")};
    BookFolderReader reader(QString(), types);
    BookInfo book;
    QString infoFolder;
    if (!reader.read(folder, book, infoFolder))
        return 0;
    if (book.AlbFolder != folder || infoFolder != folder || book.PicInfoNo < 1 || book.PicInfoNo > 6)
        __builtin_trap();

    BookShelfFile::Content shelf;
    shelf.header.BookN = 1;
    shelf.books.resize(kBookMax);
    shelf.books[0] = book;
    const auto written = BookShelfFile::encode(shelf);
    if (!written)
        __builtin_trap(); // a book made from an album's information is always saveable
    BookShelfFile::Content back;
    if (BookShelfFile::decode(*written, back) != BookShelfFile::ReadStatus::Read)
        __builtin_trap();
    if (!fuzz::sameBook(back.books[0], book))
        __builtin_trap();
    const auto rewritten = BookShelfFile::encode(back);
    if (!rewritten || *rewritten != *written)
        __builtin_trap();
    return 0;
}
