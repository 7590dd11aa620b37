/*
 * Reads and writes the page maker's two record files through the shared maker file helpers, always
 * passing the work folder and its information folder. Each record has a reader and a writer that
 * must keep the same field order and widths, because the format is purely positional. Readers
 * build into fresh objects and replace the caller's data only after the whole record has been read
 * and checked. A bad settings file therefore yields the defaults, and a bad list file only sets
 * PageN to 0. Reading the settings also pushes the user grids into rows 4 and 9 of the layout
 * table.
 */
#include "app/printing/pagemaker/pagemakerfiles.h"

#include "app/printing/makerfiles.h"
#include "app/printing/printmaker/printmakerfiles.h"
#include "control/base/pathhelpers.h"
#include "control/base/recordcodec.h"
#include "control/base/recordreader.h"
#include "control/base/recordwriter.h"
#include "control/base/signature.h"
#include "platform/fs/attributes.h"
#include "platform/fs/pathjoin.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace zv {

namespace {

std::optional<QByteArray> readBody(const PageMakerPaths& paths, const QString& path)
{
    return ReadMakerFileBody({paths.PageFolder, paths.PageInfoFolder}, path);
}

bool writeFile(const PageMakerPaths& paths, const QString& path, const orvi::RecordWriter& body, QString* why)
{
    return WriteMakerFile({paths.PageFolder, paths.PageInfoFolder}, path, body, why);
}

// Field order and widths must match writeTextArea exactly: two texts, five 16-bit font values, two
// 32-bit colours, then three 16-bit layout values.
void readTextArea(orvi::RecordReader& in, PageTextArea& a)
{
    a.Text = in.readText();
    a.FontName = in.readText();
    a.FontSize = in.readInt16();
    a.FontBold = in.readInt16();
    a.FontItalic = in.readInt16();
    a.FontUnderline = in.readInt16();
    a.FontStrikethru = in.readInt16();
    a.ForeColor = in.readInt32();
    a.BackColor = in.readInt32();
    a.VertAlign = in.readInt16();
    a.LineSpace = in.readInt16();
    a.AroundSpace = in.readInt16();
}

void writeTextArea(orvi::RecordWriter& out, const PageTextArea& a)
{
    out.writeText(a.Text);
    out.writeText(a.FontName);
    for (int16_t v : {a.FontSize, a.FontBold, a.FontItalic, a.FontUnderline, a.FontStrikethru})
        out.writeInt16(v);
    out.writeInt32(a.ForeColor);
    out.writeInt32(a.BackColor);
    for (int16_t v : {a.VertAlign, a.LineSpace, a.AroundSpace})
        out.writeInt16(v);
}

// Inclusive at both ends.
bool within(int v, int low, int high)
{
    return v >= low && v <= high;
}

// Values that would index past the layout table or the panel's lists, divide by an empty
// grid, or make no length at all: such a record is not one the page maker wrote.
bool usable(const PageCondition& c)
{
    // Each user grid must have 1 to 10 columns and rows; ApplyUserGrids copies them into the
    // layout table, and a zero would leave ComputePageGeometry with no grid.
    const bool grids =
        within(c.V12XN, 1, 10) && within(c.V12YN, 1, 10) && within(c.H12XN, 1, 10) && within(c.H12YN, 1, 10);
    const bool points = within(c.TitlePoint, 1, 200) && within(c.CommentPoint, 1, 200) && within(c.DatePoint, 1, 200) &&
                        within(c.PageTitlePoint, 1, 200) && within(c.PageCommentPoint, 1, 200);
    // isfinite rejects NaN and infinities coming from damaged float bytes; MaxOverScan must also
    // lie between 1 and 10.
    const bool lengths = std::isfinite(c.OuterMargin) && std::isfinite(c.TextShift) && std::isfinite(c.PicSpace) &&
                         std::isfinite(c.BindWidth) && c.MaxOverScan >= 1 && c.MaxOverScan <= 10;
    // LayoutNo 0 to 9 indexes the layout table; TextPosition and BindSide stay within the ranges
    // listed on PageCondition.
    return within(c.LayoutNo, 0, 9) && grids && within(c.TextPosition, 0, 2) && within(c.BindSide, 0, 3) && points &&
           lengths;
}

} // namespace

// Fields not set here, the text and the font style flags, stay empty or zero.
PageTextArea NewPageTextArea()
{
    PageTextArea a;
    a.FontName = QStringLiteral("ＭＳ Ｐゴシック");
    a.FontSize = 10;
    a.ForeColor = 0;
    a.BackColor = 0xFFFFFF;
    a.VertAlign = 1;
    // 28 and 113 twips come to about 0.5 mm and 2 mm at 56.67 twips per millimetre.
    a.LineSpace = 28;
    a.AroundSpace = 113;
    return a;
}

PageMakerPaths PageMakerPaths::forDataFolder(const QString& dataFolder)
{
    PageMakerPaths p;
    p.PageFolder = childPath(dataFolder, QStringLiteral("PageMaker") + QStringLiteral("3"));
    p.PageInfoFolder = childPath(p.PageFolder, QStringLiteral("sFolder"));
    p.PageInfoPath = childPath(p.PageInfoFolder, QStringLiteral("PageInfo.afi"));
    p.PageConditionPath = childPath(p.PageInfoFolder, QStringLiteral("PageCondition.afi"));
    return p;
}

bool PageMakerPaths::prepare(QString* why) const
{
    // The same two folders, set up the same way, as the print maker's.
    PrintMakerPaths folders;
    // Only the two folder fields are filled, so PrintMakerPaths::prepare creates exactly this
    // maker's folders.
    folders.PrintFolder = PageFolder;
    folders.PrintInfoFolder = PageInfoFolder;
    return folders.prepare(why);
}

QString PageMakerPaths::EntryThumbPath(int n) const
{
    // The number is zero-padded to at least three digits, so the parking index 300 gives
    // PageMkerThumb-300.bmp.
    return childPath(PageInfoFolder, QStringLiteral("PageMkerThumb-") +
                                         QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')) + QStringLiteral(".bmp"));
}

bool ParsePageInfo(const QByteArray& body, PageList& list, PageTexts& texts)
{
    // Read into copies: a damaged file leaves everything as it was.
    auto readList = std::make_unique<PageList>();
    // The copies start default-constructed, and every slot is read whatever n is, because the file
    // stores all slots.
    auto readTexts = std::make_unique<PageTexts>();
    orvi::RecordReader in(body);
    // Sends the raw bytes of the texts that follow into the new list's store; later the titles,
    // comments and text areas are switched to the texts' own store.
    in.keepTextsIn(&readList->readTexts);
    const int n = in.readInt16();
    // The count is checked before any slot is read; a negative count or one above the maximum
    // rejects the file without touching the caller's data.
    if (!in.ok() || n < 0 || n > kMaxMakerEntries)
        return false;
    for (auto& s : readList->PageAlbFolders)
        s = in.readText();
    for (auto& s : readList->PageFileNames)
        s = in.readText();
    for (auto& pic : readList->PagePics)
        orvi::readPictureInfo(in, pic);
    in.keepTextsIn(&readTexts->readTexts);
    for (auto& s : readTexts->PageTitles)
        s = in.readText();
    for (auto& s : readTexts->PageComments)
        s = in.readText();
    for (auto& a : readTexts->PageTextAreas)
        readTextArea(in, a);
    // A short or damaged body shows up here as a failed reader, after all the reads.
    if (!in.ok())
        return false;
    // PageN is set last, and only now are the caller's objects replaced.
    readList->PageN = n;
    list = *readList;
    texts = *readTexts;
    return true;
}

namespace {

void writePageInfo(orvi::RecordWriter& out, const PageList& list, const PageTexts& texts)
{
    // Pairs each group of texts with the byte store its reader filled, mirroring keepTextsIn in
    // ParsePageInfo.
    out.useReadTexts(&list.readTexts);
    // The count is clamped to 0 to the maximum, the same range the reader accepts; every slot is
    // then written whatever PageN is.
    out.writeInt16(int16_t(std::clamp(list.PageN, 0, kMaxMakerEntries)));
    for (const auto& s : list.PageAlbFolders)
        out.writeText(s);
    for (const auto& s : list.PageFileNames)
        out.writeText(s);
    for (const auto& pic : list.PagePics)
        orvi::writePictureInfo(out, pic);
    out.useReadTexts(&texts.readTexts);
    for (const auto& s : texts.PageTitles)
        out.writeText(s);
    for (const auto& s : texts.PageComments)
        out.writeText(s);
    for (const auto& a : texts.PageTextAreas)
        writeTextArea(out, a);
}

} // namespace

std::optional<QByteArray> PageInfoBytes(const PageList& list, const PageTexts& texts)
{
    orvi::RecordWriter out;
    writePageInfo(out, list, texts);
    // A writer that failed, for instance on a text it cannot store, yields no bytes.
    return out.ok() ? std::optional<QByteArray>(out.data()) : std::nullopt;
}

void ReadPageInfo(const PageMakerPaths& paths, PageList& list, PageTexts& texts)
{
    const auto body = readBody(paths, paths.PageInfoPath);
    // A damaged file leaves everything as it was, with an empty list.
    if (!body || !ParsePageInfo(*body, list, texts))
        list.PageN = 0;
}

bool WritePageInfo(const PageMakerPaths& paths, const PageList& list, const PageTexts& texts, QString* why)
{
    orvi::RecordWriter out;
    writePageInfo(out, list, texts);
    return writeFile(paths, paths.PageInfoPath, out, why);
}

void ApplyUserGrids(const PageCondition& cond, PrintTables& tables)
{
    // Rows 4 and 9 are the user-sized layouts; PageLayouts must hold at least ten rows.
    tables.PageLayouts[4].XN = cond.V12XN;
    tables.PageLayouts[4].YN = cond.V12YN;
    tables.PageLayouts[9].XN = cond.H12XN;
    tables.PageLayouts[9].YN = cond.H12YN;
}

void SetPageMakerDefaults(PageCondition& cond, PrintTables& tables)
{
    // Resetting PageCondition also resets the grids, so ApplyUserGrids returns those rows to 3 by
    // 4 and 4 by 3.
    cond = PageCondition{};
    ApplyUserGrids(cond, tables);
}

void ReadPageCondition(const PageMakerPaths& paths, PageCondition& cond, PrintTables& tables)
{
    const auto body = readBody(paths, paths.PageConditionPath);
    if (body) {
        orvi::RecordReader in(*body);
        // Fields are read into a fresh PageCondition, so a partial or rejected record never
        // reaches cond.
        PageCondition c;
        // Order and widths must match writePageCondition: fifteen 16-bit values, three colours,
        // four flags and four floats, then the page title, page comment and binding fields, 94
        // bytes in all.
        for (int16_t* f :
             {&c.LayoutNo, &c.V12XN, &c.V12YN, &c.H12XN, &c.H12YN, &c.TextPosition, &c.TitleDisp, &c.CommentDisp,
              &c.DateDisp, &c.TimeDisp, &c.NengoDisp, &c.WeekDisp, &c.TitlePoint, &c.CommentPoint, &c.DatePoint})
            *f = in.readInt16();
        c.TitleColor = in.readInt32();
        c.CommentColor = in.readInt32();
        c.DateColor = in.readInt32();
        for (int16_t* f : {&c.TitleBold, &c.CommentBold, &c.DateBold, &c.AspectTrim})
            *f = in.readInt16();
        c.OuterMargin = in.readSingle();
        c.TextShift = in.readSingle();
        c.MaxOverScan = in.readSingle();
        c.PicSpace = in.readSingle();
        c.PageTitleDisp = in.readInt16();
        c.PageTitlePoint = in.readInt16();
        c.PageTitleColor = in.readInt32();
        c.PageTitleBold = in.readInt16();
        c.PageCommentDisp = in.readInt16();
        c.PageCommentPoint = in.readInt16();
        c.PageCommentColor = in.readInt32();
        c.PageCommentBold = in.readInt16();
        c.BindMargin = in.readInt16();
        c.BindSide = in.readInt16();
        c.BindWidth = in.readSingle();
        // A failed read and an out-of-range value both fall through to the defaults below.
        if (in.ok() && usable(c)) {
            cond = c;
            ApplyUserGrids(cond, tables);
            return;
        }
    }
    SetPageMakerDefaults(cond, tables);
}

namespace {

void writePageCondition(orvi::RecordWriter& out, const PageCondition& c)
{
    // Mirror of ReadPageCondition; a change to any field's place or width must be made in both.
    for (int16_t v : {c.LayoutNo, c.V12XN, c.V12YN, c.H12XN, c.H12YN, c.TextPosition, c.TitleDisp, c.CommentDisp,
                      c.DateDisp, c.TimeDisp, c.NengoDisp, c.WeekDisp, c.TitlePoint, c.CommentPoint, c.DatePoint})
        out.writeInt16(v);
    for (int32_t v : {c.TitleColor, c.CommentColor, c.DateColor})
        out.writeInt32(v);
    for (int16_t v : {c.TitleBold, c.CommentBold, c.DateBold, c.AspectTrim})
        out.writeInt16(v);
    for (float v : {c.OuterMargin, c.TextShift, c.MaxOverScan, c.PicSpace})
        out.writeSingle(v);
    out.writeInt16(c.PageTitleDisp);
    out.writeInt16(c.PageTitlePoint);
    out.writeInt32(c.PageTitleColor);
    out.writeInt16(c.PageTitleBold);
    out.writeInt16(c.PageCommentDisp);
    out.writeInt16(c.PageCommentPoint);
    out.writeInt32(c.PageCommentColor);
    out.writeInt16(c.PageCommentBold);
    out.writeInt16(c.BindMargin);
    out.writeInt16(c.BindSide);
    out.writeSingle(c.BindWidth);
}

} // namespace

bool WritePageCondition(const PageMakerPaths& paths, const PageCondition& c, QString* why)
{
    orvi::RecordWriter out;
    writePageCondition(out, c);
    return writeFile(paths, paths.PageConditionPath, out, why);
}

std::vector<MakerFileWrite> PageMakerFileWrites(const PageMakerPaths& paths, const PageList& list,
                                                const PageTexts& texts, const PageCondition& cond)
{
    // Both records are built with the same writers that WritePageInfo and WritePageCondition use,
    // and each is paired with its path and a label.
    const MakerFolders folders{paths.PageFolder, paths.PageInfoFolder};
    orvi::RecordWriter info, condition;
    writePageInfo(info, list, texts);
    writePageCondition(condition, cond);
    return {MakerFileWriteOf(folders, paths.PageInfoPath, QStringLiteral("ページ写真一覧"), info),
            MakerFileWriteOf(folders, paths.PageConditionPath, QStringLiteral("ページの設定"), condition)};
}

} // namespace zv
