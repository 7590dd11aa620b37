#pragma once
// The fixture of the bookshelf tests: a data folder with the five shelf files' places, a
// stock root, a shelf root the test fills, and helpers to open shelves on them.

#include "app/bookshelf/clsBookShelf.h"
#include "platform/fs/pathjoin.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace zv::test {

class ShelfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = tempDir();
        shelves = base + QStringLiteral("/data/BookShelf3");
        for (int n = 0; n < 5; ++n)
            QDir().mkpath(shelfFolder(n));
        stockRoot = base + QStringLiteral("/data/TmpOpenStockFolder33");
        root = base + QStringLiteral("/Albums");
        QDir().mkpath(root);
    }

    QString shelfFile(int slot) const { return shelves + QStringLiteral("/BookShelfInfo-%1.afi").arg(slot); }
    QString shelfFolder(int slot) const { return shelves + QStringLiteral("/BookShelf-%1").arg(slot); }

    BookShelfPlacesOf places() const
    {
        const QString s = shelves, stock = stockRoot;
        return [s, stock](int slot) {
            BookShelfPlaces p;
            p.ShelfInfoFile = s + QStringLiteral("/BookShelfInfo-%1.afi").arg(slot);
            p.ShelfFolder = s + QStringLiteral("/BookShelf-%1").arg(slot);
            p.StockRootFolder = stock;
            p.Types.PicExt = {"jpg", "gif", "bmp", "wmf", "ico", "cur", "tif", "png", "jpeg", "tiff"};
            return p;
        };
    }

    std::unique_ptr<clsBookShelf> newShelf() const { return std::make_unique<clsBookShelf>(places()); }

    // A shelf built anew on `root` in the order given, open.
    std::unique_ptr<clsBookShelf> builtShelf(const QString& order = QStringLiteral("AlbDate"), int slot = 0)
    {
        auto shelf = newShelf();
        shelf->BookShelfOpen(slot, QStringLiteral("本棚"), root, order, true, 0);
        EXPECT_TRUE(shelf->BookShelfOpened()) << shelf->ErrorMsg().toStdString();
        return shelf;
    }

    // A folder of tiny JPEGs P1.jpg ..., without album information.
    QString makePictures(const QString& folder, int count)
    {
        QDir().mkpath(folder);
        for (int i = 1; i <= count; ++i)
            writeFile(folder + QStringLiteral("/P%1.jpg").arg(i), tinyJpeg(16, 12, 0x203040u * unsigned(i)));
        return folder;
    }

    static bool exists(const QString& path) { return QFileInfo::exists(path); }

    QString base, shelves, stockRoot, root;
};

} // namespace zv::test
