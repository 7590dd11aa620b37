#include "control/stock/stockinfofile.h"

#include "control/base/infofileaccess.h"
#include "control/base/pathhelpers.h"
#include "control/base/recordreader.h"
#include "control/base/recordwriter.h"
#include "control/base/signature.h"
#include "control/stock/stockrows.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"

#include <QDate>
#include <QSet>

#include <algorithm>

namespace orvi {

namespace {

// A stock table of 30,000 rows with long paths stays far below this.
constexpr qint64 kMaxTableBytes = 64 * 1024 * 1024;

void markRead(StockState& state, const QString& root, bool ok)
{
    if (ok) {
        state.DamagedStockRoots.remove(root);
        state.TrustedStockRoots.insert(root);
    } else {
        state.DamagedStockRoots.insert(root);
        state.TrustedStockRoots.remove(root);
    }
}

bool readHeader(RecordReader& in, int16_t& capacity, int16_t& count)
{
    const QString signature = in.readFixedText(kSignatureLength);
    if (!in.ok() || !signatureMatches(signature))
        return false;
    capacity = in.readInt16();
    count = in.readInt16();
    return in.ok();
}

void writeHeader(RecordWriter& out, int16_t capacity, int16_t count)
{
    out.writeFixed(signatureBytes());
    out.writeInt16(capacity);
    out.writeInt16(count);
}

// The path of the table file in a folder, found whatever the letter case of its name;
// empty when the folder or the file is missing.
QString existingTablePath(const QString& folder)
{
    if (folder.isEmpty() || SafeDir(folder, kMaskHiddenFolders).isEmpty())
        return QString();
    const QString name = SafeDir(childPath(folder, StockInfoFile::kFileName), kMaskFiles);
    return name.isEmpty() ? QString() : childPath(folder, name);
}

bool writeTableFile(const QString& folder, const QByteArray& bytes)
{
    if (SafeDir(folder, kMaskHiddenFolders).isEmpty()) {
        if (!zv::makeFolder(folder).ok())
            return false;
    }
    if (zv::fileAttributes(folder) & zv::Attr::Hidden)
        zv::setFileAttributes(folder, zv::Attr::Normal);
    // An existing file keeps its name's letter case.
    const QString existing = SafeDir(childPath(folder, StockInfoFile::kFileName), kMaskHiddenFiles);
    const QString path = childPath(folder, (existing.isEmpty() ? StockInfoFile::kFileName : existing));
    if (!existing.isEmpty() && zv::fileAttributes(path) > 0)
        infofile::makePlain(path);
    return infofile::replaceFile(path, bytes);
}

// The marks a table that could not be read leaves beside its successor: the unreadable file
// itself ("StockInfo.afi.damaged-<date>") or, for a table that was missing beside stock
// folders, an empty "StockInfo.afi.lost-<date>". While one is there, the stock folders
// may hold albums the table does not name: the root is never trusted for clean-up.
bool hasUnreadableMark(const QString& root)
{
    QList<zv::DirEntry> marks;
    return zv::dirList(childPath(root, StockInfoFile::kFileName + QStringLiteral(".*-*")), kMaskHiddenFiles, marks)
               .ok() &&
           !marks.isEmpty();
}

// Keeps the unreadable table (or a mark of the lost one) under a free name before the first
// table is written over it. False when that could not be done: nothing may be written.
bool keepUnreadableTable(const QString& root)
{
    const QString existing = SafeDir(childPath(root, StockInfoFile::kFileName), kMaskHiddenFiles);
    const QString kind = existing.isEmpty() ? QStringLiteral(".lost-") : QStringLiteral(".damaged-");
    const QString base = childPath(root, StockInfoFile::kFileName + kind + QDate::currentDate().toString(u"yyyyMMdd"));
    QString target = base;
    for (int n = 2; !SafeDir(target, kMaskHiddenFolders).isEmpty(); ++n) {
        if (n > 999)
            return false;
        target = base + QLatin1Char('-') + QString::number(n);
    }
    if (existing.isEmpty())
        return infofile::replaceFile(target, QByteArray());
    return zv::renameNoReplace(childPath(root, existing), target).ok();
}

void writeRow(RecordWriter& out, const StockEntry& row)
{
    out.useReadTexts(&row.readTexts);
    out.writeText(row.FolderName);
    out.writeDate(row.DateCreated);
    out.writeInt16(row.DriveType);
    out.writeInt32(row.SerialNumber);
    out.writeText(row.VolumeName);
    out.writeInt16(row.FolderNo);
    out.useReadTexts(nullptr);
}

} // namespace

std::optional<QByteArray> StockInfoFile::encode(const Table& table)
{
    RecordWriter out;
    writeHeader(out, table.capacity, table.count);
    for (int i = 0; i < table.capacity; ++i) {
        const StockEntry row = i < table.rows.size() ? table.rows[i] : StockEntry{};
        RecordWriter one;
        writeRow(one, row);
        // A row whose path or label CP932 cannot hold is stored blank rather than altered,
        // so that it never keeps the rest of the table from being saved.
        if (!one.ok()) {
            one = RecordWriter();
            writeRow(one, StockEntry{});
        }
        out.writeFixed(one.data());
    }
    // A text total keeps the bytes it was read with, as the rows do: a table that reads
    // always saves.
    out.useReadTexts(&table.totalTexts);
    out.writeVariant(table.total);
    out.useReadTexts(nullptr);
    if (!out.ok())
        return std::nullopt;
    return out.data();
}

std::optional<StockInfoFile::Table> StockInfoFile::decode(const QByteArray& bytes, Table* partial)
{
    RecordReader in(bytes);
    Table table;
    if (!readHeader(in, table.capacity, table.count))
        return std::nullopt;
    const int capacity = std::max<int>(table.capacity, 0);
    for (int i = 0; i < capacity; ++i) {
        StockEntry row;
        in.keepTextsIn(&row.readTexts);
        row.FolderName = in.readText();
        row.DateCreated = in.readDate();
        row.DriveType = in.readInt16();
        row.SerialNumber = in.readInt32();
        row.VolumeName = in.readText();
        row.FolderNo = in.readInt16();
        in.keepTextsIn(nullptr);
        if (!in.ok())
            break;
        table.rows.append(row);
    }
    if (in.ok()) {
        in.keepTextsIn(&table.totalTexts);
        table.total = in.readVariant();
        in.keepTextsIn(nullptr);
    }
    if (!in.ok()) {
        if (partial)
            *partial = table;
        return std::nullopt;
    }
    return table;
}

std::optional<QByteArray> StockInfoFile::encodeOld(const OldTable& table)
{
    RecordWriter out;
    writeHeader(out, table.capacity, table.count);
    for (int i = 0; i < table.capacity; ++i) {
        const OldEntry row = i < table.rows.size() ? table.rows[i] : OldEntry{};
        out.useReadTexts(&row.readTexts);
        out.writeText(row.VolumeName);
        out.writeText(row.FolderName);
        out.writeInt16(row.FolderNo);
    }
    out.useReadTexts(&table.totalTexts);
    out.writeVariant(table.total);
    out.useReadTexts(nullptr);
    if (!out.ok())
        return std::nullopt;
    return out.data();
}

std::optional<StockInfoFile::OldTable> StockInfoFile::decodeOld(const QByteArray& bytes)
{
    RecordReader in(bytes);
    OldTable table;
    if (!readHeader(in, table.capacity, table.count))
        return std::nullopt;
    const int capacity = std::max<int>(table.capacity, 0);
    for (int i = 0; i < capacity && in.ok(); ++i) {
        OldEntry row;
        in.keepTextsIn(&row.readTexts);
        row.VolumeName = in.readText();
        row.FolderName = in.readText();
        row.FolderNo = in.readInt16();
        table.rows.append(row);
    }
    in.keepTextsIn(&table.totalTexts);
    table.total = in.readVariant();
    in.keepTextsIn(nullptr);
    if (!in.ok())
        return std::nullopt;
    return table;
}

bool StockInfoFile::ReadStockInfo(StockState& state, const QString& folder)
{
    const QString root = infofile::trimFolder(folder);
    const QString path = existingTablePath(root);
    if (path.isEmpty()) {
        // Stock folders without their table: the table was lost, this is no first run.
        QList<zv::DirEntry> stockFolders;
        if (!root.isEmpty() &&
            zv::dirList(childPath(root, QStringLiteral("StocFolder*")), kMaskHiddenFolders, stockFolders).ok() &&
            !stockFolders.isEmpty())
            markRead(state, root, false);
        return false;
    }
    const auto bytes = infofile::readFile(path, kMaxTableBytes);
    if (!bytes) {
        markRead(state, root, false);
        return false;
    }
    Table partial;
    const auto table = decode(*bytes, &partial);
    markRead(state, root, table.has_value() && !hasUnreadableMark(root));
    if (!table && partial.capacity == 0 && partial.rows.isEmpty())
        return false; // a foreign file leaves the table unchanged
    const Table& got = table ? *table : partial;

    StockRows::sizeTable(state);
    const int keep = std::min<int>(int(got.rows.size()), int(state.StockTable.size()));
    for (int i = 0; i < keep; ++i)
        state.StockTable[i] = got.rows[i];
    // Rows in use never run past the rows actually read nor past the capacity.
    state.StockN = int16_t(std::clamp<int>(got.count, 0, keep));
    if (!table)
        return false;
    state.TotalStockSize = got.total;
    state.TotalStockSizeTexts = got.totalTexts;
    return true;
}

bool StockInfoFile::SaveStockInfo(StockState& state, const QString& folder)
{
    const QString root = infofile::trimFolder(folder);
    if (root.isEmpty())
        return false;
    StockRows::sizeTable(state);
    Table table;
    table.capacity = state.StockNMax;
    table.count = state.StockN;
    table.rows = state.StockTable;
    table.total = state.TotalStockSize;
    table.totalTexts = state.TotalStockSizeTexts;
    const auto bytes = encode(table);
    if (!bytes)
        return false;
    if (state.DamagedStockRoots.contains(root) && !hasUnreadableMark(root) && !keepUnreadableTable(root))
        return false;
    if (!writeTableFile(root, *bytes))
        return false;
    if (!state.DamagedStockRoots.contains(root))
        state.TrustedStockRoots.insert(root);
    return true;
}

std::optional<StockInfoFile::OldTable> StockInfoFile::readOld(const QString& folder)
{
    const QString path = existingTablePath(infofile::trimFolder(folder));
    if (path.isEmpty())
        return std::nullopt;
    const auto bytes = infofile::readFile(path, kMaxTableBytes);
    if (!bytes)
        return std::nullopt;
    return decodeOld(*bytes);
}

bool StockInfoFile::saveOld(const OldTable& table, const QString& folder)
{
    const auto bytes = encodeOld(table);
    return bytes && writeTableFile(infofile::trimFolder(folder), *bytes);
}

bool StockInfoFile::rowStorable(const StockEntry& row)
{
    RecordWriter out;
    writeRow(out, row);
    return out.ok();
}

bool StockInfoFile::trustedThisRun(const StockState& state, const QString& folder)
{
    return state.TrustedStockRoots.contains(infofile::trimFolder(folder));
}

} // namespace orvi
