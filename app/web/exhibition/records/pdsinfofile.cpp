/*
 * Reads and writes the exhibition settings file as one fixed sequence: signature, site settings,
 * page count, then every page record and every picture record, each field passed through
 * RecordReader or RecordWriter in the same order on both sides. Loading decodes the whole file,
 * then fits it to the album. Stored picture settings are matched to the album's pictures by file
 * name, page thumbnail counts are cut or extended to the new picture count, and picture numbers
 * are recomputed from the stored file names. Saving first writes each picture number's current
 * file name beside it, then encodes the records and writes the file atomically.
 */
#include "app/web/exhibition/records/pdsinfofile.h"

#include "control/base/recordreader.h"
#include "control/base/recordwriter.h"
#include "control/base/signature.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/regularfile.h"
#include "platform/fs/safewrite.h"

#include <QFile>

#include <algorithm>
#include <memory>
#include <vector>

namespace zv {

namespace {

// Far beyond any file the editor writes (every text at most a few hundred bytes), yet
// small enough that a stray huge file under this name is not read into memory.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

// Elements go in F, E, L order, and the write overloads below keep the same order.
void readTriple(orvi::RecordReader& in, PdsTriple16& t)
{
    for (auto& v : t)
        v = in.readInt16();
}

void readTriple(orvi::RecordReader& in, PdsTripleSingle& t)
{
    for (auto& v : t)
        v = in.readSingle();
}

void writeTriple(orvi::RecordWriter& out, const PdsTriple16& t)
{
    for (auto v : t)
        out.writeInt16(v);
}

void writeTriple(orvi::RecordWriter& out, const PdsTripleSingle& t)
{
    for (auto v : t)
        out.writeSingle(v);
}

// The field order here is the file's layout. Each field must sit where writeSettings writes it, or
// every later field is read from the wrong bytes. pdstpr_pn relies on the settings coming directly
// after the signature.
void readSettings(orvi::RecordReader& in, PdsSettings& s)
{
    s.RootFolder = in.readText();
    s.TopLinkFile = in.readText();
    s.FilePrefix = in.readText();
    s.PicCount = in.readInt16();
    s.ThumbLogoPicNo = in.readInt16();
    s.ThumbLogoFile = in.readText();
    s.DispLogoPicNo = in.readInt16();
    s.DispLogoFile = in.readText();
    s.AlbumTitleFontPercent = in.readSingle();
    s.SpareSingle = in.readSingle();
    s.ReferenceSize = in.readInt16();
    s.SizeExponent = in.readSingle();
    s.CopyrightText = in.readText();
    s.FrameWidthMode = in.readInt16();
    s.TotalSiteBytes = in.readInt32();
    s.AutoCommentLayout = in.readInt16();
}

void writeSettings(orvi::RecordWriter& out, const PdsSettings& s)
{
    out.writeText(s.RootFolder);
    out.writeText(s.TopLinkFile);
    out.writeText(s.FilePrefix);
    out.writeInt16(s.PicCount);
    out.writeInt16(s.ThumbLogoPicNo);
    out.writeText(s.ThumbLogoFile);
    out.writeInt16(s.DispLogoPicNo);
    out.writeText(s.DispLogoFile);
    out.writeSingle(s.AlbumTitleFontPercent);
    out.writeSingle(s.SpareSingle);
    out.writeInt16(s.ReferenceSize);
    out.writeSingle(s.SizeExponent);
    out.writeText(s.CopyrightText);
    out.writeInt16(s.FrameWidthMode);
    out.writeInt32(s.TotalSiteBytes);
    out.writeInt16(s.AutoCommentLayout);
}

void readPage(orvi::RecordReader& in, PdsPageSetting& p)
{
    p.TitleBackColor = in.readInt32();
    p.SubTitle = in.readText();
    p.TopComment = in.readText();
    p.TopCommentFontPercent = in.readInt16();
    p.ButtonTitle = in.readText();
    p.ButtonSubTitle = in.readText();
    p.ButtonFontPercent = in.readInt16();
    p.ThumbCount = in.readInt16();
    p.ThumbsPerRow = in.readInt16();
    p.BgPicNo = in.readInt16();
    p.BgPicFile = in.readText();
    p.BgSiteFile = in.readText();
    p.BgColor = in.readInt32();
}

void writePage(orvi::RecordWriter& out, const PdsPageSetting& p)
{
    out.writeInt32(p.TitleBackColor);
    out.writeText(p.SubTitle);
    out.writeText(p.TopComment);
    out.writeInt16(p.TopCommentFontPercent);
    out.writeText(p.ButtonTitle);
    out.writeText(p.ButtonSubTitle);
    out.writeInt16(p.ButtonFontPercent);
    out.writeInt16(p.ThumbCount);
    out.writeInt16(p.ThumbsPerRow);
    out.writeInt16(p.BgPicNo);
    out.writeText(p.BgPicFile);
    out.writeText(p.BgSiteFile);
    out.writeInt32(p.BgColor);
}

// Same order as writePicture. The triples sit between scalar fields, so moving one shifts
// everything that follows.
void readPicture(orvi::RecordReader& in, PdsPictureSetting& p)
{
    p.FileName = in.readText();
    p.PicSizeMm = in.readInt16();
    p.FramePicNo = in.readInt16();
    p.FramePicFile = in.readText();
    p.FrameSizeMm = in.readInt16();
    p.MatBevelMm = in.readInt16();
    p.MatBevelColor = in.readInt32();
    p.SizeName = in.readText();
    p.TitleFontPercent = in.readSingle();
    readTriple(in, p.CommentWidthPercent);
    readTriple(in, p.FrameTopGapPx);
    readTriple(in, p.CommentFontPercent);
    readTriple(in, p.CommentVPos);
    readTriple(in, p.CommentHPos);
    p.BgPicNo = in.readInt16();
    p.BgPicFile = in.readText();
    p.BgSiteFile = in.readText();
    p.BgColor = in.readInt32();
    readTriple(in, p.PicW);
    readTriple(in, p.EnlargedW);
    readTriple(in, p.PicH);
    readTriple(in, p.EnlargedH);
    p.SpareText = in.readText();
    readTriple(in, p.FramedW);
    readTriple(in, p.FramedH);
    p.ThumbImageW = in.readInt16();
    p.ThumbImageH = in.readInt16();
    p.FrameShape = in.readInt16();
    p.FrameWidthMm = in.readInt16();
    p.FitFrameToPicture = in.readInt16();
    p.FrameAspect = in.readSingle();
    p.FrameContrast = in.readInt16();
    p.FrameHue = in.readInt16();
    p.FrameSaturation = in.readInt16();
    p.NoMat = in.readInt16();
    p.MatColor = in.readInt32();
}

void writePicture(orvi::RecordWriter& out, const PdsPictureSetting& p)
{
    out.writeText(p.FileName);
    out.writeInt16(p.PicSizeMm);
    out.writeInt16(p.FramePicNo);
    out.writeText(p.FramePicFile);
    out.writeInt16(p.FrameSizeMm);
    out.writeInt16(p.MatBevelMm);
    out.writeInt32(p.MatBevelColor);
    out.writeText(p.SizeName);
    out.writeSingle(p.TitleFontPercent);
    writeTriple(out, p.CommentWidthPercent);
    writeTriple(out, p.FrameTopGapPx);
    writeTriple(out, p.CommentFontPercent);
    writeTriple(out, p.CommentVPos);
    writeTriple(out, p.CommentHPos);
    out.writeInt16(p.BgPicNo);
    out.writeText(p.BgPicFile);
    out.writeText(p.BgSiteFile);
    out.writeInt32(p.BgColor);
    writeTriple(out, p.PicW);
    writeTriple(out, p.EnlargedW);
    writeTriple(out, p.PicH);
    writeTriple(out, p.EnlargedH);
    out.writeText(p.SpareText);
    writeTriple(out, p.FramedW);
    writeTriple(out, p.FramedH);
    out.writeInt16(p.ThumbImageW);
    out.writeInt16(p.ThumbImageH);
    out.writeInt16(p.FrameShape);
    out.writeInt16(p.FrameWidthMm);
    out.writeInt16(p.FitFrameToPicture);
    out.writeSingle(p.FrameAspect);
    out.writeInt16(p.FrameContrast);
    out.writeInt16(p.FrameHue);
    out.writeInt16(p.FrameSaturation);
    out.writeInt16(p.NoMat);
    out.writeInt32(p.MatColor);
}

// The bytes of the file, or nothing for a missing, foreign or oversized one.
std::optional<QByteArray> readFileBytes(const PdsAlbum& album)
{
    // Without an information folder there is no path to open, so this returns before touching the
    // file system.
    if (album.AlbSFolder.isEmpty())
        return std::nullopt;
    QFile file(PdsInfoPath(album.AlbSFolder));
    // The size is checked before readAll, so an oversized file is refused without being loaded.
    if (!openRegularFile(file) || file.size() > kMaxFileBytes)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // The signature is checked here as well because pdstpr_pn reads the settings straight from
    // these bytes without going through DecodePdsInfo.
    if (bytes.size() < orvi::kSignatureLength ||
        !orvi::signatureMatches(QString::fromLatin1(bytes.left(orvi::kSignatureLength))))
        return std::nullopt;
    return bytes;
}

// Step 4 of the fitting: the pages after m of the S stored pictures remain exhibited.
bool fitPages(PdsRecords& r, int m, int stored)
{
    auto& pages = r.PdsPages;
    // With fewer pictures, the walk cuts the first page whose count reaches what is left and drops
    // the pages after it. With pages 8, 8, 8 and m = 13, page 0 leaves 5, page 1 is cut to 5 and
    // PageCount becomes 2. With m = 0, page 0 is kept with 0 thumbnails.
    if (m < stored) {
        int left = m;
        for (int p = 0; p < r.PageCount; ++p) {
            if (pages[size_t(p)].ThumbCount >= left) {
                pages[size_t(p)].ThumbCount = int16_t(left);
                r.PageCount = int16_t(p + 1);
                return true;
            }
            left -= pages[size_t(p)].ThumbCount;
        }
        return false; // the stored pages did not hold the stored pictures
    }
    // With more pictures, the extra ones go after the last page through AppendToPages, and a 0
    // from it fails the load. Stored 10 on pages 8, 2 with m = 20 fills page 1 to 8 and adds a
    // page of 4, giving 3 pages.
    if (m > stored) {
        if (r.PageCount <= 0)
            return false;
        const int count = AppendToPages(pages, r.PageCount - 1, m - stored);
        if (count == 0)
            return false;
        r.PageCount = int16_t(count);
    }
    return true;
}

// The invariants every use of the records relies on.
bool pagesHoldPictures(const PdsRecords& r)
{
    if (r.PageCount < 0 || r.PageCount > kPdsMaxPages)
        return false;
    // This runs after fitting, so a file whose page counts never matched its PicCount is refused
    // here.
    int sum = 0;
    for (int p = 0; p < r.PageCount; ++p) {
        const int n = r.PdsPages[size_t(p)].ThumbCount;
        if (n < 0)
            return false;
        sum += n;
    }
    return sum == r.PdsInfo.PicCount;
}

int16_t renumbered(int16_t number, const QString& fileName, const PdsAlbum& album)
{
    // A stored file name still in the album gives that picture's current number, so a moved
    // picture keeps its role as background or frame. An empty or vanished name keeps the stored
    // number.
    const int n = album.pictureNamed(fileName);
    return n > 0 ? int16_t(n) : number;
}

} // namespace

QString PdsInfoPath(const QString& albSFolder)
{
    // An empty folder gives an empty path rather than a bare file name.
    if (albSFolder.isEmpty())
        return {};
    return childPath(albSFolder, QString::fromLatin1(kPdsInfoFileName));
}

std::optional<QByteArray> EncodePdsInfo(const PdsRecords& r)
{
    orvi::RecordWriter out;
    // The raw bytes kept by DecodePdsInfo are handed to the writer.
    out.useReadTexts(&r.ReadBytes);
    // A signature read from a file is written back as read only if it still matches. Records built
    // from defaults have an empty ReadSignature and get the standard signature.
    const bool readOne = r.ReadSignature.size() == orvi::kSignatureLength &&
                         orvi::signatureMatches(QString::fromLatin1(r.ReadSignature));
    out.writeFixed(readOne ? r.ReadSignature : orvi::signatureBytes());
    writeSettings(out, r.PdsInfo);
    out.writeInt16(r.PageCount);
    // Every page and picture entry is written, not only those within PageCount and PicCount, so
    // the file always holds the same number of records.
    for (const auto& p : r.PdsPages)
        writePage(out, p);
    for (const auto& p : r.PdsPictures)
        writePicture(out, p);
    // ok() turns false when a text cannot be stored, and then no partial bytes are returned.
    if (!out.ok())
        return std::nullopt;
    return out.data();
}

std::unique_ptr<PdsRecords> DecodePdsInfo(const QByteArray& bytes)
{
    if (bytes.size() < orvi::kSignatureLength ||
        !orvi::signatureMatches(QString::fromLatin1(bytes.left(orvi::kSignatureLength))))
        return nullptr;
    auto r = std::make_unique<PdsRecords>();
    // Kept so that EncodePdsInfo can write the same signature back.
    r->ReadSignature = bytes.left(orvi::kSignatureLength);
    orvi::RecordReader in(bytes.mid(orvi::kSignatureLength));
    // Set before the first text is read, so the raw bytes of every text are recorded.
    in.keepTextsIn(&r->ReadBytes);
    readSettings(in, r->PdsInfo);
    r->PageCount = in.readInt16();
    // All 151 pages and 300 pictures are read whatever PageCount says. A file cut short leaves
    // ok() false and the whole decode fails.
    for (auto& p : r->PdsPages)
        readPage(in, p);
    for (auto& p : r->PdsPictures)
        readPicture(in, p);
    if (!in.ok())
        return nullptr;
    return r;
}

int LoadPdsInfo(PdsRecords& records, const PdsAlbum& album)
{
    const auto bytes = readFileBytes(album);
    if (!bytes)
        return 1;
    auto r = DecodePdsInfo(*bytes);
    // A negative page count is refused. An oversized one is clamped below, and PicCount is brought
    // into 0 to 300 before it bounds the search.
    if (!r || r->PageCount < 0)
        return 1;
    r->PageCount = std::min<int16_t>(r->PageCount, kPdsMaxPages);
    const int stored = std::clamp<int>(r->PdsInfo.PicCount, 0, kPdsMaxPictures);
    r->PdsInfo.PicCount = int16_t(stored);

    // Walk the album's pictures, taking each one's stored setting by its file name.
    const int picN = album.PicN();
    std::vector<PdsPictureSetting> fitted;
    fitted.reserve(size_t(picN));
    int used = 0;
    // Each album picture takes the first stored entry with its file name. One without a match gets
    // defaults while fewer than stored pictures have matched, and ends the walk after that. Stored
    // a, b, c against album x, a, b, c, d: x gets defaults, a to c keep their settings and d ends
    // it, so m is 4.
    for (int t = 0; t < picN; ++t) {
        const QString name = album.fileNameOf(t + 1);
        int found = -1;
        for (int j = 0; j < stored; ++j) {
            if (r->PdsPictures[size_t(j)].FileName == name) {
                found = j;
                break;
            }
        }
        if (found >= 0) {
            fitted.push_back(r->PdsPictures[size_t(found)]);
            ++used;
        } else if (used < stored) {
            fitted.push_back(DefaultPdsPicture(album, t));
        } else {
            break;
        }
    }
    const int m = int(fitted.size());
    // Pages are fitted before the picture entries are overwritten. On any failure r is discarded
    // and records stays as it was.
    if (!fitPages(*r, m, stored))
        return 1;
    for (int k = 0; k < m; ++k)
        r->PdsPictures[size_t(k)] = fitted[size_t(k)];
    // PicCount now counts the fitted pictures, and the page sums checked next must equal it.
    r->PdsInfo.PicCount = int16_t(m);
    if (!pagesHoldPictures(*r))
        return 1;

    // Picture numbers are re-derived from the stored file names because the album's order may have
    // changed since the file was saved.
    PdsSettings& s = r->PdsInfo;
    s.ThumbLogoPicNo = renumbered(s.ThumbLogoPicNo, s.ThumbLogoFile, album);
    s.DispLogoPicNo = renumbered(s.DispLogoPicNo, s.DispLogoFile, album);
    for (int p = 0; p < r->PageCount; ++p) {
        auto& page = r->PdsPages[size_t(p)];
        page.BgPicNo = renumbered(page.BgPicNo, page.BgPicFile, album);
    }
    for (int k = 0; k < m; ++k) {
        auto& pic = r->PdsPictures[size_t(k)];
        pic.BgPicNo = renumbered(pic.BgPicNo, pic.BgPicFile, album);
        pic.FramePicNo = renumbered(pic.FramePicNo, pic.FramePicFile, album);
    }
    // records changes only here, after every check has passed.
    records = std::move(*r);
    return 0;
}

namespace {

// The file names the records keep beside the picture numbers, from the album as it is; false
// when a number lies outside 0 to 300.
bool nameNumberedPictures(PdsRecords& records, const PdsAlbum& album)
{
    PdsSettings& s = records.PdsInfo;
    const int picN = album.PicN();
    // A logo number of 0 selects the built-in logo file names. A number outside 1 to PicN leaves
    // the stored name as it is and is not counted as invalid.
    if (s.ThumbLogoPicNo == 0)
        s.ThumbLogoFile = QStringLiteral("pds_slogo.gif");
    else if (s.ThumbLogoPicNo >= 1 && s.ThumbLogoPicNo <= picN)
        s.ThumbLogoFile = album.fileNameOf(s.ThumbLogoPicNo);
    if (s.DispLogoPicNo == 0)
        s.DispLogoFile = QStringLiteral("pds_dlogo.gif");
    else if (s.DispLogoPicNo >= 1 && s.DispLogoPicNo <= picN)
        s.DispLogoFile = album.fileNameOf(s.DispLogoPicNo);

    bool numbersValid = true;
    // Numbers outside 0 to 300 are flagged, yet a name is still returned: empty for 0 and for any
    // number past the album's pictures.
    auto fileOf = [&](int16_t number) {
        if (number < 0 || number > kPdsMaxPictures)
            numbersValid = false;
        return number == 0 ? QString() : album.fileNameOf(number);
    };
    // Counts are clamped before indexing, so out-of-range counts cannot run past the arrays.
    const int pageCount = std::clamp<int>(records.PageCount, 0, kPdsMaxPages);
    for (int p = 0; p < pageCount; ++p) {
        auto& page = records.PdsPages[size_t(p)];
        page.BgPicFile = fileOf(page.BgPicNo);
    }
    const int picCount = std::clamp<int>(s.PicCount, 0, kPdsMaxPictures);
    for (int k = 0; k < picCount; ++k) {
        auto& pic = records.PdsPictures[size_t(k)];
        pic.BgPicFile = fileOf(pic.BgPicNo);
        pic.FramePicFile = fileOf(pic.FramePicNo);
    }
    return numbersValid;
}

} // namespace

std::optional<QByteArray> PdsInfoBytesNow(const PdsRecords& records, const PdsAlbum& album, QString* why)
{
    // A heap copy, since the records are large, so naming the pictures leaves the caller's records
    // unchanged.
    auto copy = std::make_unique<PdsRecords>(records);
    if (album.AlbSFolder.isEmpty()) {
        *why = QStringLiteral("アルバムの情報フォルダがありません。");
        return std::nullopt;
    }
    if (!nameNumberedPictures(*copy, album)) {
        *why = QStringLiteral("絵の番号が範囲外です。");
        return std::nullopt;
    }
    auto bytes = EncodePdsInfo(*copy);
    if (!bytes)
        *why = QStringLiteral("保存できない文字が含まれているか、長すぎる文字列があります。");
    return bytes;
}

int SavePdsInfo(PdsRecords& records, const PdsAlbum& album, bool& albumEdited, QString* why)
{
    // Sets *why only when the caller passed it, and yields the failure code 1.
    auto failed = [why](const QString& reason) {
        if (why)
            *why = reason;
        return 1;
    };
    if (album.AlbSFolder.isEmpty())
        return failed(QStringLiteral("アルバムの情報フォルダがありません。"));
    // The file names are filled into records even when a number is invalid, and the album comment
    // is copied before that result is acted on.
    const bool numbersValid = nameNumberedPictures(records, album);

    // Page 0's comment is copied only into an album whose comment is empty, and only when there is
    // an AlbumRecord to write to.
    const QString& firstComment = records.PdsPages[0].TopComment;
    if (!firstComment.isEmpty() && album.AlbumRecord && album.AlbumRecord->AlbComment.isEmpty()) {
        album.AlbumRecord->AlbComment = firstComment;
        albumEdited = true;
    }
    if (!numbersValid)
        return failed(QStringLiteral("絵の番号が範囲外です。"));

    const auto bytes = EncodePdsInfo(records);
    if (!bytes)
        return failed(QStringLiteral("保存できない文字が含まれているか、長すぎる文字列があります。"));
    // On failure the message holds the target path, a CRLF and lastWriteFailure's text.
    if (!writeFileAtomically(PdsInfoPath(album.AlbSFolder), *bytes))
        return failed(PdsInfoPath(album.AlbSFolder) + QStringLiteral("\r\n") + lastWriteFailure());
    return 0;
}

QString pdstpr_pn(PdsRecords& records, const PdsAlbum& album)
{
    // Only the settings after the signature are decoded. Pages and pictures are not read, and the
    // stored PicCount is returned without clamping.
    const auto bytes = readFileBytes(album);
    if (!bytes)
        return {};
    orvi::RecordReader in(bytes->mid(orvi::kSignatureLength));
    PdsSettings s;
    readSettings(in, s);
    if (!in.ok())
        return {};
    // PdsInfo alone is replaced, and only after the settings were read whole.
    records.PdsInfo = s;
    return QString::number(s.PicCount);
}

} // namespace zv
