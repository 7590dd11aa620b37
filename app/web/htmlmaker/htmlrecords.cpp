/*
 * Stores and restores the HTML maker's work area: the page settings record and the entry list,
 * each written field by field in a fixed order and read back in the same order.
 * writeCondition/readCondition and writeInfo/ParseHtmlInfo are mirror pairs, so a field added to
 * one must be added to the other at the same place and width. On reading, the text bytes are kept
 * in readTexts, and the writers hand that same readTexts back to the RecordWriter. The parsers
 * fill a fresh record and copy it out only when the reader stayed ok and the checks pass; the
 * loaders turn any failure into defaults or an empty list. The save and ...Write functions build
 * the same stream and pass it, with the folder pair, to the maker-file helpers.
 */
#include "app/web/htmlmaker/htmlrecords.h"

#include "app/foundation/makerfiles.h"
#include "app/foundation/makerpictures.h"
#include "app/foundation/pathhelpers.h"
#include "control/base/derivednames.h"
#include "control/base/recordcodec.h"
#include "control/base/recordreader.h"
#include "control/base/recordwriter.h"
#include "platform/fs/attributes.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace zv {

namespace {

// The folder pair passed with every maker-file read and write: the maker folder and the hidden
// sFolder.
MakerFolders folders(const HtmlMakerPaths& paths)
{
    return {paths.HtmlMakerFolder, paths.WorkSFolder};
}

// The order and width of each call here is the stored layout; readCondition must match it exactly,
// or every later field is read shifted.
void writeCondition(orvi::RecordWriter& out, const HtmlPageCondition& c)
{
    out.useReadTexts(&c.readTexts);
    for (const QString* s : {&c.PageFolder, &c.PageName, &c.RootLink, &c.PrevPageLink, &c.NextPageLink})
        out.writeText(*s);
    out.writeInt32(c.DispWidth);
    out.writeInt32(c.DispHeight);
    for (int16_t v : {c.FrameUse, c.HSpace, c.VSpace, c.FHSpace, c.FVSpace})
        out.writeInt16(v);
    out.writeInt32(c.BackColor);
    out.writeInt32(c.ThumbWidth);
    out.writeInt32(c.ThumbHeight);
    for (int16_t v : {c.ThumbsPerRow, c.ThumbRows, c.ThumbBorder, c.ThumbCellpadding})
        out.writeInt16(v);
    out.writeText(c.ThumbPageNo);
    out.writeInt16(c.ThumbTitleDisp);
    out.writeInt16(c.ThumbTitleFontPoint);
    out.writeInt32(c.ThumbTitleColor);
    out.writeInt16(c.ThumbTitleBold);
    out.writeText(c.PageTitle);
    out.writeText(c.PageComment);
    out.writeInt16(c.PageTitleFontPoint);
    out.writeInt32(c.PageTitleColor);
    out.writeInt16(c.PageTitleBold);
    out.writeInt16(c.PageCommentFontPoint);
    out.writeInt32(c.PageCommentColor);
    out.writeInt16(c.PageCommentBold);
    out.writeInt16(c.SpareInt1);
    out.writeInt32(c.SpareColor1);
    out.writeInt16(c.SpareInt2);
    out.writeInt32(c.SpareColor2);
    for (int16_t v : {c.FullFramePage, c.DispTextInner, c.StyleSheet, c.DispTriming})
        out.writeInt16(v);
    // OverScan is the only float in the record, stored as a single between the int16 groups.
    out.writeSingle(c.OverScan);
    for (int16_t v : {c.JpgLevel, c.DispBorder, c.DispCellpadding, c.DispTitle, c.DispComment, c.DispDate, c.DispTime,
                      c.DispTitleFontPoint})
        out.writeInt16(v);
    out.writeInt32(c.DispTitleColor);
    out.writeInt16(c.DispTitleBold);
    out.writeInt16(c.DispCommentFontPoint);
    out.writeInt32(c.DispCommentColor);
    out.writeInt16(c.DispCommentBold);
    out.writeInt16(c.DispDateFontPoint);
    out.writeInt32(c.DispDateColor);
    out.writeInt16(c.DispDateBold);
    out.writeInt16(c.DispNengo);
    out.writeInt16(c.DispWeek);
    // The five extra values close the record as variants.
    for (const QVariant& v : c.ExCondition)
        out.writeVariant(v);
}

// Mirror of writeCondition. Reads are not checked one by one; the caller tests in.ok() once, after
// the whole record.
void readCondition(orvi::RecordReader& in, HtmlPageCondition& c)
{
    in.keepTextsIn(&c.readTexts);
    for (QString* s : {&c.PageFolder, &c.PageName, &c.RootLink, &c.PrevPageLink, &c.NextPageLink})
        *s = in.readText();
    c.DispWidth = in.readInt32();
    c.DispHeight = in.readInt32();
    for (int16_t* v : {&c.FrameUse, &c.HSpace, &c.VSpace, &c.FHSpace, &c.FVSpace})
        *v = in.readInt16();
    c.BackColor = in.readInt32();
    c.ThumbWidth = in.readInt32();
    c.ThumbHeight = in.readInt32();
    for (int16_t* v : {&c.ThumbsPerRow, &c.ThumbRows, &c.ThumbBorder, &c.ThumbCellpadding})
        *v = in.readInt16();
    c.ThumbPageNo = in.readText();
    c.ThumbTitleDisp = in.readInt16();
    c.ThumbTitleFontPoint = in.readInt16();
    c.ThumbTitleColor = in.readInt32();
    c.ThumbTitleBold = in.readInt16();
    c.PageTitle = in.readText();
    c.PageComment = in.readText();
    c.PageTitleFontPoint = in.readInt16();
    c.PageTitleColor = in.readInt32();
    c.PageTitleBold = in.readInt16();
    c.PageCommentFontPoint = in.readInt16();
    c.PageCommentColor = in.readInt32();
    c.PageCommentBold = in.readInt16();
    c.SpareInt1 = in.readInt16();
    c.SpareColor1 = in.readInt32();
    c.SpareInt2 = in.readInt16();
    c.SpareColor2 = in.readInt32();
    for (int16_t* v : {&c.FullFramePage, &c.DispTextInner, &c.StyleSheet, &c.DispTriming})
        *v = in.readInt16();
    c.OverScan = in.readSingle();
    for (int16_t* v : {&c.JpgLevel, &c.DispBorder, &c.DispCellpadding, &c.DispTitle, &c.DispComment, &c.DispDate,
                       &c.DispTime, &c.DispTitleFontPoint})
        *v = in.readInt16();
    c.DispTitleColor = in.readInt32();
    c.DispTitleBold = in.readInt16();
    c.DispCommentFontPoint = in.readInt16();
    c.DispCommentColor = in.readInt32();
    c.DispCommentBold = in.readInt16();
    c.DispDateFontPoint = in.readInt16();
    c.DispDateColor = in.readInt32();
    c.DispDateBold = in.readInt16();
    c.DispNengo = in.readInt16();
    c.DispWeek = in.readInt16();
    for (QVariant& v : c.ExCondition)
        v = in.readVariant();
}

// Text-area layout: two texts, five int16 font flags, two int32 colours, three int16 layout
// values, then five variants.
void writeTextArea(orvi::RecordWriter& out, const HtmlTextArea& t)
{
    out.writeText(t.Text);
    out.writeText(t.FontName);
    for (int16_t v : {t.FontSize, t.FontBold, t.FontItalic, t.FontUnderline, t.FontStrikethru})
        out.writeInt16(v);
    out.writeInt32(t.ForeColor);
    out.writeInt32(t.BackColor);
    for (int16_t v : {t.HAlign, t.VAlign, t.Padding})
        out.writeInt16(v);
    for (const QVariant& v : t.ExTextArea)
        out.writeVariant(v);
}

void readTextArea(orvi::RecordReader& in, HtmlTextArea& t)
{
    t.Text = in.readText();
    t.FontName = in.readText();
    for (int16_t* v : {&t.FontSize, &t.FontBold, &t.FontItalic, &t.FontUnderline, &t.FontStrikethru})
        *v = in.readInt16();
    t.ForeColor = in.readInt32();
    t.BackColor = in.readInt32();
    for (int16_t* v : {&t.HAlign, &t.VAlign, &t.Padding})
        *v = in.readInt16();
    for (QVariant& v : t.ExTextArea)
        v = in.readVariant();
}

// True only for an existing directory; a plain file with that name counts as absent.
bool folderPresent(const QString& path)
{
    return QFileInfo(path).isDir();
}

} // namespace

// Unlike the member initialiser, which leaves ExTextArea as five null variants, the default area
// holds five short zeros.
HtmlTextArea HtmlTextArea::defaults()
{
    HtmlTextArea t;
    t.FontName = QStringLiteral("ＭＳ Ｐゴシック");
    t.FontSize = 10;
    t.BackColor = 0xFFFFFF;
    t.HAlign = 1;
    t.VAlign = 1;
    t.Padding = 4;
    t.ExTextArea = {QVariant::fromValue<short>(0), QVariant::fromValue<short>(0), QVariant::fromValue<short>(0),
                    QVariant::fromValue<short>(0), QVariant::fromValue<short>(0)};
    return t;
}

// Resets the five parallel values of slot i and leaves EntryN alone; i is not range-checked, so it
// must be 0..299.
void HtmlEntryList::clearEntry(int i)
{
    const size_t k = size_t(i);
    EntryPics[k] = orvi::PictureInfo{};
    EntrySourceFolders[k].clear();
    EntrySourceFiles[k].clear();
    EntryCreateNames[k].clear();
    EntryTextAreas[k] = HtmlTextArea{};
}

// readTexts is reset too, so a later save does not reuse text bytes from a previously read file.
void HtmlEntryList::clearAll()
{
    for (int i = 0; i < kMaxHtmlEntries; ++i)
        clearEntry(i);
    EntryN = 0;
    readTexts = orvi::ReadTexts();
}

// Slot from is left as it was; to is overwritten in all five tables.
void HtmlEntryList::copyEntry(int from, int to)
{
    const size_t f = size_t(from), t = size_t(to);
    EntryPics[t] = EntryPics[f];
    EntrySourceFolders[t] = EntrySourceFolders[f];
    EntrySourceFiles[t] = EntrySourceFiles[f];
    EntryCreateNames[t] = EntryCreateNames[f];
    EntryTextAreas[t] = EntryTextAreas[f];
}

// For a data folder D the paths are D/HtmlMaker3, D/HtmlMaker3/originalbum, …/originalbum/sFolder,
// and the two .afi files inside sFolder.
HtmlMakerPaths HtmlMakerPaths::forDataFolder(const QString& dataFolder)
{
    HtmlMakerPaths p;
    p.HtmlMakerFolder = childPath(dataFolder, QStringLiteral("HtmlMaker") + QStringLiteral("3"));
    p.WorkAlbumFolder = childPath(p.HtmlMakerFolder, QStringLiteral("originalbum"));
    p.WorkSFolder = childPath(p.WorkAlbumFolder, QStringLiteral("sFolder"));
    p.HtmlInfoPath = childPath(p.WorkSFolder, QStringLiteral("HtmlInfo.afi"));
    p.HtmlConditionPath = childPath(p.WorkSFolder, QStringLiteral("HtmlCondition.afi"));
    return p;
}

bool HtmlMakerPaths::prepare() const
{
    // Leftovers are looked for only when the maker folder already exists.
    if (folderPresent(HtmlMakerFolder))
        removeLeftovers(HtmlMakerFolder);
    for (const QString& folder : {HtmlMakerFolder, WorkAlbumFolder}) {
        if (!folderPresent(folder)) {
            // mkpath also creates any missing parents; a failure stops here, before the sFolder is
            // touched.
            if (!QDir().mkpath(folder))
                return false;
        } else if (fileAttributes(folder) & Attr::Hidden) {
            setFileAttributes(folder, Attr::Normal);
        }
    }
    // The sFolder is made through makeFolder and its FsResult, and it is set hidden on every call,
    // whether it is new or existed already.
    if (!folderPresent(WorkSFolder) && !makeFolder(WorkSFolder).ok())
        return false;
    setFileAttributes(WorkSFolder, Attr::Hidden);
    return true;
}

QString HtmlFileFailure(const QString& path, const QString& reason)
{
    // For example, a path a/b.afi and the reason R give the native-separator path, an empty line,
    // then R.
    return QDir::toNativeSeparators(path) + QStringLiteral("\r\n\r\n") + reason;
}

QString HtmlFileFailure(const QString& path, const FsResult& result)
{
    // A refusal that names its entry itself is told as it is.
    const QString reason = failureReason(result);
    // The comparison uses path as passed, not its native-separator form.
    return reason.startsWith(path) ? reason : HtmlFileFailure(path, reason);
}

bool IsHtmlEntryName(const QString& name)
{
    // Both the portable-name check and the plain-name check must pass.
    return isPortableFileName(name) && orvi::IsPlainFileName(name);
}

QByteArray HtmlConditionBytes(const HtmlPageCondition& cond)
{
    orvi::RecordWriter out;
    writeCondition(out, cond);
    // A writer that failed yields an empty array instead of a partial record.
    return out.ok() ? out.data() : QByteArray();
}

namespace {

void writeInfo(orvi::RecordWriter& out, const HtmlEntryList& list)
{
    out.useReadTexts(&list.readTexts);
    // The count is clamped to 0..300, which fits int16 and matches what ParseHtmlInfo accepts. All
    // 300 slots of every table are written regardless of EntryN, so the record size does not
    // depend on how many entries are in use.
    out.writeInt16(int16_t(std::clamp(list.EntryN, 0, kMaxHtmlEntries)));
    for (const auto& pic : list.EntryPics)
        orvi::writePictureInfo(out, pic);
    // Each table is written whole, in the order folders, files, create names, before the next one
    // starts.
    for (const auto* table : {&list.EntrySourceFolders, &list.EntrySourceFiles, &list.EntryCreateNames}) {
        for (const QString& s : *table)
            out.writeText(s);
    }
    for (const auto& t : list.EntryTextAreas)
        writeTextArea(out, t);
}

} // namespace

QByteArray HtmlInfoBytes(const HtmlEntryList& list)
{
    orvi::RecordWriter out;
    writeInfo(out, list);
    return out.ok() ? out.data() : QByteArray();
}

bool ParseHtmlCondition(const QByteArray& body, HtmlPageCondition& out)
{
    orvi::RecordReader in(body);
    HtmlPageCondition read;
    readCondition(in, read);
    if (!in.ok())
        return false;
    out = read;
    return true;
}

bool ParseHtmlInfo(const QByteArray& body, HtmlEntryList& out)
{
    orvi::RecordReader in(body);
    // Built on the heap: the list carries five tables of 300 slots each.
    auto read = std::make_unique<HtmlEntryList>();
    in.keepTextsIn(&read->readTexts);
    // The count is read first but checked only after every table is read, so the record is read to
    // its end before it is judged.
    const int n = in.readInt16();
    for (auto& pic : read->EntryPics)
        orvi::readPictureInfo(in, pic);
    for (auto* table : {&read->EntrySourceFolders, &read->EntrySourceFiles, &read->EntryCreateNames}) {
        for (QString& s : *table)
            s = in.readText();
    }
    for (auto& t : read->EntryTextAreas)
        readTextArea(in, t);
    // A negative count or one above 300 rejects the whole record.
    if (!in.ok() || n < 0 || n > kMaxHtmlEntries)
        return false;
    // Names in use become paths in the work album and the page folder: one plain name each.
    for (int i = 0; i < n; ++i) {
        const QString& name = read->EntryPics[size_t(i)].FileName;
        const QString& create = read->EntryCreateNames[size_t(i)];
        // An empty name passes, as an entry with no file name is a text area and a create name may
        // be blank.
        if ((!name.isEmpty() && !IsHtmlEntryName(name)) || (!create.isEmpty() && !IsHtmlEntryName(create)))
            return false;
    }
    // EntryN is set only after all checks pass; out is replaced as a whole, including readTexts.
    read->EntryN = n;
    out = *read;
    return true;
}

void LoadHtmlCondition(const HtmlMakerPaths& paths, HtmlPageCondition& cond)
{
    const auto body = ReadMakerFileBody(folders(paths), paths.HtmlConditionPath);
    // A missing body and a parse failure are treated alike: the whole settings record, readTexts
    // included, goes back to the defaults.
    if (!body || !ParseHtmlCondition(*body, cond))
        cond = HtmlPageCondition{};
}

void LoadHtmlInfo(const HtmlMakerPaths& paths, HtmlEntryList& list)
{
    const auto body = ReadMakerFileBody(folders(paths), paths.HtmlInfoPath);
    // On failure only the count is zeroed, so the old tables stay in memory until they are
    // overwritten.
    if (!body || !ParseHtmlInfo(*body, list))
        list.EntryN = 0;
}

bool SaveHtmlCondition(const HtmlMakerPaths& paths, const HtmlPageCondition& cond, QString* why)
{
    orvi::RecordWriter out;
    writeCondition(out, cond);
    // Builds the same stream as HtmlConditionBytes, but hands the writer itself to WriteMakerFile;
    // why receives the failure text when a pointer is given.
    return WriteMakerFile(folders(paths), paths.HtmlConditionPath, out, why);
}

bool SaveHtmlInfo(const HtmlMakerPaths& paths, const HtmlEntryList& list, QString* why)
{
    orvi::RecordWriter out;
    writeInfo(out, list);
    return WriteMakerFile(folders(paths), paths.HtmlInfoPath, out, why);
}

MakerFileWrite HtmlConditionWrite(const HtmlMakerPaths& paths, const HtmlPageCondition& cond)
{
    orvi::RecordWriter out;
    writeCondition(out, cond);
    // Same stream as the save, packaged as a MakerFileWrite with a label for the record, so the
    // write can run apart from the window.
    return MakerFileWriteOf(folders(paths), paths.HtmlConditionPath, QStringLiteral("HTMLページの設定"), out);
}

MakerFileWrite HtmlInfoWrite(const HtmlMakerPaths& paths, const HtmlEntryList& list)
{
    orvi::RecordWriter out;
    writeInfo(out, list);
    return MakerFileWriteOf(folders(paths), paths.HtmlInfoPath, QStringLiteral("写真一覧とタイトル、コメント"), out);
}

void ResetHtmlWorkArea(const HtmlMakerPaths& paths, HtmlPageCondition& cond, HtmlEntryList& list)
{
    cond = HtmlPageCondition{};
    list.clearAll();
    // The settings and the list are reset in any case; files are deleted only when the work album
    // folder exists.
    if (folderPresent(paths.WorkAlbumFolder))
        DeleteAllWorkFiles(paths.WorkAlbumFolder);
}

} // namespace zv
