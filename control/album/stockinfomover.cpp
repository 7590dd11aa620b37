/*
 * Moves an album's information items (each folder named in kInfoSubFolderNames and the first text
 * information file) between the album folder and its stock folder, adjusting the stock rows and
 * StockRows' total to match. MoveStockInfoToAlbum checks room, moves every item back, confirms
 * with allArrived, then subtracts the size and deletes the stock folder and row.
 * ConvertAlbumToStock goes the other way: prepareRow takes or refreshes a row, moveInfoItems moves
 * the items, and the album table is opened there, reconciled with the picture files and saved.
 */
#include "control/album/stockinfomover.h"

#include "control/album/openmessages.h"
#include "control/base/controlsetup.h"
#include "control/base/filetime.h"
#include "control/base/infofileoptions.h"
#include "control/base/pathhelpers.h"
#include "control/stock/shellops.h"
#include "control/stock/stockidentity.h"
#include "control/stock/stockmovesteps.h"
#include "control/stock/stockrows.h"
#include "platform/drives/driveservice.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/prompt/prompt.h"
#include "platform/text/datevalue.h"

#include <memory>

namespace orvi {

namespace {

// Lets SafeDir report a directory whether or not it is hidden.
constexpr int kDirHidden = zv::Attr::Directory | zv::Attr::Hidden;
// Below this many free bytes a move back into the album folder checks its room first.
constexpr qint64 kCheckRoomBelow = 1000000000;
// Bytes required beyond the information's own size when room is checked.
constexpr qint64 kRoomReserve = 100000;

// The sub-folder's own name when the folder holds it (hidden or not), else empty.
QString infoFolder(const QString& folder, const QString& name)
{
    // The name is kept as SafeDir reports it, so paths built from it use the spelling on disk; a
    // reported name that differs other than in case counts as absent.
    const QString found = SafeDir(childPath(folder, name), kDirHidden);
    return found.compare(name, Qt::CaseInsensitive) == 0 ? found : QString();
}

} // namespace

StockInfoMover::StockInfoMover(ControlState& state, OpenServices& services, ProgressReporter& progress)
    : m_state(state), m_services(services), m_progress(progress)
{
}

QString StockInfoMover::textInfoFileName(const QString& folder)
{
    QString name = SafeDir(childPath(folder, kTextPicInfo3Name), kMaskHiddenFiles);
    if (name.isEmpty())
        name = SafeDir(childPath(folder, QStringLiteral("TextPicInfo2.txt")), kMaskFiles);
    if (name.isEmpty())
        name = SafeDir(childPath(folder, QStringLiteral("TextPicInfo.txt")), kMaskFiles);
    return name;
}

int16_t StockInfoMover::takeNextRow(StockState& state, int keptRow)
{
    if (state.StockNMax <= 0)
        return -1;
    StockRows::sizeTable(state);
    if (state.StockN < state.StockNMax)
        return state.StockN++;
    // Full table: with StockNMax 20 row 19 is reused, or 18 when 19 is keptRow; a one-row table
    // whose row is kept gives -1.
    const int last = state.StockNMax - 1;
    if (last != keptRow)
        return int16_t(last);
    return last > 0 ? int16_t(last - 1) : int16_t(-1);
}

bool StockInfoMover::roomForInfo(const QString& source, const QString& text, const QString& albumFolder)
{
    const qint64 free = m_services.getDiskFreeBytes(albumFolder);
    if (free >= kCheckRoomBelow)
        return true;
    // Sums the tree size of each info folder in source and the text file's length, a negative
    // length counting as 0.
    double need = 0;
    for (const QString& name : kInfoSubFolderNames) {
        const QString found = infoFolder(source, name);
        if (!found.isEmpty())
            need += m_services.treeSize(childPath(source, found));
    }
    if (!text.isEmpty())
        need += double(std::max<qint64>(zv::fileLength(childPath(source, text)), 0));
    // E.g. 500,000,000 free and 499,950,000 needed: 499,950,000 + 100,000 = 500,050,000 exceeds
    // free, so false.
    return need + kRoomReserve <= double(free);
}

bool StockInfoMover::allArrived(const QStringList& moved, const QString& text, const QString& albumFolder,
                                const QString& stock, const QString& stockText)
{
    for (const QString& name : moved) {
        if (infoFolder(albumFolder, name).isEmpty())
            return false;
    }
    if (!text.isEmpty() && SafeDir(childPath(albumFolder, text), kMaskHiddenFiles).isEmpty())
        return false;
    // Any info folder still in the stock folder means something stayed behind.
    for (const QString& name : kInfoSubFolderNames) {
        if (!infoFolder(stock, name).isEmpty())
            return false;
    }
    // The stock folder's own text file is checked apart from text because source may be
    // AlbInfoFolder, whose text file can differ.
    return stockText.isEmpty() || SafeDir(childPath(stock, stockText), kMaskHiddenFiles).isEmpty();
}

bool StockInfoMover::MoveStockInfoToAlbum(const QString& albumFolder, int16_t& s, bool bothSides, Caller caller)
{
    // A result of 0, both sides equal, needs no move: the stock entry is deleted and s cleared.
    if (bothSides && m_services.compareAlbumWithStock(m_state, albumFolder, s) == 0) {
        DeleteStockEntry(s);
        s = -1;
        return true;
    }
    // A row not in use fails before any file is touched.
    if (!StockRows::inUse(m_state, s))
        return false;

    const QString stock = StockRows::stockFolderOfRow(m_state, s);
    QString source = stock;
    // Without an album opening, AlbInfoFolder is what the album closed last left behind
    // and holds nothing of this album: a trimmed stock folder is then moved as it is.
    if (caller == Caller::AlbumOpen && infoFolder(source, kSFolderName).isEmpty())
        source = m_state.AlbInfoFolder;
    const QString text = textInfoFileName(source);
    const QString stockText = textInfoFileName(stock);

    // Room is checked before anything moves, so a short drive leaves both folders untouched.
    if (!roomForInfo(source, text, albumFolder))
        return false;

    // Measured before the moves empty source; it is the amount later taken off the total.
    const double sourceSize = m_services.treeSize(source);
    // The stock folder and its row go only after everything has arrived and nothing of
    // the information is left in the stock folder, so that a move that did less than it
    // reported never costs the album its information.
    QStringList moved;
    for (const QString& name : kInfoSubFolderNames) {
        const QString found = infoFolder(source, name);
        if (found.isEmpty())
            continue;
        // Each folder lands under its listed name whatever case it had in source; a failed move
        // returns at once, leaving earlier folders in the album folder.
        if (!m_services.folderOperation(m_state, kModeMove, childPath(source, found), childPath(albumFolder, name)))
            return false;
        moved.append(name);
    }
    if (!text.isEmpty() && !m_services.fileOperation(kModeMove, childPath(source, text), childPath(albumFolder, text)))
        return false;
    if (!allArrived(moved, text, albumFolder, stock, stockText))
        return false;
    StockRows::addToTotal(m_state, -sourceSize);
    m_services.folderOperation(m_state, kModeDelete, source, QString());

    StockRows::removeRow(m_state, s);
    s = -1;
    return true;
}

// Points the row at albumFolder with its drive identity; FolderNo and the rest of the entry keep
// their values.
void StockInfoMover::refreshRow(int16_t row, const QString& albumFolder)
{
    StockEntry& entry = m_state.StockTable[row];
    const StockIdentity::FolderIdentity id = StockIdentity::GetFolderDriveInfo(albumFolder, m_state.MyDocumentFolder);
    entry.FolderName = albumFolder;
    entry.DateCreated = id.dateCreated;
    entry.SerialNumber = id.serialNumber;
    entry.VolumeName = id.volumeName;
    entry.DriveType = id.driveType;
}

bool StockInfoMover::failConvert()
{
    zv::msgBox(OpenMessages::kConvertError, zv::MsgButtons::OK, OpenMessages::kTitleConvert);
    return false;
}

StockInfoMover::RowStep StockInfoMover::prepareRow(const QString& albumFolder, int16_t& s, bool bothSides)
{
    if (bothSides) {
        // 1 means the stock side is newer: the album side's items are deleted and the conversion
        // ends as a success without moving anything.
        const int16_t compared = m_services.compareAlbumWithStock(m_state, albumFolder, s);
        if (compared == 1) {
            DeleteAlbumSideInfo(albumFolder);
            return RowStep::StockIsCurrent;
        }
        if (!StockRows::inUse(m_state, s))
            return RowStep::Failed;
        if (compared == 0)
            refreshRow(s, albumFolder);
        return RowStep::Ready;
    }
    // keptRow stays -1 here, so a full table always gives up its last row.
    s = takeNextRow(m_state);
    if (s < 0)
        return RowStep::Failed;
    refreshRow(s, albumFolder);
    // The folder number is looked up with the row already refreshed and is stored in it only when
    // one is free.
    const int folderNo = m_services.freeStockFolderNo(m_state, s);
    if (folderNo < 0)
        return RowStep::Failed;
    m_state.StockTable[s].FolderNo = int16_t(folderNo);
    return RowStep::Ready;
}

bool StockInfoMover::moveInfoItems(const QString& albumFolder, const QString& target)
{
    const QString text = textInfoFileName(albumFolder);
    // The order is fixed: sFolder, rFolder, the text file, pFolder; after each item, moved or
    // absent, the bar is set, reaching 30, 50, 50 and 60.
    const struct
    {
        QString name;
        bool isFile;
        int progress;
    } items[] = {{kSFolderName, false, 30}, {kRFolderName, false, 50}, {text, true, 50}, {kPFolderName, false, 60}};
    for (const auto& item : items) {
        if (item.isFile) {
            if (!item.name.isEmpty() &&
                !m_services.fileOperation(kModeMove, childPath(albumFolder, item.name), childPath(target, item.name)))
                return false;
        } else {
            const QString found = infoFolder(albumFolder, item.name);
            if (!found.isEmpty() && !m_services.folderOperation(m_state, kModeMove, childPath(albumFolder, found),
                                                                childPath(target, item.name)))
                return false;
        }
        m_progress.setProgressValue(item.progress);
    }
    return true;
}

void StockInfoMover::fillNewRecord(PictureInfo& rec, const QString& albumFolder, const zv::DirEntry& file)
{
    const QString path = childPath(albumFolder, file.name);
    rec.FileName = file.name;
    rec.FileSize = int32_t(std::min<qint64>(file.size, INT32_MAX));
    rec.FileType = GetExtension(file.name);
    rec.ModifiedDate = FileTime::modifiedDate(path).value_or(0);
    rec.TakeDate = rec.ModifiedDate;
    rec.OpPicInfo0 = QVariant::fromValue<short>(1);
    rec.OpPicInfo1 = QVariant::fromValue<short>(1);
    if (const std::optional<QSize> size = m_services.pixelSize(m_state, path)) {
        rec.PicWidth = int16_t(size->width());
        rec.PicHeight = int16_t(size->height());
    }
}

// The moved records against the folder's picture files: records whose file is gone are
// dropped, new files appended; the synchronisation that follows does the rest.
bool StockInfoMover::reconcileWithFiles(const QString& albumFolder, AlbumInfo& album, PictureTable& pictures)
{
    QList<zv::DirEntry> files;
    zv::dirList(childPath(albumFolder, QStringLiteral("*.*")), zv::Attr::Normal, files);
    QList<zv::DirEntry> pictureFiles;
    for (const zv::DirEntry& entry : files) {
        if (isPicExtension(m_state, entry.name))
            pictureFiles.append(entry);
    }
    int count = 0;
    double appended = 0;
    // With no picture files both loops are skipped, count stays 0 and PicN becomes 0 while the old
    // slots are left as they were.
    if (!pictureFiles.isEmpty()) {
        QList<bool> marked(pictureFiles.size(), false);
        // The stored count is clamped so it never indexes outside the table.
        const int oldCount = std::clamp<int>(album.PicN, 0, kMaxPictures);
        // Compacts in place, keeping order: e.g. records A, B, C against files A, C, D keep A at
        // 0, move C to 1, drop B, and append D at 2.
        for (int i = 0; i < oldCount; ++i) {
            for (qsizetype f = 0; f < pictureFiles.size(); ++f) {
                if (pictures[i].FileName.compare(pictureFiles[f].name, Qt::CaseInsensitive) == 0) {
                    marked[f] = true;
                    if (count != i)
                        pictures[count] = pictures[i];
                    ++count;
                    break;
                }
            }
        }
        for (int i = count; i < oldCount; ++i)
            pictures[i] = PictureInfo{};
        for (qsizetype f = 0; f < pictureFiles.size(); ++f) {
            if (marked[f])
                continue;
            // Reaching kMaxPictures fails here, before PicN and TotalSize are written, with
            // pictures already rearranged.
            if (count >= kMaxPictures)
                return false;
            fillNewRecord(pictures[count], albumFolder, pictureFiles[f]);
            // Only the sizes of appended files are added to TotalSize.
            appended += double(pictureFiles[f].size);
            ++count;
        }
    }
    album.PicN = int16_t(count);
    album.TotalSize = int32_t(std::clamp<double>(double(album.TotalSize) + appended, INT32_MIN, INT32_MAX));
    return true;
}

bool StockInfoMover::ConvertAlbumToStock(const QString& albumFolder, int16_t& s, bool bothSides)
{
    // The bar value on entry is put back on success; a failure leaves the bar at the last step
    // reached.
    const int remembered = m_progress.progressValue();
    m_progress.setProgressValue(5);
    const StockIdentity::FolderIdentity id = StockIdentity::GetFolderDriveInfo(albumFolder, m_state.MyDocumentFolder);
    if (!id.ok)
        return failConvert();
    m_progress.setProgressValue(10);
    // The open keeps such an album out of the stock; a row the table cannot hold would
    // lose the moved information after a restart.
    if (!StockMoveSteps::storable(albumFolder, id))
        return false;

    // A drive that is not fixed, with neither serial number nor label, is accepted only when the
    // path itself is long enough; otherwise the user is told and nothing changes.
    if (id.driveType != kFixedDrive && id.serialNumber == 0 && id.volumeName.isEmpty() &&
        !StockIdentity::longEnoughPath(albumFolder, id.driveName)) {
        zv::msgBox(OpenMessages::unidentifiableDiskText(), zv::MsgButtons::OK, OpenMessages::kTitleAtoB);
        return false;
    }

    switch (prepareRow(albumFolder, s, bothSides)) {
    case RowStep::StockIsCurrent:
        m_progress.setProgressValue(remembered);
        return true;
    case RowStep::Failed:
        return failConvert();
    case RowStep::Ready:
        break;
    }

    // The table is written as soon as the row is taken, before any information moves.
    m_services.saveStockInfo(m_state);
    const QString target = StockRows::stockFolderOfRow(m_state, s);
    // AlbInfoFolder names the stock folder from here on, even if a later step fails.
    m_state.AlbInfoFolder = target;
    if (SafeDir(target, kDirHidden).isEmpty() && !zv::makeFolder(target))
        return failConvert();
    if (!moveInfoItems(albumFolder, target))
        return failConvert();

    auto album = std::make_unique<AlbumInfo>();
    auto pictures = std::make_unique<PictureTable>();
    // The moved information is read back from the stock folder; a result below 1 is a failure.
    if (m_services.openAlbumInfo(m_state, target, *album, *pictures) < 1)
        return failConvert();
    if (!reconcileWithFiles(albumFolder, *album, *pictures))
        return failConvert();
    m_progress.setProgressValue(80);

    if (!m_services.saveAlbumInfo(m_state, target, *album, *pictures, false))
        return failConvert();
    StockRows::addToTotal(m_state, m_services.treeSize(target));
    m_progress.setProgressValue(remembered);
    return true;
}

void StockInfoMover::DeleteAlbumSideInfo(const QString& folder)
{
    if (m_state.AlbOpened && folder == m_state.OpenAlbFolder)
        return;
    // Each item is tried in turn; a failed deletion does not stop the rest.
    for (const QString& name : kInfoSubFolderNames) {
        const QString found = infoFolder(folder, name);
        if (!found.isEmpty())
            m_services.folderOperation(m_state, kModeDelete, childPath(folder, found), QString());
    }
    const QString text = textInfoFileName(folder);
    if (!text.isEmpty())
        m_services.fileOperation(kModeDelete, childPath(folder, text), QString());
}

bool StockInfoMover::DeleteStockEntry(int16_t s)
{
    if (!StockRows::inUse(m_state, s))
        return false;
    const QString folder = StockRows::stockFolderOfRow(m_state, s);
    // The size is taken while the folder still holds everything.
    StockRows::addToTotal(m_state, -m_services.treeSize(folder));
    for (const QString& name : kInfoSubFolderNames) {
        const QString found = infoFolder(folder, name);
        if (!found.isEmpty() && !m_services.folderOperation(m_state, kModeDelete, childPath(folder, found), QString()))
            return false;
    }
    // Only TextPicInfo3.txt is looked for here, not textInfoFileName's other two names.
    const QString text = SafeDir(childPath(folder, kTextPicInfo3Name), kMaskHiddenFiles);
    if (!text.isEmpty() && !m_services.fileOperation(kModeDelete, childPath(folder, text), QString()))
        return false;
    if (!SafeDir(folder, kDirHidden).isEmpty() && !m_services.folderOperation(m_state, kModeDelete, folder, QString()))
        return false;
    StockRows::removeRow(m_state, s);
    // Unlike MoveStockInfoToAlbum, this writes the table at once.
    m_services.saveStockInfo(m_state);
    return true;
}

} // namespace orvi
