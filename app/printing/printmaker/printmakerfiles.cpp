/*
 * Locates, reads and writes the print maker's three files: the print list, the user print sizes
 * and the print conditions. PrintMakerPaths derives every path from the data folder, and prepare
 * makes the folders before anything is written. Each file has one writer function that serves the
 * single-file write, the byte form and PrintMakerFileWrites, so all three produce the same record.
 * The readers parse into a fresh value and change the caller's data only when the whole record
 * reads well. Otherwise the list is emptied, the user sizes are taken from the table, or the
 * conditions are reset to defaults.
 */
#include "app/printing/printmaker/printmakerfiles.h"

#include "app/printing/makerfiles.h"
#include "control/base/pathhelpers.h"
#include "control/base/recordcodec.h"
#include "control/base/recordreader.h"
#include "control/base/recordwriter.h"
#include "control/base/signature.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <memory>
#include <optional>

namespace zv {

namespace {

bool folderFound(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir();
}

std::optional<QByteArray> readBody(const PrintMakerPaths& paths, const QString& path)
{
    return ReadMakerFileBody({paths.PrintFolder, paths.PrintInfoFolder}, path);
}

bool writeFile(const PrintMakerPaths& paths, const QString& path, const orvi::RecordWriter& body, QString* why)
{
    return WriteMakerFile({paths.PrintFolder, paths.PrintInfoFolder}, path, body, why);
}

int16_t clamp16(int32_t value)
{
    // Saturates instead of wrapping, so 40000 is stored as 32767.
    return int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

} // namespace

PrintMakerPaths PrintMakerPaths::forDataFolder(const QString& dataFolder)
{
    PrintMakerPaths p;
    p.PrintFolder = childPath(dataFolder, QStringLiteral("PrintMaker") + QStringLiteral("3"));
    p.PrintInfoFolder = childPath(p.PrintFolder, QStringLiteral("sFolder"));
    p.PrintInfoPath = childPath(p.PrintInfoFolder, QStringLiteral("PrintInfo.afi"));
    p.UserPrintSizePath = childPath(p.PrintInfoFolder, QStringLiteral("UserPrintSize.afi"));
    p.PrintConditionPath = childPath(p.PrintInfoFolder, QStringLiteral("PrintCondition.afi"));
    return p;
}

bool PrintMakerPaths::prepare(QString* why) const
{
    // On failure the message naming the folder goes to why, when why is given. A false result
    // stops prepare, so the inner folder is never attempted without the outer one.
    auto make = [why](const QString& folder) {
        const FsResult made = makeFolder(folder);
        if (!made.ok() && why)
            *why = failureNaming(folder, made, QStringLiteral("\r\n"));
        return made.ok();
    };
    // An existing outer folder is made visible if it is hidden. The info folder is hidden only
    // when it is newly made, so an existing one keeps its attributes.
    if (!folderFound(PrintFolder)) {
        if (!make(PrintFolder))
            return false;
    } else if (fileAttributes(PrintFolder) & Attr::Hidden) {
        setFileAttributes(PrintFolder, Attr::Normal);
    }
    if (!folderFound(PrintInfoFolder)) {
        if (!make(PrintInfoFolder))
            return false;
        setFileAttributes(PrintInfoFolder, Attr::Hidden);
    }
    return true;
}

bool ParsePrintInfo(const QByteArray& body, PrintList& list)
{
    // Read into a copy: a damaged file leaves the list as it was.
    auto read = std::make_unique<PrintList>();
    orvi::RecordReader in(body);
    // The texts as read travel with the list, so writePrintInfo can hand them back to the writer.
    in.keepTextsIn(&read->readTexts);
    // Every array is read at its full fixed length whatever n says. n is checked only after all of
    // them, so a failure anywhere rejects the whole record.
    const int n = in.readInt16();
    for (auto& s : read->PrintAlbFolders)
        s = in.readText();
    for (auto& s : read->PrintFileNames)
        s = in.readText();
    for (auto& pic : read->PrintPics)
        orvi::readPictureInfo(in, pic);
    for (auto& c : read->PrintCopies)
        c = std::clamp<int32_t>(in.readInt16(), 0, kMaxMakerEntries);
    for (auto& c : read->PrintedCopies)
        c = std::max<int32_t>(in.readInt16(), 0);
    if (!in.ok() || n < 0 || n > kMaxMakerEntries)
        return false;
    read->PrintN = n;
    list = *read;
    return true;
}

namespace {

void writePrintInfo(orvi::RecordWriter& out, const PrintList& list)
{
    out.useReadTexts(&list.readTexts);
    // The count is clamped to the same 0..kMaxMakerEntries range that ParsePrintInfo accepts.
    out.writeInt16(int16_t(std::clamp(list.PrintN, 0, kMaxMakerEntries)));
    for (const auto& s : list.PrintAlbFolders)
        out.writeText(s);
    for (const auto& s : list.PrintFileNames)
        out.writeText(s);
    for (const auto& pic : list.PrintPics)
        orvi::writePictureInfo(out, pic);
    for (const auto c : list.PrintCopies)
        out.writeInt16(clamp16(c));
    for (const auto c : list.PrintedCopies)
        out.writeInt16(clamp16(c));
}

} // namespace

std::optional<QByteArray> PrintInfoBytes(const PrintList& list)
{
    orvi::RecordWriter out;
    writePrintInfo(out, list);
    // Gives nullopt when the writer reports a failure, so no partial record is returned.
    return out.ok() ? std::optional<QByteArray>(out.data()) : std::nullopt;
}

void ReadPrintInfo(const PrintMakerPaths& paths, PrintList& list)
{
    const auto body = readBody(paths, paths.PrintInfoPath);
    // A damaged file leaves the list as it was, only emptied.
    if (!body || !ParsePrintInfo(*body, list))
        list.PrintN = 0;
}

bool WritePrintInfo(const PrintMakerPaths& paths, const PrintList& list, QString* why)
{
    orvi::RecordWriter out;
    writePrintInfo(out, list);
    return writeFile(paths, paths.PrintInfoPath, out, why);
}

bool ParseUserPrintSizes(const QByteArray& body, UserPrintSizeTable& user)
{
    orvi::RecordReader in(body);
    UserPrintSizeTable read{};
    in.keepTextsIn(&read.readTexts);
    // Each entry is a text, two singles and an int16, in table order. writeUserPrintSizes must
    // keep the same order.
    for (auto& e : read) {
        e.Name = in.readText();
        e.Width = in.readSingle();
        e.Height = in.readSingle();
        e.PerPage = in.readInt16();
    }
    if (!in.ok())
        return false;
    user = read;
    return true;
}

namespace {

void writeUserPrintSizes(orvi::RecordWriter& out, const UserPrintSizeTable& user)
{
    out.useReadTexts(&user.readTexts);
    for (const auto& e : user) {
        out.writeText(e.Name);
        out.writeSingle(e.Width);
        out.writeSingle(e.Height);
        out.writeInt16(e.PerPage);
    }
}

} // namespace

std::optional<QByteArray> UserPrintSizeBytes(const UserPrintSizeTable& user)
{
    orvi::RecordWriter out;
    writeUserPrintSizes(out, user);
    return out.ok() ? std::optional<QByteArray>(out.data()) : std::nullopt;
}

void ReadUserPrintSizes(const PrintMakerPaths& paths, UserPrintSizeTable& user, PrintTables& tables)
{
    const auto body = readBody(paths, paths.UserPrintSizePath);
    if (body && ParseUserPrintSizes(*body, user)) {
        // The user sizes are table rows 12 to 14. A good read copies the file's first three
        // entries over those rows; otherwise those rows' current values seed the user table.
        for (size_t j = 0; j < 3; ++j)
            tables.PrintSizes[12 + j] = user[j];
        return;
    }
    for (size_t j = 0; j < 3; ++j)
        user[j] = tables.PrintSizes[12 + j];
}

bool WriteUserPrintSizes(const PrintMakerPaths& paths, const UserPrintSizeTable& user, QString* why)
{
    orvi::RecordWriter out;
    writeUserPrintSizes(out, user);
    return writeFile(paths, paths.UserPrintSizePath, out, why);
}

void ReadPrintCondition(const PrintMakerPaths& paths, PrintCondition& cond)
{
    const auto body = readBody(paths, paths.PrintConditionPath);
    if (body) {
        orvi::RecordReader in(*body);
        PrintCondition c;
        // The record carries no field names, so this order must match writePrintCondition exactly.
        c.SizeNo = in.readInt16();
        c.TitleDisp = in.readInt16();
        c.CommentDisp = in.readInt16();
        c.DateDisp = in.readInt16();
        c.TimeDisp = in.readInt16();
        c.NengoDisp = in.readInt16();
        c.WeekDisp = in.readInt16();
        c.TitlePoint = in.readInt16();
        c.CommentPoint = in.readInt16();
        c.DatePoint = in.readInt16();
        c.TitleColor = in.readInt32();
        c.CommentColor = in.readInt32();
        c.DateColor = in.readInt32();
        c.TitleBold = in.readInt16();
        c.CommentBold = in.readInt16();
        c.DateBold = in.readInt16();
        c.TextShift = in.readSingle();
        c.AspectTrim = in.readInt16();
        c.MaxOverScan = in.readSingle();
        c.PicSpace = in.readSingle();
        c.CuttingLine = in.readInt16();
        c.CutMargin = in.readSingle();
        // Values the settings panel cannot offer would index past its lists.
        const bool sane = c.SizeNo >= 0 && c.SizeNo <= 15 && c.TitlePoint >= 1 && c.TitlePoint <= 200 &&
                          c.CommentPoint >= 1 && c.CommentPoint <= 200 && c.DatePoint >= 1 && c.DatePoint <= 200 &&
                          c.MaxOverScan >= 1 && c.MaxOverScan <= 10 && c.PicSpace >= 0 && c.PicSpace <= 100 &&
                          c.CutMargin >= 0 && c.CutMargin <= 100 && c.TextShift >= 0 && c.TextShift <= 100;
        // One bad value or a failed read discards the whole record, and cond is reset to defaults
        // rather than keeping the good fields.
        if (in.ok() && sane) {
            cond = c;
            return;
        }
    }
    cond = PrintCondition{};
}

namespace {

void writePrintCondition(orvi::RecordWriter& out, const PrintCondition& c)
{
    // Writes the sequence ReadPrintCondition expects: ten int16s, three int32s, three int16s, then
    // singles and int16s alternating as listed.
    for (int16_t v : {c.SizeNo, c.TitleDisp, c.CommentDisp, c.DateDisp, c.TimeDisp, c.NengoDisp, c.WeekDisp,
                      c.TitlePoint, c.CommentPoint, c.DatePoint})
        out.writeInt16(v);
    for (int32_t v : {c.TitleColor, c.CommentColor, c.DateColor})
        out.writeInt32(v);
    for (int16_t v : {c.TitleBold, c.CommentBold, c.DateBold})
        out.writeInt16(v);
    out.writeSingle(c.TextShift);
    out.writeInt16(c.AspectTrim);
    out.writeSingle(c.MaxOverScan);
    out.writeSingle(c.PicSpace);
    out.writeInt16(c.CuttingLine);
    out.writeSingle(c.CutMargin);
}

} // namespace

bool WritePrintCondition(const PrintMakerPaths& paths, const PrintCondition& c, QString* why)
{
    orvi::RecordWriter out;
    writePrintCondition(out, c);
    return writeFile(paths, paths.PrintConditionPath, out, why);
}

std::vector<MakerFileWrite> PrintMakerFileWrites(const PrintMakerPaths& paths, const PrintList& list,
                                                 const UserPrintSizeTable& user, const PrintCondition& cond)
{
    // Builds all three records in memory, each with its caption, without touching the disk. The
    // order is list, user sizes, conditions.
    const MakerFolders folders{paths.PrintFolder, paths.PrintInfoFolder};
    std::vector<MakerFileWrite> files;
    orvi::RecordWriter info, sizes, condition;
    writePrintInfo(info, list);
    files.push_back(MakerFileWriteOf(folders, paths.PrintInfoPath, QStringLiteral("印刷写真一覧"), info));
    writeUserPrintSizes(sizes, user);
    files.push_back(MakerFileWriteOf(folders, paths.UserPrintSizePath, QStringLiteral("ユーザー設定サイズ"), sizes));
    writePrintCondition(condition, cond);
    files.push_back(MakerFileWriteOf(folders, paths.PrintConditionPath, QStringLiteral("印刷設定"), condition));
    return files;
}

} // namespace zv
