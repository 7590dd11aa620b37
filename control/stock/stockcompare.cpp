/*
 * Compares an album folder's information with that of a stock row's folder. StockMatchesAlbum
 * opens both sides through StockAlbumInfo::open and asks recordsMatch whether the album fields and
 * each used picture record agree. CompareAlbumWithStock opens both sides the same way and lists
 * the album folder's picture files. It notes for each file whether a corrected file exists on each
 * side, then hands this to decide for a -1, 0 or 1 verdict. A side that cannot be found or read
 * gives false or -1.
 */
#include "control/stock/stockcompare.h"

#include "control/base/controlsetup.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "control/stock/stockalbuminfo.h"
#include "control/stock/stockrows.h"
#include "platform/fs/dirlookup.h"

#include <QMetaType>

#include <algorithm>
#include <memory>

namespace orvi {

namespace {

int usedCount(const AlbumInfo& album)
{
    // A negative or oversized PicN is clamped, so the loops never index outside the table: PicN -3
    // compares no records, and kMaxPictures+5 compares kMaxPictures.
    return std::clamp<int>(album.PicN, 0, kMaxPictures);
}

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isNumeric(const QVariant& v)
{
    // Bool and character types count as numbers, so true equals 1 in sameValue.
    switch (v.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::Bool:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar:
        return true;
    default:
        return false;
    }
}

bool isEmptyValue(const QVariant& v)
{
    // Only an invalid QVariant is empty; a QVariant holding an empty text is valid and reaches the
    // string comparison in sameValue.
    return !v.isValid();
}

// Spare values compared as values: numbers by value, texts without regard to case, an
// empty value equal to 0 and to the empty text.
bool sameValue(const QVariant& a, const QVariant& b)
{
    // Worked cases: invalid against Int 0 is true, invalid against "" is true, Int 3 against
    // Double 3.0 is true, and "ab" against "AB" is true. Int 3 against the text "3" is false,
    // because mixed kinds fall through to false.
    if (isEmptyValue(a) && isEmptyValue(b))
        return true;
    if (isEmptyValue(a) || isEmptyValue(b)) {
        const QVariant& other = isEmptyValue(a) ? b : a;
        if (isNumeric(other))
            return other.toDouble() == 0.0;
        if (other.typeId() == QMetaType::QString)
            return other.toString().isEmpty();
        return false;
    }
    if (isNumeric(a) && isNumeric(b))
        return a.toDouble() == b.toDouble();
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return sameText(a.toString(), b.toString());
    return false;
}

// "Their difference is 0": both must read as numbers (an empty value is 0).
bool zeroDifference(const QVariant& a, const QVariant& b)
{
    auto number = [](const QVariant& v, bool& ok) {
        if (isEmptyValue(v)) {
            ok = true;
            return 0.0;
        }
        // Unlike sameValue, a text that parses as a number counts here, so "3" and Int 3 differ by
        // 0. A text that does not parse, such as "x", fails even against itself.
        return v.toDouble(&ok);
    };
    bool okA = false;
    bool okB = false;
    const double x = number(a, okA);
    const double y = number(b, okB);
    return okA && okB && x - y == 0.0;
}

bool picturesMatch(const PictureInfo& a, const PictureInfo& b)
{
    // Texts compare without regard to case, OpPicInfo3 by sameValue and OpPicInfo0..2 by
    // zeroDifference; every other field compares with ==.
    return sameText(a.Comment, b.Comment) && sameText(a.FileName, b.FileName) && sameText(a.FileType, b.FileType) &&
           sameText(a.OriginFileName, b.OriginFileName) && sameText(a.Title, b.Title) &&
           sameValue(a.OpPicInfo3, b.OpPicInfo3) && a.Contrast == b.Contrast && a.FileSize == b.FileSize &&
           a.Fliped == b.Fliped && a.Gamma == b.Gamma && a.PicHeight == b.PicHeight && a.Hue == b.Hue &&
           a.Intensity == b.Intensity && a.ModFileSize == b.ModFileSize && a.ModifiedDate == b.ModifiedDate &&
           a.NonOverScan == b.NonOverScan && a.PicModified == b.PicModified && a.RotAngle == b.RotAngle &&
           a.Saturation == b.Saturation && a.Sharpen == b.Sharpen && a.TakeDate == b.TakeDate &&
           a.TrimBackColor == b.TrimBackColor && a.Triming == b.Triming && a.PicWidth == b.PicWidth &&
           zeroDifference(a.OpPicInfo0, b.OpPicInfo0) && zeroDifference(a.OpPicInfo1, b.OpPicInfo1) &&
           zeroDifference(a.OpPicInfo2, b.OpPicInfo2);
}

// Files of the listing that no record 0..PicN-1 of the side names.
int filesLeftOut(const QStringList& fileNames, const AlbumInfo& album, const PictureTable& pictures)
{
    const int n = usedCount(album);
    int left = 0;
    for (const QString& name : fileNames) {
        bool named = false;
        for (int i = 0; i < n && !named; ++i)
            named = sameText(pictures[i].FileName, name);
        if (!named)
            ++left;
    }
    return left;
}

int correctedMismatches(const QStringList& fileNames, const StockCompare::Side& side)
{
    const int n = usedCount(*side.album);
    int mismatches = 0;
    for (int i = 0; i < n; ++i) {
        const PictureInfo& pic = (*side.pictures)[i];
        for (int f = 0; f < fileNames.size(); ++f) {
            // Only records whose FileName appears in the listing are counted. The index f steps
            // through corrected in line with the listing, and a missing entry reads as no
            // corrected file. Example: a record with PicModified set whose file has no corrected
            // copy adds one mismatch.
            if (sameText(pic.FileName, fileNames[f])) {
                const bool copy = f < side.corrected.size() && side.corrected[f];
                if (pic.PicModified != copy)
                    ++mismatches;
                break;
            }
        }
    }
    return mismatches;
}

int modifiedCount(const PictureTable& pictures, int n)
{
    int count = 0;
    for (int i = 0; i < n; ++i)
        count += pictures[i].PicModified ? 1 : 0;
    return count;
}

} // namespace

bool StockCompare::recordsMatch(const AlbumInfo& albumA, const PictureTable& picturesA, const AlbumInfo& albumB,
                                const PictureTable& picturesB)
{
    if (!sameText(albumA.AlbComment, albumB.AlbComment) || !sameText(albumA.AlbTitle, albumB.AlbTitle) ||
        albumA.AlbDate != albumB.AlbDate || !sameValue(albumA.ExAlbInfo0, albumB.ExAlbInfo0) ||
        !sameValue(albumA.ExAlbInfo1, albumB.ExAlbInfo1) || albumA.IndexPicNo != albumB.IndexPicNo ||
        albumA.PicN != albumB.PicN || albumA.ReadOnlyAlb != albumB.ReadOnlyAlb)
        return false;
    // PicN was found equal above, so the same count bounds both tables.
    const int n = usedCount(albumA);
    for (int i = 0; i < n; ++i) {
        if (!picturesMatch(picturesA[i], picturesB[i]))
            return false;
    }
    return true;
}

bool StockCompare::StockMatchesAlbum(ControlState& state, const QString& albumFolder, int row)
{
    const QString stockFolder = StockRows::stockFolderOfRow(state, row);
    // If either folder is missing, the result is false and nothing is opened.
    if (albumFolder.isEmpty() || stockFolder.isEmpty() || SafeDir(albumFolder, kMaskHiddenFolders).isEmpty() ||
        SafeDir(stockFolder, kMaskHiddenFolders).isEmpty())
        return false;
    AlbumInfo album;
    AlbumInfo stock;
    // The picture tables live on the heap and are freed on every early return.
    auto albumPictures = std::make_unique<PictureTable>();
    auto stockPictures = std::make_unique<PictureTable>();
    if (StockAlbumInfo::open(state, albumFolder, album, *albumPictures) <= 0)
        return false;
    if (StockAlbumInfo::open(state, stockFolder, stock, *stockPictures) <= 0)
        return false;
    return recordsMatch(album, *albumPictures, stock, *stockPictures);
}

int16_t StockCompare::CompareAlbumWithStock(ControlState& state, const QString& albumFolder, int row)
{
    const QString stockFolder = StockRows::stockFolderOfRow(state, row);
    // Here the album folder is looked up with kMaskSystemFolders, not kMaskHiddenFolders as in
    // StockMatchesAlbum.
    if (albumFolder.isEmpty() || stockFolder.isEmpty() || SafeDir(albumFolder, kMaskSystemFolders).isEmpty() ||
        SafeDir(stockFolder, kMaskHiddenFolders).isEmpty())
        return -1;
    AlbumInfo album;
    AlbumInfo stock;
    auto albumPictures = std::make_unique<PictureTable>();
    auto stockPictures = std::make_unique<PictureTable>();
    if (StockAlbumInfo::open(state, albumFolder, album, *albumPictures) <= 0)
        return -1;
    if (StockAlbumInfo::open(state, stockFolder, stock, *stockPictures) <= 0)
        return -1;

    QList<zv::DirEntry> entries;
    if (!zv::dirList(childPath(albumFolder, QStringLiteral("*.*")), kMaskFiles, entries).ok())
        return -1;
    QStringList names;
    Side albumSide{&album, albumPictures.get(), {}};
    Side stockSide{&stock, stockPictures.get(), {}};
    // An empty path counts as no corrected file.
    auto exists = [](const QString& path) { return !path.isEmpty() && !SafeDir(path, kMaskHiddenFiles).isEmpty(); };
    for (const zv::DirEntry& e : entries) {
        // Only picture files are kept. names and both corrected lists grow together, so one index
        // refers to the same file in all three.
        if (!isPicExtension(state, e.name))
            continue;
        const QString path = childPath(albumFolder, e.name);
        names.append(e.name);
        albumSide.corrected.append(
            exists(GetCurrentRotatedFilePath(albumFolder, path, state.PicExt, state.B_AviExcuteEnable)));
        stockSide.corrected.append(
            exists(GetCurrentRotatedFilePath(stockFolder, path, state.PicExt, state.B_AviExcuteEnable)));
    }
    return decide(names, albumSide, stockSide);
}

int16_t StockCompare::decide(const QStringList& fileNames, const Side& albumSide, const Side& stockSide)
{
    // The tests run in order and the first difference decides. More listed files left out, then
    // more corrected-flag mismatches, give -1 when the album side has more; more modified records
    // give -1 when the stock side has more. Example: 5 pictures are listed, the album names 4 and
    // the stock names 5, so leftAlbum 1 > leftStock 0 gives -1. With no pictures listed, only
    // titles and comments decide.
    if (!fileNames.isEmpty()) {
        const int leftAlbum = filesLeftOut(fileNames, *albumSide.album, *albumSide.pictures);
        const int leftStock = filesLeftOut(fileNames, *stockSide.album, *stockSide.pictures);
        if (leftAlbum != leftStock)
            return leftAlbum > leftStock ? -1 : 0;
        const int mismatchAlbum = correctedMismatches(fileNames, albumSide);
        const int mismatchStock = correctedMismatches(fileNames, stockSide);
        if (mismatchAlbum != mismatchStock)
            return mismatchAlbum > mismatchStock ? -1 : 0;
        // The album side's count bounds both sides.
        const int n = usedCount(*albumSide.album);
        const int modifiedAlbum = modifiedCount(*albumSide.pictures, n);
        const int modifiedStock = modifiedCount(*stockSide.pictures, n);
        if (modifiedAlbum != modifiedStock)
            return modifiedStock > modifiedAlbum ? -1 : 0;
    }
    const AlbumInfo& a = *albumSide.album;
    const AlbumInfo& s = *stockSide.album;
    // Whether a title is present is weighed before whether a comment is. An album with a title
    // against a stock without one gives 0, and the reverse gives 1; if both have or lack each
    // field, the result is 0.
    if (!a.AlbTitle.isEmpty() && s.AlbTitle.isEmpty())
        return 0;
    if (a.AlbTitle.isEmpty() && !s.AlbTitle.isEmpty())
        return 1;
    if (!a.AlbComment.isEmpty() && s.AlbComment.isEmpty())
        return 0;
    if (a.AlbComment.isEmpty() && !s.AlbComment.isEmpty())
        return 1;
    return 0;
}

} // namespace orvi
