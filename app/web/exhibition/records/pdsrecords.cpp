/*
 * Builds default and empty records, answers picture lookups against the album, and spreads
 * pictures over thumbnail pages of eight. SetDefaultPdsSettings combines DefaultPicCount,
 * DefaultPageCount and DefaultPdsPicture to fill every record, while AppendToPages serves the
 * loader when an album gains pictures. Every PdsAlbum lookup is bounded by PicN, which is 0 unless
 * both album pointers are set.
 */
#include "app/web/exhibition/records/pdsrecords.h"
#include "control/base/olevariant.h"

#include "platform/fs/pathjoin.h"

#include <algorithm>

namespace zv {

// Fields not set here already default to 0 or empty, so setting these is enough.
PdsPictureSetting EmptyPdsPicture()
{
    PdsPictureSetting p;
    p.FileName.clear();
    p.PicSizeMm = 0;
    p.FrameSizeMm = 0;
    p.MatBevelMm = 0;
    p.MatBevelColor = 0;
    p.SizeName.clear();
    p.TitleFontPercent = 0;
    p.CommentWidthPercent = {};
    p.CommentFontPercent = {};
    p.CommentVPos = {};
    p.BgColor = 0;
    p.SpareText.clear();
    p.FrameShape = 0;
    p.FrameWidthMm = 0;
    p.FitFrameToPicture = 0;
    p.FrameAspect = 0;
    p.MatColor = 0;
    return p;
}

PdsPageSetting EmptyPdsPage()
{
    PdsPageSetting p;
    p.TitleBackColor = 0;
    p.TopCommentFontPercent = 0;
    p.ButtonFontPercent = 0;
    p.BgColor = 0;
    return p;
}

PdsRecords::PdsRecords()
{
    // Entries start empty rather than at the struct defaults, so records never loaded or defaulted
    // hold no picture or page settings.
    PdsPages.fill(EmptyPdsPage());
    PdsPictures.fill(EmptyPdsPicture());
}

int PdsAlbum::PicN() const
{
    if (!AlbumRecord || !AlbumPics)
        return 0;
    // fileNameOf and pictureNamed index AlbumPics only below this value.
    return std::clamp(int(AlbumRecord->PicN), 0, orvi::kMaxPictures);
}

QString PdsAlbum::fileNameOf(int n) const
{
    if (n < 1 || n > PicN())
        return {};
    return (*AlbumPics)[size_t(n - 1)].FileName;
}

int PdsAlbum::pictureNamed(const QString& fileName) const
{
    // An empty name matches nothing, so a blank stored file name never maps to a picture whose
    // FileName is empty.
    if (fileName.isEmpty())
        return 0;
    const int n = PicN();
    for (int i = 0; i < n; ++i) {
        if ((*AlbumPics)[size_t(i)].FileName == fileName)
            return i + 1;
    }
    return 0;
}

QString DefaultPageTitle(int page)
{
    return QStringLiteral("その－") + ToFullWidthDigits(page + 1);
}

PdsPictureSetting DefaultPdsPicture(const PdsAlbum& album, int k)
{
    PdsPictureSetting p;
    p.FileName = album.fileNameOf(k + 1);
    return p;
}

int DefaultPicCount(const PdsAlbum& album)
{
    const int n = album.PicN();
    for (int i = 0; i < n; ++i) {
        // An album of jpg, jpg, avi, jpg gives 2, leaving the pictures from the first movie on
        // unexhibited.
        if ((*album.AlbumPics)[size_t(i)].FileType == QLatin1String("avi"))
            return i;
    }
    return n;
}

int DefaultPageCount(int picN)
{
    // 17 pictures give (17 + 7) / 8 = 3 pages.
    return picN <= 0 ? 0 : (picN + kPdsPicturesPerPage - 1) / kPdsPicturesPerPage;
}

void SetDefaultPdsSettings(PdsRecords& records, const PdsAlbum& album)
{
    PdsSettings& s = records.PdsInfo;
    s = PdsSettings{};
    s.RootFolder = childPath(album.PdsBaseFolder, QStringLiteral("My HomePages"));
    // A default the information file cannot hold (a home folder "/home/rené") would make
    // every save fail: the user picks a root folder instead.
    if (!orvi::isStorableText(s.RootFolder))
        s.RootFolder.clear();
    s.PicCount = int16_t(DefaultPicCount(album));
    // The pages that hold the exhibited pictures: with a movie in the album, the pages
    // its pictures would have filled would stay empty and still be built.
    records.PageCount = int16_t(DefaultPageCount(s.PicCount));

    const QString comment = album.AlbumRecord ? album.AlbumRecord->AlbComment : QString();
    int left = s.PicCount;
    // Page 150 is left out here and emptied below. With PicCount 19 the pages take 8, 8, 3, then 0
    // for the rest. ThumbsPerRow is at most 4, so a page of 3 has 3 in a row.
    for (int p = 0; p < kPdsMaxPages - 1; ++p) {
        PdsPageSetting& page = records.PdsPages[size_t(p)];
        page = PdsPageSetting{};
        page.SubTitle = DefaultPageTitle(p);
        page.ButtonTitle = page.SubTitle;
        page.TopComment = comment;
        page.ThumbCount = int16_t(std::min(left, kPdsPicturesPerPage));
        page.ThumbsPerRow = std::min<int16_t>(page.ThumbCount, 4);
        left -= page.ThumbCount;
    }
    records.PdsPages[kPdsMaxPages - 1] = EmptyPdsPage();
    for (int k = 0; k < kPdsMaxPictures; ++k)
        records.PdsPictures[size_t(k)] = k < s.PicCount ? DefaultPdsPicture(album, k) : EmptyPdsPicture();
}

int AppendToPages(std::array<PdsPageSetting, kPdsMaxPages>& pages, int last, int added)
{
    int p = last;
    // take is the room left on page last, never below 0 even when a page already holds more than
    // 8. With 2 thumbnails there and 10 added, take is 6, then a new page of 4 follows, returning
    // last + 2.
    const int take = std::min(added, std::max(0, kPdsPicturesPerPage - pages[size_t(p)].ThumbCount));
    pages[size_t(p)].ThumbCount = int16_t(pages[size_t(p)].ThumbCount + take);
    pages[size_t(p)].ThumbsPerRow = 4;
    added -= take;
    while (added > 0) {
        if (++p >= kPdsMaxPages)
            return 0;
        const int n = std::min(added, kPdsPicturesPerPage);
        pages[size_t(p)].ThumbCount = int16_t(n);
        pages[size_t(p)].ThumbsPerRow = 4;
        added -= n;
    }
    return p + 1;
}

QString ToFullWidthDigits(const QString& value)
{
    const QString digits = value.trimmed();
    if (digits.isEmpty())
        return {};
    QString out;
    out.reserve(digits.size());
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
        // U+FF10 is the full-width digit zero, so '7' becomes U+FF17.
        out += QChar(0xFF10 + (c.unicode() - '0'));
    }
    return out;
}

QString ToFullWidthDigits(int value)
{
    // Negative values give empty, as their minus sign would in the text form.
    return value < 0 ? QString() : ToFullWidthDigits(QString::number(value));
}

bool IsValidFilePrefix(const QString& prefix)
{
    for (const QChar c : prefix) {
        const char16_t u = c.unicode();
        // Each UTF-16 unit is tested, so any non-ASCII character fails.
        const bool ok =
            u == '-' || u == '.' || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        if (!ok)
            return false;
    }
    return true;
}

} // namespace zv
