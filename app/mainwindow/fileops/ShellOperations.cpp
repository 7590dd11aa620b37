/*
 * Performs silent folder and file delete, move and copy for the main window, and totals the open
 * album's bytes on disk. Folder and file moves and copies go to the control's FolderOperation and
 * FileOperation, the folder one with the stock root; a folder delete goes straight to the shell
 * operation. The album size sums every picture file and, when the album's information is kept, the
 * sFolder, rFolder and pFolder trees.
 */
#include "app/mainwindow/fileops/ShellOperations.h"

#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "control/stock/folderlists.h"
#include "control/stock/shellops.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"

namespace zv {

namespace {

bool folderExists(const QString& path)
{
    // An empty path counts as missing; otherwise SafeDir with the hidden-folder mask must list the
    // folder.
    return !path.isEmpty() && !orvi::SafeDir(path, orvi::kMaskHiddenFolders).isEmpty();
}

} // namespace

bool ShellOperations::ShellFolderOperation(int Mode, const QString& SrcFolder, const QString& TgtFolder) const
{
    if (Mode == kDelete) {
        // Silent: no question for a read-only folder, unlike the control's own delete.
        if (!folderExists(SrcFolder) || !isFolder(SrcFolder))
            return false;
        return shellOperation(ShellOp::Delete, SrcFolder).ok();
    }
    // Any mode other than 2 or 3 here, unknown values included, returns false with nothing done.
    if (Mode != kMove && Mode != kCopy)
        return false;
    // The control's operation checks the source, the target's parent and that neither
    // folder lies within the other before it deletes a target it replaces.
    return orvi::FolderOperation(Mode, SrcFolder, TgtFolder, m_stockRootFolder);
}

bool ShellOperations::ShellFileOperation(int Mode, const QString& SrcFile, const QString& TgtFile) const
{
    if (Mode != kMove && Mode != kCopy)
        return false;
    return orvi::FileOperation(Mode, SrcFile, TgtFile);
}

std::optional<qint64> ShellOperations::GetAlbumTotalSize() const
{
    // No album open gives 0, not nullopt.
    if (!m_control.AlbOpened())
        return 0;
    qint64 total = 0;
    const int16_t n = m_control.PicN();
    for (int16_t i = 0; i < n; ++i) {
        const QString name = m_control.FileName(i);
        // A name that is not a plain file name stops the count with nullopt, so no path outside
        // the album folder is measured.
        if (!orvi::IsPlainFileName(name))
            return std::nullopt;
        const qint64 length = fileLength(childPath(m_album.OpenAlbFolder, name));
        if (length < 0)
            return std::nullopt;
        total += length;
    }
    const QString mode = m_control.AlbOpenMode();
    // Kept means Writable, or ReadOnly opened from the album itself rather than from a temporary
    // copy; both modes are compared case-insensitively.
    const bool kept = mode.compare(QStringLiteral("Writable"), Qt::CaseInsensitive) == 0 ||
                      (mode.compare(QStringLiteral("ReadOnly"), Qt::CaseInsensitive) == 0 && !m_control.TempReadOnly());
    if (kept) {
        bool limitReached = false;
        total += qint64(orvi::GetFolderTreeSizeLimited(m_album.AlbSFolder, 0, 0, limitReached));
        // sFolder is added without an existence check; rFolder and pFolder are added only when
        // they exist.
        for (const QString& folder : {m_album.AlbRFolder, m_album.AlbPFolder})
            if (folderExists(folder))
                total += qint64(orvi::GetFolderTreeSizeLimited(folder, 0, 0, limitReached));
    }
    return total;
}

} // namespace zv
