/*
 * Serialises one shelf through RecordWriter and RecordReader in a fixed field order. readBook
 * mirrors writeBook field for field, so any field added must go into both at the same place.
 * encode refuses a wrongly sized table or count before returning bytes. decode checks the
 * signature, the header and every book in use, and hands back a result only when all pass. load
 * and save wrap these for files, and save only writes when encoding succeeded.
 */
#include "app/bookshelf/bookshelffile.h"

#include "control/base/recordreader.h"
#include "control/base/recordwriter.h"
#include "control/base/signature.h"
#include "platform/fs/safewrite.h"

#include <QFile>

namespace zv {

namespace {

void writeBook(orvi::RecordWriter& out, const BookInfo& b)
{
    // Each book's own readTexts are attached before its texts are written.
    out.useReadTexts(&b.readTexts);
    out.writeText(b.AlbFolder);
    out.writeText(b.ThumbnailFileName);
    out.writeInt16(b.ThumbL);
    out.writeInt16(b.ThumbT);
    out.writeInt16(b.ThumbW);
    out.writeInt16(b.ThumbH);
    out.writeInt16(b.ThumbFileNo);
    out.writeInt16(b.PicInfoNo);
    out.writeText(b.AlbTitle);
    out.writeText(b.AlbComment);
    out.writeDate(b.AlbDate);
    out.writeInt16(b.PicN);
    out.writeInt32(b.TotalSize);
    out.writeInt16(b.IndexPicNo);
    out.writeBool(b.ReadOnlyAlb);
    out.writeVariant(b.ExAlbInfo0);
    out.writeVariant(b.ExAlbInfo1);
}

void readBook(orvi::RecordReader& in, BookInfo& b)
{
    // Each book's read texts are collected in its own record, matching what writeBook hands back
    // on save.
    in.keepTextsIn(&b.readTexts);
    b.AlbFolder = in.readText();
    b.ThumbnailFileName = in.readText();
    b.ThumbL = in.readInt16();
    b.ThumbT = in.readInt16();
    b.ThumbW = in.readInt16();
    b.ThumbH = in.readInt16();
    b.ThumbFileNo = in.readInt16();
    b.PicInfoNo = in.readInt16();
    b.AlbTitle = in.readText();
    b.AlbComment = in.readText();
    b.AlbDate = in.readDate();
    b.PicN = in.readInt16();
    b.TotalSize = in.readInt32();
    b.IndexPicNo = in.readInt16();
    b.ReadOnlyAlb = in.readBool();
    b.ExAlbInfo0 = in.readVariant();
    b.ExAlbInfo1 = in.readVariant();
}

} // namespace

std::optional<QByteArray> BookShelfFile::encode(const Content& content)
{
    // A table of any size other than kBookMax is refused before anything is written.
    if (content.books.size() != kBookMax)
        return std::nullopt;
    orvi::RecordWriter out;
    out.writeFixed(orvi::signatureBytes());
    const BookShelfHeader& h = content.header;
    if (h.BookN < 0 || h.BookN > kBookMax)
        return std::nullopt;
    out.useReadTexts(&h.readTexts);
    out.writeInt16(h.BookShelfInstanceNo);
    out.writeText(h.BookShelfName);
    out.writeText(h.BookShelfRootFolder);
    out.writeInt16(h.BookN);
    out.writeInt32(h.BookShelfTotalPicN);
    out.writeText(h.BookOrder);
    out.writeInt16(h.BookShelfTitleDisp);
    out.writeText(h.BookShelVolumeName);
    // Books beyond the count carry no meaning: they are written empty, so that nothing left
    // in a free record can keep the file from being written.
    const BookInfo empty;
    // Records past BookN are written from a default record, whatever the table holds there.
    for (int i = 0; i < kBookMax; ++i)
        writeBook(out, i < h.BookN ? content.books[i] : empty);
    // Detached so that no book's texts stay in use for the trailing flag.
    out.useReadTexts(nullptr);
    out.writeBool(content.processCanceled);
    if (!out.ok())
        return std::nullopt;
    return out.data();
}

BookShelfFile::ReadStatus BookShelfFile::decode(const QByteArray& bytes, Content& out)
{
    orvi::RecordReader in(bytes);
    const QString signature = in.readFixedText(orvi::kSignatureLength);
    // Input too short to hold a signature counts as Damaged, not Foreign; a 10-byte file, for
    // example, is Damaged.
    if (!in.ok() || !orvi::signatureMatches(signature))
        return bytes.size() < orvi::kSignatureLength ? ReadStatus::Damaged : ReadStatus::Foreign;

    Content c;
    BookShelfHeader& h = c.header;
    in.keepTextsIn(&h.readTexts);
    h.BookShelfInstanceNo = in.readInt16();
    h.BookShelfName = in.readText();
    h.BookShelfRootFolder = in.readText();
    h.BookN = in.readInt16();
    h.BookShelfTotalPicN = in.readInt32();
    h.BookOrder = in.readText();
    h.BookShelfTitleDisp = in.readInt16();
    h.BookShelVolumeName = in.readText();
    // The header is checked before any book is read.
    if (!in.ok() || h.BookN < 0 || h.BookN > kBookMax)
        return ReadStatus::Damaged;
    c.books.resize(kBookMax);
    // The loop stops once the reader fails; the ok() check after the flag catches it.
    for (int i = 0; i < kBookMax && in.ok(); ++i)
        readBook(in, c.books[i]);
    in.keepTextsIn(nullptr);
    c.processCanceled = in.readBool();
    if (!in.ok())
        return ReadStatus::Damaged;
    // Records past BookN are cleared, whatever the file held for them.
    for (int i = h.BookN; i < kBookMax; ++i)
        c.books[i] = BookInfo();
    // Only slots 0..4 are accepted.
    if (h.BookShelfInstanceNo < 0 || h.BookShelfInstanceNo > 4)
        return ReadStatus::Damaged;
    // Two books on one file number would share (and delete) each other's copies.
    QList<bool> fileNoUsed(kBookMax, false);
    // Two books with ThumbFileNo 12 fail on the second, because fileNoUsed[12] is already set.
    for (int i = 0; i < h.BookN; ++i) {
        const BookInfo& b = c.books[i];
        if (b.ThumbFileNo < 0 || b.ThumbFileNo >= kBookMax || fileNoUsed[b.ThumbFileNo])
            return ReadStatus::Damaged;
        fileNoUsed[b.ThumbFileNo] = true;
        if ((b.PicInfoNo < 1 || b.PicInfoNo > 6) && b.PicInfoNo != kPlainFolderInfoNo)
            return ReadStatus::Damaged;
    }
    // out is assigned only here, so every failure above leaves it as the caller passed it.
    out = std::move(c);
    return ReadStatus::Read;
}

BookShelfFile::ReadStatus BookShelfFile::load(const QString& path, Content& out)
{
    QFile file(path);
    // An empty path or absent file is Missing; a file that exists but cannot be opened is Damaged.
    if (path.isEmpty() || !file.exists())
        return ReadStatus::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return ReadStatus::Damaged;
    return decode(file.readAll(), out);
}

bool BookShelfFile::save(const QString& path, const Content& content)
{
    const std::optional<QByteArray> bytes = encode(content);
    // A failed encode or an empty path returns false before any file is touched.
    if (!bytes || path.isEmpty())
        return false;
    return writeFileAtomically(path, *bytes);
}

} // namespace zv
