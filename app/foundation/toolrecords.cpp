/*
 * Copies the open album's records out of the control field by field, and writes edited copies back
 * through its setters only where a field differs. GetPictureRecord and GetAlbumRecord are the
 * readers the other procedures build on. The Save procedures report whether any setter or rename
 * ran, and each picture's call is placed before `|| written` so a true from earlier pictures never
 * skips later ones. PrepareResizedRecords and AppendPictureRecords work on copies alone, without
 * the control. The loops stop at orvi::kMaxPictures or the table's size.
 */
#include "app/foundation/toolrecords.h"

#include "app/foundation/pathhelpers.h"
#include "control/IORVI.h"
#include "control/base/olevariant.h"
#include "platform/text/rounding.h"

namespace zv {

namespace {

// Compares ignoring letter case; used for file names and, in PutBackPictureRecords, for titles and
// comments, so a change of case alone is not written there.
bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Compares the spare picture values by their text from orvi::variantText, ignoring case, so two
// values with the same text count as unchanged.
bool sameSpare(const QVariant& a, const QVariant& b)
{
    return sameText(orvi::variantText(a), orvi::variantText(b));
}

} // namespace

// Without an open album this returns a default-constructed record. picNo is narrowed to int16_t
// for the control's indexed properties, with no range check here.
orvi::PictureInfo ToolRecordProcedures::GetPictureRecord(int picNo)
{
    orvi::PictureInfo p;
    if (!m_control.AlbOpened())
        return p;
    const auto i = int16_t(picNo);
    p.FileName = m_control.FileName(i);
    p.FileType = m_control.FileType(i);
    p.OriginFileName = m_control.OriginFileName(i);
    p.ModifiedDate = m_control.ModifiedDate(i);
    p.TakeDate = m_control.TakeDate(i);
    p.PicWidth = m_control.PicWidth(i);
    p.PicHeight = m_control.PicHeight(i);
    p.FileSize = m_control.FileSize(i);
    p.ModFileSize = m_control.ModFileSize(i);
    p.Title = m_control.Title(i);
    p.Comment = m_control.Comment(i);
    p.Selected = m_control.Selected(i);
    p.ThumbL = m_control.ThumbL(i);
    p.ThumbT = m_control.ThumbT(i);
    p.ThumbW = m_control.ThumbW(i);
    p.ThumbH = m_control.ThumbH(i);
    p.Fliped = m_control.Fliped(i);
    p.RotAngle = m_control.RotAngle(i);
    p.Intensity = m_control.Intensity(i);
    p.Contrast = m_control.Contrast(i);
    p.Gamma = m_control.Gamma(i);
    p.Hue = m_control.Hue(i);
    p.Saturation = m_control.Saturation(i);
    p.Sharpen = m_control.Sharpen(i);
    p.Triming = m_control.Triming(i);
    p.TrimBackColor = m_control.TrimBackColor(i);
    p.PicModified = m_control.PicModified(i);
    p.NonOverScan = m_control.NonOverScan(i);
    p.OpPicInfo0 = m_control.OpPicInfo0(i);
    p.OpPicInfo1 = m_control.OpPicInfo1(i);
    p.OpPicInfo2 = m_control.OpPicInfo2(i);
    p.OpPicInfo3 = m_control.OpPicInfo3(i);
    // A damaged text of the album's file keeps the album's read bytes in the copy (a trash
    // entry, a tool's records), so the copy is saved with them.
    p.readTexts = m_control.PictureReadTexts(int16_t(i));
    return p;
}

orvi::AlbumInfo ToolRecordProcedures::GetAlbumRecord()
{
    orvi::AlbumInfo a;
    if (!m_control.AlbOpened())
        return a;
    a.AlbTitle = m_control.AlbTitle();
    a.AlbComment = m_control.AlbComment();
    a.AlbDate = m_control.AlbDate();
    a.PicN = m_control.PicN();
    a.TotalSize = m_control.TotalSize();
    a.IndexPicNo = m_control.IndexPicNo();
    a.ReadOnlyAlb = m_control.ReadOnlyAlb();
    a.ExAlbInfo0 = m_control.ExAlbInfo0();
    a.ExAlbInfo1 = m_control.ExAlbInfo1();
    a.readTexts = m_control.AlbumReadTexts();
    return a;
}

// Fails when PicN is negative or larger than pictures.size(); album already holds the album record
// then, and pictures is untouched.
bool ToolRecordProcedures::GetAllRecords(orvi::AlbumInfo& album, orvi::PictureTable& pictures)
{
    if (!m_control.AlbOpened())
        return false;
    album = GetAlbumRecord();
    if (album.PicN < 0 || album.PicN > int(pictures.size()))
        return false;
    for (int i = 0; i < album.PicN; ++i)
        pictures[size_t(i)] = GetPictureRecord(i);
    return true;
}

// Without an open album CurPicInfo keeps its earlier contents rather than being emptied.
void ToolRecordProcedures::LoadCurrentPictureRecord(ToolRecords& records, int picNo)
{
    if (m_control.AlbOpened())
        records.CurPicInfo = GetPictureRecord(picNo);
}

// Only six album fields are copied into TableAlbum; ReadOnlyAlb, ExAlbInfo0/1 and readTexts keep
// whatever the record held before.
void ToolRecordProcedures::LoadTableRecords(ToolRecords& records)
{
    if (!m_control.AlbOpened())
        return;
    records.TableAlbum.AlbTitle = m_control.AlbTitle();
    records.TableAlbum.AlbComment = m_control.AlbComment();
    records.TableAlbum.AlbDate = m_control.AlbDate();
    records.TableAlbum.PicN = m_control.PicN();
    records.TableAlbum.TotalSize = m_control.TotalSize();
    records.TableAlbum.IndexPicNo = m_control.IndexPicNo();
    for (int i = 0; i < records.TableAlbum.PicN && i < orvi::kMaxPictures; ++i)
        records.TablePics[size_t(i)] = GetPictureRecord(i);
}

bool ToolRecordProcedures::SaveTableRecords(const ToolRecords& records)
{
    return SaveTableRecords(records.TableAlbum, records.TablePics);
}

// The picture count comes from the control, not from album.PicN, so a count in the copy is never
// written back.
bool ToolRecordProcedures::SaveTableRecords(const orvi::AlbumInfo& album, const orvi::PictureTable& pictures)
{
    if (!m_control.AlbOpened())
        return false;
    bool written = saveAlbumFields(album);
    const int picN = m_control.PicN();
    for (int n = 0; n < picN && n < orvi::kMaxPictures; ++n)
        written = savePictureFields(int16_t(n), pictures[size_t(n)]) || written;
    return written;
}

// Writes titles and comments alone, compared exactly; dates, names and selection in the copies are
// ignored.
bool ToolRecordProcedures::SaveAlbumTexts(const orvi::AlbumInfo& album, const orvi::PictureTable& pictures)
{
    if (!m_control.AlbOpened())
        return false;
    bool written = saveAlbumTexts(album);
    const int picN = m_control.PicN();
    for (int n = 0; n < picN && n < orvi::kMaxPictures; ++n)
        written = savePictureTexts(int16_t(n), pictures[size_t(n)]) || written;
    return written;
}

// Texts exactly: a correction of letter case is the user's edit.
bool ToolRecordProcedures::saveAlbumTexts(const orvi::AlbumInfo& t)
{
    bool written = false;
    if (t.AlbTitle != m_control.AlbTitle()) {
        m_control.setAlbTitle(t.AlbTitle);
        written = true;
    }
    if (t.AlbComment != m_control.AlbComment()) {
        m_control.setAlbComment(t.AlbComment);
        written = true;
    }
    return written;
}

bool ToolRecordProcedures::savePictureTexts(int16_t i, const orvi::PictureInfo& p)
{
    bool written = false;
    // An exact comparison, as for the album's texts; PutBackPictureRecords compares these ignoring
    // case instead.
    if (p.Title != m_control.Title(i)) {
        m_control.setTitle(i, p.Title);
        written = true;
    }
    if (p.Comment != m_control.Comment(i)) {
        m_control.setComment(i, p.Comment);
        written = true;
    }
    return written;
}

// Of the album fields only title, comment, date and index picture are written; PicN, TotalSize,
// ReadOnlyAlb and ExAlbInfo in the copy are ignored.
bool ToolRecordProcedures::saveAlbumFields(const orvi::AlbumInfo& t)
{
    bool written = saveAlbumTexts(t);
    if (t.AlbDate != m_control.AlbDate()) {
        m_control.setAlbDate(t.AlbDate);
        written = true;
    }
    if (t.IndexPicNo != m_control.IndexPicNo()) {
        m_control.setIndexPicNo(t.IndexPicNo);
        written = true;
    }
    return written;
}

// Only file name, take date, title, comment, Selected, NonOverScan and the first two spare values
// are written; sizes, thumbnails and processing values in the copy are ignored.
bool ToolRecordProcedures::savePictureFields(int16_t i, const orvi::PictureInfo& p)
{
    bool written = false;
    // A name that differs only in letter case is not a rename. When a busyPointer handler is set,
    // the rename is wrapped in busyPointer(true) and busyPointer(false).
    if (!sameText(p.FileName, m_control.FileName(i))) {
        if (busyPointer)
            busyPointer(true);
        m_control.PicFileRename(i, p.FileName);
        if (busyPointer)
            busyPointer(false);
        written = true;
    }
    if (p.TakeDate != m_control.TakeDate(i)) {
        m_control.setTakeDate(i, p.TakeDate);
        written = true;
    }
    written = savePictureTexts(i, p) || written;
    if (p.Selected != m_control.Selected(i)) {
        m_control.setSelected(i, p.Selected);
        written = true;
    }
    if (p.NonOverScan != m_control.NonOverScan(i)) {
        m_control.setNonOverScan(i, p.NonOverScan);
        written = true;
    }
    if (!sameSpare(p.OpPicInfo0, m_control.OpPicInfo0(i))) {
        m_control.setOpPicInfo0(i, p.OpPicInfo0);
        written = true;
    }
    if (!sameSpare(p.OpPicInfo1, m_control.OpPicInfo1(i))) {
        m_control.setOpPicInfo1(i, p.OpPicInfo1);
        written = true;
    }
    return written;
}

// n is clamped to 0..kMaxPictures, so picNos must hold at least that many numbers. File sizes are
// summed in 64 bits and clamped to int32 through clampToInt32 for TotalSize.
void ToolRecordProcedures::BuildSelectedRecords(int n, const int16_t* picNos, orvi::AlbumInfo& album,
                                                orvi::PictureTable& pictures)
{
    qint64 total = 0;
    const int count = std::clamp(n, 0, orvi::kMaxPictures);
    for (int i = 0; i < count; ++i) {
        pictures[size_t(i)] = GetPictureRecord(picNos[i]);
        total += pictures[size_t(i)].FileSize;
    }
    // Starting from a fresh AlbumInfo drops title, comment and readTexts left in album by an
    // earlier use.
    album = orvi::AlbumInfo();
    // The album takes the first selected picture's take date, or 0 when none is selected.
    album.AlbDate = count > 0 ? pictures[0].TakeDate : 0;
    album.PicN = int16_t(count);
    album.TotalSize = clampToInt32(double(total));
    album.IndexPicNo = 0;
    album.ReadOnlyAlb = false;
    album.ExAlbInfo0 = QString();
    album.ExAlbInfo1 = QString();
}

// Unlike GetAllRecords, this checks for no open album and reports no count; entries past the
// control's PicN keep older contents.
void ToolRecordProcedures::GetAllPictureRecords(orvi::PictureTable& pictures)
{
    const int picN = m_control.PicN();
    for (int i = 0; i < picN && i < orvi::kMaxPictures; ++i)
        pictures[size_t(i)] = GetPictureRecord(i);
}

// Writes back take date, title, comment and selection only. Titles and comments are compared
// ignoring case, so an edit of letter case alone is not written, unlike in savePictureTexts.
void ToolRecordProcedures::PutBackPictureRecords(const orvi::PictureTable& pictures)
{
    const int picN = m_control.PicN();
    for (int n = 0; n < picN && n < orvi::kMaxPictures; ++n) {
        const auto i = int16_t(n);
        const orvi::PictureInfo& p = pictures[size_t(n)];
        if (p.TakeDate != m_control.TakeDate(i))
            m_control.setTakeDate(i, p.TakeDate);
        if (!sameText(p.Title, m_control.Title(i)))
            m_control.setTitle(i, p.Title);
        if (!sameText(p.Comment, m_control.Comment(i)))
            m_control.setComment(i, p.Comment);
        if (p.Selected != m_control.Selected(i))
            m_control.setSelected(i, p.Selected);
    }
}

// Example: a 4000x2000 picture in a 1024x768 box has r = 2, above 1024/768, so it becomes 1024 by
// roundHalfEven(512) = 512 and is renamed GetFileTitle(name)-1024-768.jpg. A picture that fits
// keeps its name and size.
void PrepareResizedRecords(int n, orvi::PictureTable& pictures, int boxWidth, int boxHeight,
                           std::array<bool, orvi::kMaxPictures>& resized)
{
    const int count = std::clamp(n, 0, orvi::kMaxPictures);
    for (int i = 0; i < count; ++i) {
        orvi::PictureInfo& p = pictures[size_t(i)];
        const int w = p.PicWidth, h = p.PicHeight;
        resized[size_t(i)] = false;
        // A record without a height has no aspect ratio; it keeps its size.
        if ((w > boxWidth || h > boxHeight) && h > 0 && boxHeight > 0) {
            const float r = float(w) / float(h);
            double newW, newH;
            // A picture relatively wider than the box is bound by the box width, otherwise by its
            // height; the other side follows the ratio r.
            if (r > float(boxWidth) / float(boxHeight)) {
                newW = boxWidth;
                newH = roundHalfEven(boxWidth / double(r));
            } else {
                newW = roundHalfEven(double(r) * boxHeight);
                newH = boxHeight;
            }
            p.FileName = GetFileTitle(p.FileName) + QLatin1Char('-') + QString::number(boxWidth) + QLatin1Char('-') +
                         QString::number(boxHeight) + QStringLiteral(".jpg");
            p.FileType = QStringLiteral("jpg");
            p.PicWidth = clampToInt16(newW);
            p.PicHeight = clampToInt16(newH);
            resized[size_t(i)] = true;
        }
        // Resized or corrected records lose all processing: modified file size 0, no flip or
        // trimming, every correction and the rotation 0, and the trim background set to the button
        // face colour.
        if (resized[size_t(i)] || p.PicModified) {
            p.ModFileSize = 0;
            p.Fliped = false;
            p.RotAngle = p.Intensity = p.Contrast = p.Gamma = p.Hue = p.Saturation = p.Sharpen = 0;
            p.Triming = false;
            p.TrimBackColor = orvi::kButtonFaceColor;
            p.PicModified = false;
        }
    }
}

// Source entries are copied after the target's PicN until kMaxPictures is reached, and the rest
// are dropped. PicN and TotalSize grow only by what was copied; the target's title and comment are
// kept.
void AppendPictureRecords(orvi::AlbumInfo& target, orvi::PictureTable& targetPics, const orvi::AlbumInfo& source,
                          const orvi::PictureTable& sourcePics)
{
    const int m = target.PicN, k = source.PicN;
    qint64 sum = 0;
    int copied = 0;
    for (int i = 0; i < k && m + i < orvi::kMaxPictures; ++i) {
        targetPics[size_t(m + i)] = sourcePics[size_t(i)];
        sum += sourcePics[size_t(i)].FileSize;
        ++copied;
    }
    // A target that was empty takes the source's first take date (or keeps its own for an empty
    // source), index picture 0 and empty spare album texts.
    if (m == 0) {
        target.AlbDate = k > 0 ? sourcePics[0].TakeDate : target.AlbDate;
        target.IndexPicNo = 0;
        target.ExAlbInfo0 = QString();
        target.ExAlbInfo1 = QString();
    }
    target.PicN = int16_t(m + copied);
    target.TotalSize = clampToInt32(double(target.TotalSize) + double(sum));
}

} // namespace zv
