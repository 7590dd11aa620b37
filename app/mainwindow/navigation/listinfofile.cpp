/*
 * Turns the three album lists to and from the ListInfo.afi bytes and reads or writes that file.
 * encode and decode follow one fixed layout: the signature, the three counts, then every slot of
 * every list interleaved slot by slot. Both go through the two entry helpers, which must keep the
 * same field order. save encodes everything before it touches the disk. load reads a bounded
 * prefix and hands it to decode, which fills a separate AlbumLists and copies it to the caller
 * only when every check passes.
 */
#include "app/mainwindow/navigation/listinfofile.h"

#include "control/base/recordreader.h"
#include "control/base/recordwriter.h"
#include "control/base/signature.h"
#include "platform/fs/safewrite.h"

#include <QFile>

namespace zv {

namespace {

// Field order must match readEntry exactly. The writer is pointed at the entry's readTexts first,
// so an unchanged text goes back with the bytes it was read with.
void writeEntry(orvi::RecordWriter& w, const ListEntry& e)
{
    w.useReadTexts(&e.readTexts);
    w.writeText(e.AlbFolder);
    w.writeText(e.AlbTitle);
    w.writeDate(e.AlbDate);
    w.writeInt16(e.PicN);
    w.writeText(e.ThumbnailFileName);
    w.writeInt16(e.ThumbL);
    w.writeInt16(e.ThumbT);
    w.writeInt16(e.ThumbW);
    w.writeInt16(e.ThumbH);
    w.writeInt16(e.ListReserved);
    w.writeInt16(e.ThumbFileNo);
}

ListEntry readEntry(orvi::RecordReader& r)
{
    ListEntry e;
    // The raw bytes of each text are kept in the entry. The pointer is cleared before returning,
    // so the reader holds no pointer into the local entry once it is returned.
    r.keepTextsIn(&e.readTexts);
    e.AlbFolder = r.readText();
    e.AlbTitle = r.readText();
    e.AlbDate = r.readDate();
    e.PicN = r.readInt16();
    e.ThumbnailFileName = r.readText();
    e.ThumbL = r.readInt16();
    e.ThumbT = r.readInt16();
    e.ThumbW = r.readInt16();
    e.ThumbH = r.readInt16();
    e.ListReserved = r.readInt16();
    e.ThumbFileNo = r.readInt16();
    r.keepTextsIn(nullptr);
    return e;
}

} // namespace

ListInfoFile::Status ListInfoFile::encode(const AlbumLists& lists, QByteArray& out)
{
    orvi::RecordWriter w;
    w.writeFixed(orvi::signatureBytes());
    // Counts are checked before any entry is written, so a count of 33 or -1 fails at once with
    // nothing produced.
    for (int item = 0; item < kListItemMax; ++item) {
        if (lists.count[item] < 0 || lists.count[item] > kListNmax)
            return Status::Unencodable;
        w.writeInt16(int16_t(lists.count[item]));
    }
    // Slots beyond a count are written empty: nothing left in them can keep the lists from
    // being saved.
    const ListEntry empty;
    for (int slot = 0; slot < kListNmax; ++slot)
        for (int item = 0; item < kListItemMax; ++item)
            writeEntry(w, slot < lists.count[item] ? lists.entries[item][slot] : empty);
    if (!w.ok())
        return Status::Unencodable;
    out = w.data();
    return Status::Ok;
}

ListInfoFile::Status ListInfoFile::decode(const QByteArray& bytes, AlbumLists& lists)
{
    orvi::RecordReader r(bytes);
    const QString signature = r.readFixedText(orvi::kSignatureLength);
    if (!r.ok() || !orvi::signatureMatches(signature))
        return Status::BadSignature;
    AlbumLists read;
    for (int item = 0; item < kListItemMax; ++item) {
        read.count[item] = r.readInt16();
        // A count beyond the table would make every later look-up run past it.
        if (read.count[item] < 0 || read.count[item] > kListNmax)
            return Status::Damaged;
    }
    for (int slot = 0; slot < kListNmax; ++slot)
        for (int item = 0; item < kListItemMax; ++item)
            read.entries[item][slot] = readEntry(r);
    if (!r.ok())
        return Status::Damaged;
    // The file's bytes for unused slots are read and then replaced, so a slot past a count never
    // carries data from the file; encode writes such slots empty in turn.
    for (int item = 0; item < kListItemMax; ++item)
        for (int slot = read.count[item]; slot < kListNmax; ++slot)
            read.entries[item][slot] = ListEntry();
    lists = read;
    return Status::Ok;
}

ListInfoFile::Status ListInfoFile::save(const QString& path, const AlbumLists& lists)
{
    QByteArray bytes;
    if (const Status s = encode(lists, bytes); s != Status::Ok)
        return s;
    if (!writeFileAtomically(path, bytes))
        return Status::WriteFailed;
    return Status::Ok;
}

ListInfoFile::Status ListInfoFile::load(const QString& path, AlbumLists& lists)
{
    QFile file(path);
    if (!file.exists())
        return Status::Ok;
    if (!file.open(QIODevice::ReadOnly))
        return Status::Damaged;
    // The structure is at most 41 + 96 records of three texts of 64 KiB each; reading a
    // bounded prefix keeps a huge damaged file from filling the memory.
    constexpr qint64 kMaxBytes = 41 + qint64(kListItemMax) * kListNmax * (3 * (2 + 0xFFFF) + 22);
    return decode(file.read(kMaxBytes), lists);
}

} // namespace zv
