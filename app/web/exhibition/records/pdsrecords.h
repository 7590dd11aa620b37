#pragma once
// The settings of an album's exhibition site: the site-wide settings, one record for each
// thumbnail page and one for each exhibited picture, kept by the site editor while it is
// open and read by the site builder. The field names are the stored file's; three-element
// fields are indexed by screen class F, E, L in that order. Colours are Long values with
// red in the low byte. A picture number is a 1-based album picture number, 0 for none.
//
// Invariants the editor keeps (and the reader restores):
// - 0 <= PicCount <= 300, and picture entry k below PicCount belongs to album picture k+1;
// - 0 <= PageCount <= 151, the ThumbCount values of pages 0 to PageCount - 1 add up to
//   PicCount, and each page shows the pictures that follow those of the pages before it;
// - entries beyond the counts take no part in the site but are kept in the file.

#include "control/base/albuminfo.h"
#include "control/base/pictureinfo.h"
#include "control/base/readtexts.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace zv {

inline constexpr int kPdsMaxPages = 151;
inline constexpr int kPdsMaxPictures = 300;
inline constexpr int kPdsPicturesPerPage = 8; // pictures a default page takes
inline constexpr int kPdsScreenClasses = 3;   // F, E, L
inline constexpr int kPdsDefaultReferenceSize = 650;

using PdsTriple16 = std::array<int16_t, kPdsScreenClasses>;
using PdsTripleSingle = std::array<float, kPdsScreenClasses>;

struct PdsSettings
{
    QString RootFolder;  // folder the site is built in
    QString TopLinkFile; // page (a full path) the site's top link leads to
    QString FilePrefix = QStringLiteral("pic-");
    int16_t PicCount = 0; // the exhibition shows album pictures 1 to PicCount
    int16_t ThumbLogoPicNo = 0;
    QString ThumbLogoFile = QStringLiteral("pds_slogo.gif");
    int16_t DispLogoPicNo = 0;
    QString DispLogoFile = QStringLiteral("pds_dlogo.gif");
    float AlbumTitleFontPercent = 100.0f;
    float SpareSingle = 70.0f; // kept in the file; nothing uses it
    int16_t ReferenceSize = kPdsDefaultReferenceSize;
    float SizeExponent = 0.5f;
    QString CopyrightText = QStringLiteral(" @ *** *** All Rights Reserved.");
    int16_t FrameWidthMode = 0; // 1 = a ready-made frame's border grows with the picture
    int32_t TotalSiteBytes = 0; // bytes written by the last complete build
    int16_t AutoCommentLayout = 1;

    bool operator==(const PdsSettings&) const = default;
};

struct PdsPageSetting
{
    int32_t TitleBackColor = 0xFFFFFF;
    QString SubTitle;
    QString TopComment;
    int16_t TopCommentFontPercent = 100;
    QString ButtonTitle;
    QString ButtonSubTitle;
    int16_t ButtonFontPercent = 100;
    int16_t ThumbCount = 0;
    int16_t ThumbsPerRow = 0;
    int16_t BgPicNo = 0;
    QString BgPicFile;  // FileName of album picture BgPicNo, written on save
    QString BgSiteFile; // the background's name inside the site, set by the builder
    int32_t BgColor = 0xFFFFFF;

    bool operator==(const PdsPageSetting&) const = default;
};

// RGB(r, g, b) as the records store colours.
constexpr int32_t pdsRgb(int r, int g, int b)
{
    return int32_t(r | (g << 8) | (b << 16));
}

struct PdsPictureSetting
{
    QString FileName; // the key by which the reader finds the album picture again
    int16_t PicSizeMm = 320;
    int16_t FramePicNo = 0; // 0 = a ready-made frame ("既製")
    QString FramePicFile;
    int16_t FrameSizeMm = 450;
    int16_t MatBevelMm = 3;
    int32_t MatBevelColor = pdsRgb(192, 192, 192);
    QString SizeName = QStringLiteral("F4(32×23cm)");
    float TitleFontPercent = 100.0f;
    PdsTriple16 CommentWidthPercent{98, 98, 98};
    PdsTriple16 FrameTopGapPx{0, 0, 0};
    PdsTripleSingle CommentFontPercent{100.0f, 100.0f, 100.0f};
    PdsTriple16 CommentVPos{1, 1, 1}; // 0 top, 1 middle, 2 bottom
    PdsTriple16 CommentHPos{0, 0, 0}; // 0 left, 1 centre, 2 right
    int16_t BgPicNo = 0;
    QString BgPicFile;
    QString BgSiteFile;
    int32_t BgColor = pdsRgb(238, 238, 238);
    PdsTriple16 PicW{};
    PdsTriple16 EnlargedW{};
    PdsTriple16 PicH{};
    PdsTriple16 EnlargedH{};
    QString SpareText = QStringLiteral("0"); // kept in the file; nothing uses it
    PdsTriple16 FramedW{};
    PdsTriple16 FramedH{};
    int16_t ThumbImageW = 0;
    int16_t ThumbImageH = 0;
    int16_t FrameShape = 3;    // frame bitmap pds_frame<digit>.bmp, 0 to 7
    int16_t FrameWidthMm = 17; // 0 to 100
    int16_t FitFrameToPicture = 1;
    float FrameAspect = 1.33f;
    int16_t FrameContrast = 0;   // -1000 to 1000
    int16_t FrameHue = 0;        // -180 to 180
    int16_t FrameSaturation = 0; // -1000 to 1000
    int16_t NoMat = 0;
    int32_t MatColor = pdsRgb(238, 238, 238);

    bool operator==(const PdsPictureSetting&) const = default;
};

// An entry that belongs to no picture or page: numbers 0, texts empty.
PdsPictureSetting EmptyPdsPicture();
PdsPageSetting EmptyPdsPage();

// Everything the editor keeps for one album's site. Large: keep it on the heap.
struct PdsRecords
{
    PdsSettings PdsInfo;
    int16_t PageCount = 0;
    std::array<PdsPageSetting, kPdsMaxPages> PdsPages;
    std::array<PdsPictureSetting, kPdsMaxPictures> PdsPictures;
    // The bytes of texts read from the file that would not be written back the same way
    // (a damaged byte), so that saving an unchanged text keeps what it read.
    orvi::ReadTexts ReadBytes;
    // The signature the file was read with: only its first characters tell the file, and
    // the others (which may hold a word of their own) are written back as they were read.
    QByteArray ReadSignature;

    PdsRecords();
};

// The album as the editor sees it: copies of the album's records and its information
// folder. AlbumRecord is written to when a save copies the first page's comment into it.
struct PdsAlbum
{
    orvi::AlbumInfo* AlbumRecord = nullptr;
    const orvi::PictureTable* AlbumPics = nullptr;
    QString AlbSFolder;    // the album's information sub-folder; empty for none
    QString PdsBaseFolder; // the site's default root lies below it

    int PicN() const;
    // FileName of album picture n (1-based); empty outside 1 to PicN.
    QString fileNameOf(int n) const;
    // The first album picture (1-based) named so; 0 for none.
    int pictureNamed(const QString& fileName) const;
};

// "その－" and the page's 1-based number in full-width digits.
QString DefaultPageTitle(int page);

// The defaults of album picture k+1 (k 0 to 299).
PdsPictureSetting DefaultPdsPicture(const PdsAlbum& album, int k);
// The number of album pictures before the first movie ("avi"); all of them without one.
int DefaultPicCount(const PdsAlbum& album);
// Every record to its defaults for the album: settings, PageCount, pages 0 to 149 and
// pictures 0 to PicCount - 1; page 150 and the pictures beyond are emptied.
void SetDefaultPdsSettings(PdsRecords& records, const PdsAlbum& album);

// The page count of an album of picN pictures: picN / 8 rounded up.
int DefaultPageCount(int picN);

// Adds `added` pictures (at least 1) after those of pages 0 to `last`: page `last` up to 8,
// then 8 a page, all of them with 4 in a row. The new page count, or 0 when they would need
// a page beyond the last entry (the pages are then left part-filled).
int AppendToPages(std::array<PdsPageSetting, kPdsMaxPages>& pages, int last, int added);

// "１２" for 12: each decimal digit as its full-width form. Empty for a text that is empty
// or holds anything but the digits 0 to 9 (blanks around them are allowed).
QString ToFullWidthDigits(const QString& value);
QString ToFullWidthDigits(int value);

// True when the prefix holds only "-", ".", 0-9, A-Z and a-z (the empty text too).
bool IsValidFilePrefix(const QString& prefix);

} // namespace zv
