#include "app/mainwindow/commands/TrashDeleteCommand.h"

#include "app/foundation/internaltrash.h"
#include "app/mainwindow/commands/datecommentrules.h"
#include "app/mainwindow/commands/trashdeleterules.h"
#include "app/mainwindow/navigation/openalbumstate.h"
#include "app/mainwindow/shell/mainsettings.h"
#include "app/foundation/toolrecords.h"
#include "control/IORVI.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/attributes.h"
#include "platform/fs/fileops.h"
#include "platform/prompt/prompt.h"

namespace zv {

namespace {

const QString kProgress = QStringLiteral("移動中:");

// The path of an existing file as spelled on disk (hidden ones too), or empty.
QString existing(const QString& path)
{
    if (path.isEmpty())
        return QString();
    QString folder, name;
    splitLastPart(path, folder, name);
    const QString found = orvi::SafeDir(path, orvi::kMaskHiddenFiles);
    return found.isEmpty() ? QString() : childPath(folder, found);
}

bool makeWritable(const QString& path)
{
    const int a = fileAttributes(path);
    return a >= 0 && (!(a & Attr::ReadOnly) || setFileAttributes(path, a & ~Attr::ReadOnly).ok());
}

// A file moved where nothing of its name is: made writable first when it is read-only.
bool moveFile(const QString& from, const QString& to)
{
    return makeWritable(from) && moveEntry(from, to).ok();
}

bool ensureFolder(const QString& path, bool hidden)
{
    const int a = fileAttributes(path);
    if (a < 0)
        return makeFolder(path).ok() && (!hidden || setFileAttributes(path, Attr::Hidden).ok());
    return (a & Attr::Directory) != 0;
}

} // namespace

void TrashDeleteCommand::end()
{
    m_ctx.host.setBusy(false);
    m_ctx.host.RefreshViews(false);
}

bool TrashDeleteCommand::prepareTrashFolders()
{
    const QString folder = m_folders.TrashFolder;
    const int a = fileAttributes(folder);
    if (a < 0) {
        if (!makeFolder(folder).ok())
            return false;
    } else if (!(a & Attr::Directory)) {
        return false;
    } else if (a & Attr::Hidden) {
        setFileAttributes(folder, a & ~Attr::Hidden);
    }
    return ensureFolder(m_folders.TrashSFolder, true) && ensureFolder(m_folders.TrashRFolder, true);
}

void TrashDeleteCommand::purgeEntry(int position)
{
    const int n = m_trash.TrashNos()[size_t(position)];
    const QString trashName = InternalTrash::GetTrashFileName(n, m_trash.Entries()[size_t(position)].PicInfo.FileName);
    if (trashName.isEmpty() || !orvi::IsPlainFileName(trashName))
        return;
    const QString thumb = orvi::GetThumbnailBasePath(m_folders.TrashFolder, trashName);
    const QStringList paths = {
        childPath(m_folders.TrashFolder, trashName), thumb + QStringLiteral(".jpg"), thumb + QStringLiteral("j.jpg"),
        thumb + QStringLiteral(".bmp"),
        orvi::GetRotatedFilePath(m_folders.TrashFolder, trashName, m_ctx.settings.AviExcuteEnable)};
    for (const QString& p : paths) {
        const QString found = existing(p);
        if (!found.isEmpty() && makeWritable(found))
            removeFile(found);
    }
}

bool TrashDeleteCommand::movePicture(const QString& fileName, const QString& trashName, QList<Moved>& moved)
{
    const QString album = m_ctx.album.OpenAlbFolder;
    const QString info = m_ctx.album.AlbumInfoFolder;
    const QString picture = orvi::IsPlainFileName(fileName) ? existing(childPath(album, fileName)) : QString();
    if (!picture.isEmpty()) {
        const QString target = childPath(m_folders.TrashFolder, trashName);
        if (!moveFile(picture, target))
            return false;
        moved.append({picture, target});
    }
    // Thumbnails and corrected copies can be made again: a failure here is not reported.
    const QString from = orvi::GetThumbnailBasePath(info, fileName);
    const QString to = orvi::GetThumbnailBasePath(m_folders.TrashFolder, trashName);
    for (const char* ending : {".jpg", "j.jpg", ".bmp"}) {
        const QString f = existing(from + QLatin1String(ending));
        if (!f.isEmpty() && moveFile(f, to + QLatin1String(ending)))
            moved.append({f, to + QLatin1String(ending)});
    }
    const int avi = m_ctx.settings.AviExcuteEnable;
    const QString copy = existing(orvi::GetRotatedFilePath(info, fileName, avi));
    const QString copyTarget = orvi::GetRotatedFilePath(m_folders.TrashFolder, trashName, avi);
    if (!copy.isEmpty() && moveFile(copy, copyTarget))
        moved.append({copy, copyTarget});
    return true;
}

void TrashDeleteCommand::mnuEditDeleteInAlb_Click()
{
    orvi::IORVI& c = m_ctx.orvi;
    if (!c.AlbOpened() || c.PicN() == 0 || m_ctx.host.fullFrameVisible() ||
        c.AlbOpenMode().compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) == 0 || !c.WritableDisk())
        return;
    const QString title = trashDeleteTitle();
    auto fail = [&] {
        m_ctx.host.setBusy(false);
        msgBox(trashDeleteError(), MsgButtons::OK, title);
        end();
    };

    m_ctx.host.setBusy(true);
    const bool synced = m_trash.SyncTrashInfo();
    m_ctx.host.setBusy(false);
    if (!synced) {
        fail();
        return;
    }
    m_ctx.host.RefreshViews(true);
    m_ctx.host.explain(title, trashDeleteExplanation(), m_ctx.settings.TrashMoveDescription);

    QList<bool> selected;
    for (int i = 0; i < c.PicN(); ++i)
        selected.append(c.Selected(int16_t(i)));
    const QList<int> list = focusAndSelected(selected, m_ctx.album.FocusPicNo);
    if (list.isEmpty() ||
        msgBox(trashDeleteConfirmation(list), MsgButtons::OKCancel, title, MsgIcon::None, 2) != MsgResult::OK) {
        end();
        return;
    }

    ToolRecordProcedures procedures(c);
    QList<orvi::PictureInfo> records;
    for (int n : list)
        records.append(procedures.GetPictureRecord(n));
    m_trash.LoadTrashInfo();

    // Entries of the same name from this album leave the trash for good, if the user agrees.
    QList<int> purge;
    for (const orvi::PictureInfo& rec : records)
        for (int t : trashClashes(m_trash.Entries(), m_trash.TrashN(), rec.FileName, m_ctx.album.OpenAlbFolder)) {
            if (msgBox(trashSameNameQuestion(m_trash.Entries()[size_t(t)].PicInfo, rec), MsgButtons::YesNo, title,
                       MsgIcon::Information, 2) != MsgResult::Yes) {
                msgBox(trashDeleteRefused(), MsgButtons::OK, title);
                end();
                return;
            }
            if (!purge.contains(t))
                purge.append(t);
        }
    if (!purge.isEmpty()) {
        for (int t : purge)
            purgeEntry(t);
        m_trash.setTrashN(int16_t(removeTrashEntries(m_trash.TrashNos(), m_trash.Entries(), m_trash.TrashN(), purge)));
    }

    const int count = int(list.size());
    if (!trashHasRoom(m_trash.TrashN(), count)) {
        msgBox(trashFullMessage(), MsgButtons::OK, title);
        end();
        return;
    }
    const QList<int> numbers = freeTrashNumbers(m_trash.TrashNos(), m_trash.TrashN(), count);
    if (numbers.size() != count) {
        fail();
        return;
    }

    m_ctx.host.RefreshViews(false);
    m_ctx.host.setBusy(true);
    m_ctx.host.ProgressDisp(kProgress, 0, count, 1);
    if (!prepareTrashFolders()) {
        m_ctx.host.ProgressDisp(kProgress, count, count, 0);
        fail();
        return;
    }
    const int firstNew = m_trash.TrashN();
    QList<int16_t> removed;
    QList<Moved> moved;
    QStringList failed;
    for (int k = 0; k < count; ++k) {
        m_ctx.host.ProgressDisp(kProgress, k, count, 2);
        const orvi::PictureInfo& rec = records[k];
        const QString trashName = InternalTrash::GetTrashFileName(numbers[k], rec.FileName);
        if (trashName.isEmpty() || !orvi::IsPlainFileName(trashName) || !movePicture(rec.FileName, trashName, moved)) {
            failed.append(QString::number(list[k] + 1) + QStringLiteral(" : ") + rec.FileName);
            continue;
        }
        const int slot = m_trash.TrashN();
        m_trash.TrashNos()[size_t(slot)] = int16_t(numbers[k]);
        m_trash.Entries()[size_t(slot)] = TrashEntry{m_ctx.album.OpenAlbFolder, rec};
        m_trash.setTrashN(int16_t(slot + 1));
        removed.append(int16_t(list[k]));
    }
    m_ctx.host.ProgressDisp(kProgress, count, count, 0);

    if (!m_trash.SaveTrashInfo()) {
        // The trash does not know them: the files go back into the album, which keeps them.
        for (qsizetype i = moved.size() - 1; i >= 0; --i)
            moveEntry(moved[i].to, moved[i].from);
        m_trash.setTrashN(int16_t(firstNew));
        fail();
        return;
    }
    if (!removed.isEmpty()) {
        const bool indexGone = removed.contains(c.IndexPicNo());
        c.RemovePicFile(int16_t(removed.size()), removed);
        if (indexGone)
            c.setIndexPicNo(0);
        m_ctx.album.AlbEdited = true;
        m_ctx.host.UpdateAlbumRecords(true);
        m_ctx.host.ArrangeWindowLayout();
    }
    m_ctx.host.setBusy(false);
    if (!failed.isEmpty())
        msgBox(trashDeleteError() + QStringLiteral("\r\n\r\n") + failed.join(QStringLiteral("\r\n")), MsgButtons::OK,
               title);
}

} // namespace zv
