/*
 * Writes and reads AlbumInfo and PictureInfo field by field through RecordWriter and RecordReader.
 * Each write function and its read function must list the same fields in the same order with
 * matching item kinds; otherwise every later field is read at a shifted offset. OwnTexts binds the
 * record's own readTexts to the writer or reader for one call and restores the earlier binding
 * afterwards, so the bytes kept for one record never mix with another's.
 */
#include "control/base/recordcodec.h"

namespace orvi {

namespace {

// A record's texts are read into, and written from, its own ReadTexts; the writer's or the
// reader's come back after the record.
class OwnTexts
{
public:
    // Saves the writer's current binding, which may be nullptr, before pointing it at this
    // record's texts; the destructor puts it back.
    OwnTexts(RecordWriter& out, const ReadTexts& texts) : m_out(&out), m_written(out.readTextsUsed())
    {
        out.useReadTexts(&texts);
    }
    OwnTexts(RecordReader& in, ReadTexts& texts) : m_in(&in), m_kept(in.keptTextsIn())
    {
        // The record's texts are cleared first. keep keeps the first bytes seen for a text, so an
        // entry from an earlier read of the same record would otherwise outlive this read.
        texts = ReadTexts();
        in.keepTextsIn(&texts);
    }
    ~OwnTexts()
    {
        if (m_out)
            m_out->useReadTexts(m_written);
        if (m_in)
            m_in->keepTextsIn(m_kept);
    }
    // Copying is deleted because a copy's destructor would restore the saved binding a second
    // time.
    OwnTexts(const OwnTexts&) = delete;
    OwnTexts& operator=(const OwnTexts&) = delete;

private:
    RecordWriter* m_out = nullptr;
    const ReadTexts* m_written = nullptr;
    RecordReader* m_in = nullptr;
    ReadTexts* m_kept = nullptr;
};

} // namespace

void writeAlbumInfo(RecordWriter& out, const AlbumInfo& a)
{
    // The guard lasts until the function returns, so every text below, including text variants, is
    // written with a.readTexts.
    const OwnTexts own(out, a.readTexts);
    out.writeText(a.AlbTitle);
    out.writeText(a.AlbComment);
    out.writeDate(a.AlbDate);
    out.writeInt16(a.PicN);
    out.writeInt32(a.TotalSize);
    out.writeInt16(a.IndexPicNo);
    out.writeBool(a.ReadOnlyAlb);
    // A variant without a stored form fails the writer. Later fields are still appended, but ok()
    // stays false.
    out.writeVariant(a.ExAlbInfo0);
    out.writeVariant(a.ExAlbInfo1);
}

void writePictureInfo(RecordWriter& out, const PictureInfo& p)
{
    const OwnTexts own(out, p.readTexts);
    out.writeText(p.FileName);
    out.writeText(p.FileType);
    out.writeText(p.OriginFileName);
    out.writeDate(p.ModifiedDate);
    out.writeDate(p.TakeDate);
    out.writeInt16(p.PicWidth);
    out.writeInt16(p.PicHeight);
    out.writeInt32(p.FileSize);
    out.writeInt32(p.ModFileSize);
    out.writeText(p.Title);
    out.writeText(p.Comment);
    out.writeBool(p.Selected);
    out.writeInt16(p.ThumbL);
    out.writeInt16(p.ThumbT);
    out.writeInt16(p.ThumbW);
    out.writeInt16(p.ThumbH);
    out.writeBool(p.Fliped);
    out.writeInt32(p.RotAngle);
    out.writeInt32(p.Intensity);
    out.writeInt32(p.Contrast);
    out.writeInt32(p.Gamma);
    out.writeInt32(p.Hue);
    out.writeInt32(p.Saturation);
    out.writeInt32(p.Sharpen);
    out.writeBool(p.Triming);
    out.writeInt32(p.TrimBackColor);
    out.writeBool(p.PicModified);
    out.writeBool(p.NonOverScan);
    out.writeVariant(p.OpPicInfo0);
    out.writeVariant(p.OpPicInfo1);
    out.writeVariant(p.OpPicInfo2);
    out.writeVariant(p.OpPicInfo3);
}

void readAlbumInfo(RecordReader& in, AlbumInfo& a)
{
    // The guard lasts until the function returns, so every text read below keeps its bytes in
    // a.readTexts.
    const OwnTexts own(in, a.readTexts);
    a.AlbTitle = in.readText();
    a.AlbComment = in.readText();
    a.AlbDate = in.readDate();
    // The writer stores these as 16-bit items, and the reader must take them as 16-bit items too.
    a.PicN = in.readInt16();
    a.TotalSize = in.readInt32();
    a.IndexPicNo = in.readInt16();
    a.ReadOnlyAlb = in.readBool();
    a.ExAlbInfo0 = in.readVariant();
    a.ExAlbInfo1 = in.readVariant();
}

void readPictureInfo(RecordReader& in, PictureInfo& p)
{
    // As for the album: the texts read below keep their bytes in p.readTexts.
    const OwnTexts own(in, p.readTexts);
    p.FileName = in.readText();
    p.FileType = in.readText();
    p.OriginFileName = in.readText();
    p.ModifiedDate = in.readDate();
    p.TakeDate = in.readDate();
    p.PicWidth = in.readInt16();
    p.PicHeight = in.readInt16();
    p.FileSize = in.readInt32();
    p.ModFileSize = in.readInt32();
    p.Title = in.readText();
    p.Comment = in.readText();
    p.Selected = in.readBool();
    p.ThumbL = in.readInt16();
    p.ThumbT = in.readInt16();
    p.ThumbW = in.readInt16();
    p.ThumbH = in.readInt16();
    p.Fliped = in.readBool();
    p.RotAngle = in.readInt32();
    p.Intensity = in.readInt32();
    p.Contrast = in.readInt32();
    p.Gamma = in.readInt32();
    p.Hue = in.readInt32();
    p.Saturation = in.readInt32();
    p.Sharpen = in.readInt32();
    p.Triming = in.readBool();
    p.TrimBackColor = in.readInt32();
    p.PicModified = in.readBool();
    p.NonOverScan = in.readBool();
    // An unknown tag here fails the reader, and the fields after it read as zero or empty.
    p.OpPicInfo0 = in.readVariant();
    p.OpPicInfo1 = in.readVariant();
    p.OpPicInfo2 = in.readVariant();
    p.OpPicInfo3 = in.readVariant();
}

} // namespace orvi
