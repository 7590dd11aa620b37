// What a check of a whole picture file found, kept by the file's identity so that the next
// rectangle of the actual-size view checks nothing again: kept for that very file only (a file
// written in place, its length and modification time put back, is another), never for a file
// changed within a time step, a few files within a bound; and the TIFF and PNG readers reading
// rectangle after rectangle of a damaged file (on many threads at once too) show what the whole
// picture shows, and a file changed between two rectangles as it is now.
#include "platform/fs/regularfile.h"
#include "platform/imaging/checkedfiles.h"
#include "platform/imaging/imagefile.h"
#include "platform/imaging/imageregion.h"

#include "tests/platform/imaging/imagefixtures.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QThread>

#include <png.h>
#include <tiffio.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace zv {
namespace {

// Waits (some milliseconds) until the file's times lie a time step behind the clock, so that
// what a check finds of it is kept.
bool settle(const QString& path)
{
    for (int i = 0; i < 500; ++i) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const std::optional<CheckedFile> file = checkedFile(&f);
        if (file && file->settled)
            return true;
        QThread::msleep(10);
    }
    return false;
}

// Writes `bytes` (as long as the file) over the file in place, its inode kept, and puts its
// modification time back: a change that only the file's change time tells.
bool rewriteInPlace(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat before = {};
    if (::stat(name.constData(), &before) != 0 || before.st_size != bytes.size())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    const timespec times[2] = {before.st_atim, before.st_mtim};
    struct stat after = {};
    return ::utimensat(AT_FDCWD, name.constData(), times, 0) == 0 && ::stat(name.constData(), &after) == 0 &&
           after.st_ino == before.st_ino && after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
           after.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
}

qint64 hundredBytes(const int&)
{
    return 100;
}

std::optional<CheckedFile> fileAt(QFile& f)
{
    return f.open(QIODevice::ReadOnly) ? checkedFile(&f) : std::nullopt;
}

TEST(CheckedFiles, KeepsWhatWasFoundForThatVeryFileOnly)
{
    const QString path = test::tempDir() + QStringLiteral("/checked.bin");
    ASSERT_TRUE(test::writeFile(path, "first version"));
    ASSERT_TRUE(settle(path));
    CheckedFiles<int> kept(4, 1000, hundredBytes);
    QFile first(path);
    const std::optional<CheckedFile> file = fileAt(first);
    ASSERT_TRUE(file && file->settled);
    EXPECT_FALSE(kept.find(file));
    kept.keep(&first, file, 7);
    QFile again(path);
    EXPECT_EQ(kept.find(fileAt(again)), 7);
    // Opened as the readers open a file: from its descriptor, with no name.
    QFile byDescriptor(path);
    ASSERT_TRUE(openRegularFile(byDescriptor));
    EXPECT_EQ(kept.find(checkedFile(&byDescriptor)), 7);
    // Written in place with its length and modification time put back: another file.
    ASSERT_TRUE(rewriteInPlace(path, "other version"));
    QFile changed(path);
    const std::optional<CheckedFile> changedFile = fileAt(changed);
    ASSERT_TRUE(changedFile);
    EXPECT_FALSE(kept.find(changedFile));
    // Another file put in its place, of the same bytes and times.
    const QString other = test::tempDir() + QStringLiteral("/checked-copy.bin");
    ASSERT_TRUE(test::writeFile(other, "other version"));
    ASSERT_TRUE(QFile::remove(path) && QFile::rename(other, path));
    QFile replaced(path);
    EXPECT_FALSE(kept.find(fileAt(replaced)));
    // A picture read from memory is no file.
    QBuffer buffer;
    buffer.open(QIODevice::ReadOnly);
    EXPECT_FALSE(checkedFile(&buffer));
}

// A file whose times are not a time step behind the clock (just written, or stamped ahead) could
// change again without any of them moving: nothing found of it is kept. Nor is what was found of
// a file changed while it was checked.
TEST(CheckedFiles, KeepsNothingOfAFileThatMayChangeUnseen)
{
    const QString path = test::tempDir() + QStringLiteral("/unsettled.bin");
    ASSERT_TRUE(test::writeFile(path, "some bytes"));
    const QByteArray name = QFile::encodeName(path);
    timespec ahead[2] = {};
    ::clock_gettime(CLOCK_REALTIME, &ahead[1]);
    ahead[1].tv_sec += 3600;
    ahead[0] = ahead[1];
    ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), ahead, 0), 0);
    CheckedFiles<int> kept(4, 1000, hundredBytes);
    QFile stamped(path);
    const std::optional<CheckedFile> stampedFile = fileAt(stamped);
    ASSERT_TRUE(stampedFile);
    EXPECT_FALSE(stampedFile->settled);
    kept.keep(&stamped, stampedFile, 1);
    EXPECT_FALSE(kept.find(stampedFile));

    ASSERT_TRUE(test::writeFile(path, "some bytes"));
    ASSERT_TRUE(settle(path));
    QFile checking(path);
    const std::optional<CheckedFile> before = fileAt(checking);
    ASSERT_TRUE(before && before->settled);
    ASSERT_TRUE(rewriteInPlace(path, "same bytes"));
    kept.keep(&checking, before, 2);
    EXPECT_FALSE(kept.find(before));
}

TEST(CheckedFiles, HoldsAFewFilesWithinItsMemoryTheLastUsedFirst)
{
    std::vector<QString> paths;
    for (const char* name : {"/a.bin", "/b.bin", "/c.bin"}) {
        paths.push_back(test::tempDir() + QString::fromLatin1(name));
        ASSERT_TRUE(test::writeFile(paths.back(), name));
    }
    for (const QString& path : paths)
        ASSERT_TRUE(settle(path));
    std::vector<std::unique_ptr<QFile>> files;
    std::vector<std::optional<CheckedFile>> checked;
    for (const QString& path : paths) {
        files.push_back(std::make_unique<QFile>(path));
        checked.push_back(fileAt(*files.back()));
        ASSERT_TRUE(checked.back() && checked.back()->settled);
    }
    // Two files at most.
    CheckedFiles<int> two(2, 1000, hundredBytes);
    two.keep(files[0].get(), checked[0], 0);
    two.keep(files[1].get(), checked[1], 1);
    EXPECT_EQ(two.find(checked[0]), 0); // now the last used
    two.keep(files[2].get(), checked[2], 2);
    EXPECT_EQ(two.find(checked[0]), 0);
    EXPECT_FALSE(two.find(checked[1]));
    EXPECT_EQ(two.find(checked[2]), 2);
    // 100 bytes in all: a finding that alone takes more is not kept, and pushes out nothing.
    CheckedFiles<QByteArray> small(8, 100, [](const QByteArray& b) { return qint64(b.size()); });
    small.keep(files[0].get(), checked[0], QByteArray(60, 'a'));
    small.keep(files[1].get(), checked[1], QByteArray(60, 'b'));
    EXPECT_FALSE(small.find(checked[0]));
    EXPECT_EQ(small.find(checked[1]), QByteArray(60, 'b'));
    small.keep(files[2].get(), checked[2], QByteArray(101, 'c'));
    EXPECT_FALSE(small.find(checked[2]));
    EXPECT_EQ(small.find(checked[1]), QByteArray(60, 'b'));
}

constexpr int kW = 256, kH = 192;

QRgb blocks(int x, int y)
{
    return qRgb((x / 16) * 16, (y / 12) * 20, ((x + y) / 8) * 8 % 256);
}

// A deflate TIFF in strips of 16 rows or tiles of 64, its directory first; the bytes where each
// part stands.
struct StoredTiff
{
    QByteArray bytes;
    std::vector<std::pair<qint64, qint64>> parts; // offset and byte count
};

StoredTiff deflateTiff(int stripRows, int tileSide)
{
    const QString path = test::tempDir() + QStringLiteral("/written.tif");
    StoredTiff made;
    if (!test::writeTiffFile(
            path, kW, kH, COMPRESSION_ADOBE_DEFLATE, [](int y) { return test::rgbRow(kW, y, blocks); }, stripRows,
            tileSide))
        return made;
    made.bytes = test::tiffDirectoryFirst(path);
    if (!test::writeFile(path, made.bytes))
        return {};
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "r");
    if (!tif)
        return {};
    const uint32_t count = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    for (uint32_t i = 0; i < count; ++i)
        made.parts.emplace_back(qint64(TIFFGetStrileOffset(tif, i)), qint64(TIFFGetStrileByteCount(tif, i)));
    TIFFClose(tif);
    return made;
}

// A noisy PNG of several IDAT chunks, written by libpng.
QByteArray noisyPng()
{
    const QString path = test::tempDir() + QStringLiteral("/written.png");
    uint32_t seed = 11;
    if (!test::writePngFile(path, kW, kH, PNG_COLOR_TYPE_RGB, 8, false, [&](int y, png_bytep row) {
            for (int i = 0; i < kW * 3; ++i)
                row[i] = png_byte(i / 3 < kW / 2 ? (seed = seed * 1103515245 + 12345) >> 24 : (i + y) & 0xFF);
        }))
        return {};
    return test::readFile(path);
}

// The picture's bytes with one byte flipped, in the middle of its data: of the TIFF, of its part
// `part`; of the PNG, two thirds into its data (whose chunk's check then tells the byte).
QByteArray flippedTiff(const StoredTiff& tiff, size_t part)
{
    QByteArray bytes = tiff.bytes;
    const qint64 at = tiff.parts[part].first + tiff.parts[part].second / 2;
    bytes[at] = char(bytes[at] ^ 0x5A);
    return bytes;
}

QByteArray flippedPng(const QByteArray& png)
{
    QByteArray bytes = png;
    const qint64 at = png.size() * 2 / 3;
    bytes[at] = char(bytes[at] ^ 0x5A);
    return bytes;
}

// A picture file: sound, and damaged in place (its length unchanged).
struct Picture
{
    const char* name;
    std::function<std::pair<QByteArray, QByteArray>()> make;
    const char* suffix;
};

const Picture kPictures[] = {
    {"deflate_strips",
     [] {
         const StoredTiff t = deflateTiff(16, 0);
         return std::pair(t.bytes, t.parts.size() > 8 ? flippedTiff(t, 7) : QByteArray());
     },
     ".tif"},
    {"deflate_tiles",
     [] {
         const StoredTiff t = deflateTiff(0, 64);
         return std::pair(t.bytes, t.parts.size() > 5 ? flippedTiff(t, 5) : QByteArray());
     },
     ".tif"},
    {"png",
     [] {
         const QByteArray png = noisyPng();
         return std::pair(png, flippedPng(png));
     },
     ".png"},
};

// Rectangles above, across and below the damage, and the first again.
const QRect kRects[] = {QRect(0, 0, kW / 2, 24), QRect(64, 100, 128, 60), QRect(0, kH - 20, kW, 20),
                        QRect(0, 0, kW / 2, 24), QRect(kW / 2, 0, kW / 2, kH)};

// Rectangle after rectangle of a damaged file (what the first one's check found kept) shows
// the pixels and the note of the whole picture, as it shows from the file's bytes in memory,
// which nothing is kept for.
TEST(CheckedPictureFiles, RectanglesAfterTheFirstAgreeWithItAndTheWholePicture)
{
    for (const Picture& picture : kPictures) {
        SCOPED_TRACE(picture.name);
        const auto [sound, damaged] = picture.make();
        ASSERT_FALSE(damaged.isEmpty());
        const ImageLoad whole = loadImageData(damaged);
        ASSERT_TRUE(whole.ok()) << whole.result.message.toStdString();
        ASSERT_FALSE(whole.incomplete.isEmpty());
        ASSERT_NE(whole.image, loadImageData(sound).image);
        const QString path = test::tempDir() + QStringLiteral("/rectangles") + QString::fromLatin1(picture.suffix);
        ASSERT_TRUE(test::writeFile(path, damaged));
        ASSERT_TRUE(settle(path));
        for (const QRect& rect : kRects) {
            const ImageLoad part = loadImageRegion(path, rect);
            ASSERT_TRUE(part.ok()) << part.result.message.toStdString();
            EXPECT_EQ(part.incomplete, whole.incomplete) << rect.y();
            EXPECT_EQ(part.image, whole.image.copy(rect)) << rect.y();
        }
        const ImageLoad wholeFromFile = loadImage(path);
        EXPECT_EQ(wholeFromFile.incomplete, whole.incomplete);
        EXPECT_EQ(wholeFromFile.image, whole.image);
    }
}

// Rectangles of several damaged files read on many threads at once (as the view's jobs read
// them), the files checked and kept meanwhile, each show what its whole picture shows.
TEST(CheckedPictureFiles, RectanglesReadOnManyThreadsAtOnceAgree)
{
    std::vector<QString> paths;
    std::vector<ImageLoad> wholes;
    for (const Picture& picture : kPictures) {
        const QByteArray damaged = picture.make().second;
        ASSERT_FALSE(damaged.isEmpty());
        paths.push_back(test::tempDir() +
                        QStringLiteral("/threads-%1%2")
                            .arg(QString::fromLatin1(picture.name), QString::fromLatin1(picture.suffix)));
        ASSERT_TRUE(test::writeFile(paths.back(), damaged));
        wholes.push_back(loadImageData(damaged));
    }
    for (const QString& path : paths)
        ASSERT_TRUE(settle(path));
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 6; ++i) {
                const size_t file = size_t(t + i) % paths.size();
                const QRect& rect = kRects[size_t(t * 3 + i) % std::size(kRects)];
                const ImageLoad part = loadImageRegion(paths[file], rect);
                if (!part.ok() || part.incomplete != wholes[file].incomplete ||
                    part.image != wholes[file].image.copy(rect))
                    ++wrong;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong, 0);
}

// A file changed in place between two rectangles, its length and modification time put back
// (damaged where it was sound, or mended), is checked anew: the second rectangle, above the
// damage, shows the file as it is now, with its note.
TEST(CheckedPictureFiles, AFileChangedInPlaceBetweenRectanglesIsCheckedAnew)
{
    const QRect top(0, 0, kW, 16);
    for (const Picture& picture : kPictures) {
        const auto [sound, damaged] = picture.make();
        ASSERT_FALSE(damaged.isEmpty());
        const QString path = test::tempDir() + QStringLiteral("/changed") + QString::fromLatin1(picture.suffix);
        for (const bool mended : {false, true}) {
            SCOPED_TRACE(std::string(picture.name) + (mended ? " mended" : " damaged"));
            const QByteArray& before = mended ? damaged : sound;
            const QByteArray& after = mended ? sound : damaged;
            ASSERT_TRUE(test::writeFile(path, before));
            ASSERT_TRUE(settle(path));
            const ImageLoad first = loadImageRegion(path, top);
            ASSERT_TRUE(first.ok());
            EXPECT_EQ(first.incomplete, loadImageData(before).incomplete);
            ASSERT_TRUE(rewriteInPlace(path, after));
            const ImageLoad now = loadImageData(after);
            ASSERT_NE(now.incomplete, first.incomplete);
            const ImageLoad second = loadImageRegion(path, top);
            ASSERT_TRUE(second.ok());
            EXPECT_EQ(second.incomplete, now.incomplete);
            EXPECT_EQ(second.image, now.image.copy(top));
            const ImageLoad wholeNow = loadImage(path);
            EXPECT_EQ(wholeNow.incomplete, now.incomplete);
            EXPECT_EQ(wholeNow.image, now.image);
        }
    }
}

} // namespace
} // namespace zv
