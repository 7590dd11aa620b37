// The shelf file reader refuses records that would mislead the shelf: a slot outside the
// five, two books on one file number, an unknown information number.

#include "app/bookshelf/bookshelffile.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zv;

// Each case changes a sound two-book content once, encodes it and checks decode's verdict; encode
// accepts every case, and only the reader refuses.
TEST(BookShelfFileChecks, MisleadingRecordsMakeTheFileDamaged)
{
    // Books 0 and 1 use distinct file numbers 0 and 1 and information numbers 1 and
    // kPlainFolderInfoNo, which the reader accepts.
    auto content = [] {
        BookShelfFile::Content c;
        c.header.BookShelfInstanceNo = 4;
        c.header.BookShelfName = QStringLiteral("本棚");
        c.header.BookShelfRootFolder = QStringLiteral("/a");
        c.header.BookN = 2;
        c.header.BookOrder = QStringLiteral("AlbDate");
        c.books.resize(kBookMax);
        c.books[0].AlbFolder = QStringLiteral("/a/x");
        c.books[0].ThumbFileNo = 0;
        c.books[0].PicInfoNo = 1;
        c.books[1].AlbFolder = QStringLiteral("/a/y");
        c.books[1].ThumbFileNo = 1;
        c.books[1].PicInfoNo = kPlainFolderInfoNo;
        // Records beyond BookN are not looked at.
        c.books[2].ThumbFileNo = 1;
        return c;
    };
    struct Case
    {
        const char* what;
        std::function<void(BookShelfFile::Content&)> change;
        BookShelfFile::ReadStatus status;
    };
    using S = BookShelfFile::ReadStatus;
    // The cases bracket each rule: slots 5 and -1 fail, one file number on two books fails, and
    // information numbers 0 and 7 fail while 6 passes.
    const Case cases[] = {
        {"sound", [](auto&) {}, S::Read},
        {"slot 5", [](auto& c) { c.header.BookShelfInstanceNo = 5; }, S::Damaged},
        {"slot -1", [](auto& c) { c.header.BookShelfInstanceNo = -1; }, S::Damaged},
        {"file number twice", [](auto& c) { c.books[1].ThumbFileNo = 0; }, S::Damaged},
        {"information number 0", [](auto& c) { c.books[0].PicInfoNo = 0; }, S::Damaged},
        {"information number 7", [](auto& c) { c.books[1].PicInfoNo = 7; }, S::Damaged},
        {"information number 6", [](auto& c) { c.books[0].PicInfoNo = 6; }, S::Read},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh content, so changes do not carry over between cases.
        BookShelfFile::Content in = content();
        c.change(in);
        const auto bytes = BookShelfFile::encode(in);
        ASSERT_TRUE(bytes.has_value()) << c.what;
        BookShelfFile::Content out;
        EXPECT_EQ(BookShelfFile::decode(*bytes, out), c.status) << c.what;
    }
}
