#include "app/web/exhibition/records/pdsrecords.h"

#include "platform/fs/pathjoin.h"

#include <algorithm>

namespace zv {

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
    PdsPages.fill(EmptyPdsPage());
    PdsPictures.fill(EmptyPdsPicture());
}

int PdsAlbum::PicN() const
{
    if (!AlbumRecord || !AlbumPics)
        return 0;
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
    QString digits = QString::number(page + 1);
    for (QChar& c : digits)
        c = QChar(c.unicode() - u'0' + u'０');
    return QStringLiteral("その－") + digits;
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
        if ((*album.AlbumPics)[size_t(i)].FileType == QLatin1String("avi"))
            return i;
    }
    return n;
}

int DefaultPageCount(int picN)
{
    return picN <= 0 ? 0 : (picN + kPdsPicturesPerPage - 1) / kPdsPicturesPerPage;
}

void SetDefaultPdsSettings(PdsRecords& records, const PdsAlbum& album)
{
    PdsSettings& s = records.PdsInfo;
    s = PdsSettings{};
    s.RootFolder = childPath(album.PdsBaseFolder, QStringLiteral("My HomePages"));
    s.PicCount = int16_t(DefaultPicCount(album));
    // The pages that hold the exhibited pictures: with a movie in the album, the pages
    // its pictures would have filled would stay empty and still be built.
    records.PageCount = int16_t(DefaultPageCount(s.PicCount));

    const QString comment = album.AlbumRecord ? album.AlbumRecord->AlbComment : QString();
    int left = s.PicCount;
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

} // namespace zv
