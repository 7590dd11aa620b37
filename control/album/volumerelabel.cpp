/*
 * Relabels a removable medium and carries the new label into the stock rows of its albums.
 * ChangeVolumeName checks the drive and the label, then lets sortRows split the rows stored for
 * this drive into those to update and those that refuse the change. Any refusal shows refusalText
 * and stops the relabel. Otherwise the label is set on the medium, and only after that succeeds do
 * the collected rows take it, along with the open album's VolumeName and NonStockOpen when that
 * album is on the same drive.
 */
#include "control/album/volumerelabel.h"

#include "control/album/albumfolderprobe.h"
#include "control/base/pathhelpers.h"
#include "control/stock/fsobject.h"
#include "control/stock/stockalbuminfo.h"
#include "control/stock/stockidentity.h"
#include "control/stock/stockrows.h"
#include "platform/prompt/prompt.h"
#include "platform/text/cp932.h"
#include "platform/text/crlf.h"
#include "platform/text/datevalue.h"

#include <algorithm>
#include <memory>

namespace orvi {

namespace {

const QString kTitle = QStringLiteral("ボリウムラベル変更");
using zv::kCrLf;

void showFailure()
{
    zv::msgBox(QStringLiteral("ボリウムラベルを変更できませんでした。"), zv::MsgButtons::OK, kTitle);
}

} // namespace

QString VolumeRelabel::refusalText(const QList<Refused>& refused)
{
    const QStringList head{
        QStringLiteral("以下のアルバム情報がファイル内容と一致しないか、アルバム情報が保存"),
        QStringLiteral("できない条件になるので、ボリウムラベルを変更できません。"),
        QString(),
        QString(),
        QStringLiteral("(NonStockOpen)となっているのは、アルバム情報が保存できない条件になる"),
        QStringLiteral("場合です。"),
        QString(),
        QStringLiteral("前もってこれらのアルバムを開き、それぞれ適切に処理してください。"),
        QString(),
        QStringLiteral("No  Folder"),
    };
    QString text = head.join(kCrLf) + kCrLf;
    // At most nine albums are listed by number; any beyond that are only counted.
    const int shown = std::min<int>(int(refused.size()), 9);
    for (int i = 0; i < shown; ++i) {
        text += QLatin1Char(' ') + QString::number(i + 1) + QStringLiteral("  ") + refused[i].folderName;
        if (refused[i].nonStockOpen)
            text += QStringLiteral(" --- (NonStockOpen)");
        text += kCrLf;
    }
    if (refused.size() > 9) {
        // The run of dots grows with the number refused, up to twenty: 12 refused give 4 dots and
        // 25 give 12. The total line ends the text without a line break.
        const int dots = std::min<int>(int(refused.size()), 20) - 8;
        text += QLatin1Char(' ') + QString(dots, QChar(0xFF65)) + QStringLiteral(" Total = ") +
                QString::number(refused.size());
    }
    return text;
}

void VolumeRelabel::sortRows(const FileSystemObject& fso, const zv::DriveInfo& drive, const QString& driveName,
                             const QString& New_VolumeName, QList<int>& change, QList<Refused>& refused)
{
    const int16_t type = int16_t(drive.type);
    const int32_t serial = drive.serialNumber;
    const QString& label = drive.volumeName;
    const int rows = std::min<int>(m_state.StockN, m_state.StockTable.size());
    for (int i = 0; i < rows; ++i) {
        const StockEntry& row = m_state.StockTable[i];
        // Only rows stored with the drive's present type, serial number and label (case ignored)
        // belong to this medium; the rest are neither changed nor refused.
        if (row.DriveType != type || row.SerialNumber != serial ||
            row.VolumeName.compare(label, Qt::CaseInsensitive) != 0)
            continue;
        const QString rel = StockIdentity::storedRelativePath(row.FolderName, drive);
        // On a drive named "/", the stored relative path is the folder itself; on any other drive
        // it follows the drive name.
        const QString folder = driveName == QStringLiteral("/") ? rel : driveName + rel;
        if (folder.isEmpty() || SafeDir(folder, kMaskHiddenFolders).isEmpty())
            continue;
        const QDateTime created = fso.GetFolderDateCreated(folder);
        // A folder whose creation date cannot be read counts as date 0. A row whose date differs
        // is left out of both lists and keeps its old label.
        const double date = created.isValid() ? zv::dateValueFromDateTime(created) : 0;
        if (date != row.DateCreated)
            continue;
        // Removing the label from a medium without a serial number leaves such an album only its
        // path to be found by. A path too short for that refuses the change and is marked
        // NonStockOpen.
        if (New_VolumeName.isEmpty() && serial == 0 && !StockIdentity::longEnoughPath(folder, driveName)) {
            refused.append({row.FolderName, true});
            continue;
        }
        AlbumInfo album;
        auto pictures = std::make_unique<PictureTable>();
        // A row whose stock information cannot be opened is skipped, so it neither refuses nor
        // follows the change.
        if (StockAlbumInfo::open(m_state, StockRows::stockFolderOfRow(m_state, i), album, *pictures) <= 0)
            continue;
        if (AlbumFolderProbe::CheckAlbumInfoFileMatch(m_state, folder, album, *pictures))
            refused.append({row.FolderName, false});
        else
            change.append(i);
    }
}

bool VolumeRelabel::ChangeVolumeName(const QString& PathName, const QString& New_VolumeName)
{
    const FileSystemObject fso;
    const QString driveName = fso.GetDriveName(PathName);
    if (driveName.isEmpty())
        return false;
    const zv::DriveResult drive = fso.GetDrive(driveName);
    if (!drive.ok())
        return false; // the drive cannot be reached: the caller's failure
    const int16_t type = int16_t(drive.info.type);
    // A label the stock table cannot store unaltered is refused like an unwritable medium.
    if (!IsFolderWritable(PathName) || type == kFixedDrive || !zv::isCp932Encodable(New_VolumeName)) {
        showFailure();
        return false;
    }
    const int32_t serial = drive.info.serialNumber;

    QList<int> change;
    QList<Refused> refused;
    // The rows are matched against the label still on the medium, so this must run before
    // SetVolumeName.
    sortRows(fso, drive.info, driveName, New_VolumeName, change, refused);
    if (!refused.isEmpty()) {
        zv::msgBox(refusalText(refused), zv::MsgButtons::OK, kTitle, zv::MsgIcon::Information);
        showFailure();
        return false;
    }
    // The medium first: rows and the open album keep the old label when it cannot be changed.
    if (!fso.SetVolumeName(driveName, New_VolumeName).ok()) {
        showFailure();
        return false;
    }
    // Rows take the new label only here, and the table is not saved.
    for (int i : change)
        m_state.StockTable[i].VolumeName = New_VolumeName;
    if (m_state.AlbOpened && OnlyDriveName(m_state.OpenAlbFolder) == driveName) {
        m_state.VolumeName = New_VolumeName;
        // The open album becomes NonStockOpen only when the label is now empty, the serial number
        // is 0 and its path is too short; any other case clears the mark.
        m_state.NonStockOpen = !(!New_VolumeName.isEmpty() || serial != 0 ||
                                 StockIdentity::longEnoughPath(m_state.OpenAlbFolder, driveName));
    }
    return true;
}

} // namespace orvi
