/*
 * Copies the selected pictures of the open album into a folder the user picks. run() first checks
 * that an album with pictures is open, asks for a folder, and turns away a target that
 * sendTargetRefusal objects to. It puts sendOverLimitQuestion's question when there is one, then
 * copies each picture in order under a progress display. For each picture, planSendItem decides
 * the source file, the name and whether the date is written. An existing visible file is replaced
 * only after a Yes; a read-only or hidden one never is.
 */
#include "app/mainwindow/fileops/PictureSendCommand.h"

#include "app/foundation/pathhelpers.h"
#include "app/mainwindow/fileops/AlbumCommandHost.h"
#include "app/mainwindow/navigation/albumfolderpath.h"
#include "app/mainwindow/state/appfolders.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "app/mainwindow/thumbnails/dragcopymaker.h"
#include "control/IORVI.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/attributes.h"
#include "platform/fs/fileops.h"
#include "platform/prompt/prompt.h"

namespace zv {

namespace {
const QString kProgressText = QStringLiteral("ﾌｧｲﾙｺﾋﾟｰ中:");
} // namespace

void PictureSendCommand::run(SendKind kind)
{
    if (!m_control.AlbOpened() || m_control.PicN() == 0)
        return;
    // The shown-picture send is turned away while the full frame is up or slideState is nonzero;
    // the other kinds go on.
    if (kind == SendKind::Shown && (m_host.fullFrameShown() || m_host.slideState() != 0))
        return;
    const QString title = sendTitle(kind);
    m_host.RefreshViews(true);
    m_host.explain(title, sendExplanation(kind), m_settings.FileCopyDescription);

    // Indices are collected from 0 to PicN()-1 in turn, so the copies follow the album's order.
    QList<int16_t> picNos;
    for (int16_t i = 0; i < m_control.PicN(); ++i) {
        if (m_control.Selected(i))
            picNos.append(i);
    }
    QString folder;
    // With nothing selected, no folder is asked for and folder stays empty, so only the closing
    // refresh runs.
    if (picNos.isEmpty()) {
        msgBox(sendNothingSelectedText(), MsgButtons::OK, title);
    } else {
        folder = m_host.chooseFolder(m_album.OpenAlbFolder, true, sendFolderCaption());
    }
    if (!folder.isEmpty()) {
        const QString refusal = targetRefusal(folder);
        if (!refusal.isEmpty()) {
            msgBox(refusal, MsgButtons::OK, title);
        } else {
            QStringList names;
            // The number of picture files already in the target (matched by m_picExt and the AVI
            // setting) feeds the over-limit question. An empty question means the copy goes ahead
            // unasked.
            const int existing = ListPictureFiles(folder, names, PictureTypes{m_picExt, m_settings.AviExcuteEnable});
            const QString question = sendOverLimitQuestion(existing, int(picNos.size()));
            if (question.isEmpty() || msgBox(question, MsgButtons::OKCancel, title, MsgIcon::None, 2) == MsgResult::OK)
                copyPictures(kind, picNos, folder);
        }
    }
    // Every path ends here, so the views are refreshed back and the busy state is cleared even
    // when nothing was copied.
    m_host.RefreshViews(false);
    m_host.setBusy(false);
}

QString PictureSendCommand::targetRefusal(const QString& folder) const
{
    SendTargetFacts facts;
    facts.limitedRightsUser = m_folders.LimitedRightsUser;
    facts.insideDocuments = insideDocumentsFolder(folder, m_folders.MyDocumentsPath);
    facts.sameAsAlbum = sameAlbumFolder(folder, m_album.OpenAlbFolder);
    // Each check runs only when the ones before it passed, as the refusals come in order.
    if (sendTargetRefusal(facts).isEmpty())
        facts.writable = orvi::IsFolderWritable(folder);
    // The edit-lock check is skipped when no m_isEditLocked callback is set, and it is asked about
    // GetFolderOfPath(folder), not the folder itself.
    if (sendTargetRefusal(facts).isEmpty() && m_isEditLocked)
        facts.editLocked = m_isEditLocked(GetFolderOfPath(folder));
    return sendTargetRefusal(facts);
}

void PictureSendCommand::copyPictures(SendKind kind, const QList<int16_t>& picNos, const QString& folder)
{
    const int n = int(picNos.size());
    m_host.setBusy(true);
    m_host.ProgressDisp(kProgressText, 0, n, 1);
    for (int k = 0; k < n; ++k) {
        m_host.ProgressDisp(kProgressText, k + 1, n, 2);
        // A failed copy has already shown its own message, and the loop goes on with the next
        // picture.
        copyOne(kind, picNos[k], folder);
    }
    m_host.ProgressDisp(kProgressText, 0, n, 0);
}

bool PictureSendCommand::copyOne(SendKind kind, int16_t picNo, const QString& folder)
{
    const QString title = sendTitle(kind);
    const QString fileName = m_control.FileName(picNo);
    // planSendItem is given the picture's modified flag and its corrected-copy path. It returns
    // the source to copy, the name to use and whether the shooting date is written.
    const SendItem item =
        planSendItem(kind, m_album.OpenAlbFolder, fileName, m_control.PicModified(picNo),
                     orvi::GetRotatedFilePath(m_album.AlbumInfoFolder, fileName, m_settings.AviExcuteEnable),
                     m_settings.TakeDateCopyEnable);
    // A name read from the records touches the disk only as one plain name.
    if (!orvi::IsPlainFileName(fileName) || !orvi::IsPlainFileName(item.name)) {
        msgBox(sendCopyErrorText(item.name), MsgButtons::OK, title, MsgIcon::Critical);
        return false;
    }
    QString target = orvi::childPath(folder, item.name);

    // A visible file of that name is looked up first; for a requested img.jpg stored as IMG.JPG,
    // onDisk is IMG.JPG.
    const QString onDisk = orvi::SafeDir(target, orvi::kMaskFiles);
    if (!onDisk.isEmpty()) {
        // The file that is there, in its own letter case, is the one replaced.
        target = orvi::childPath(folder, onDisk);
        if (fileAttributes(target) & Attr::ReadOnly) {
            msgBox(sendReadOnlyText(item.name), MsgButtons::OK, title);
            return false;
        }
        const QString question = sendOverwriteQuestion(item.name, fileLength(target), modificationTime(target),
                                                       fileLength(item.source), modificationTime(item.source));
        // Any answer but Yes keeps the existing file and reports false.
        if (msgBox(question, MsgButtons::YesNo, sendOverwriteTitle(), MsgIcon::None, 2) != MsgResult::Yes)
            return false;
    } else if (!orvi::SafeDir(target, orvi::kMaskHiddenFiles).isEmpty()) {
        // A hidden file of that name is never replaced unasked.
        msgBox(sendHiddenText(item.name), MsgButtons::OK, title);
        return false;
    }

    bool copied = copyFile(item.source, target, true).ok();
    // The date is written only after a successful copy, and a failed date write counts as a failed
    // copy with the same error message.
    if (copied && item.writeDate)
        copied = DragCopyMaker::writeDate(target, m_control.TakeDate(picNo));
    if (!copied) {
        msgBox(sendCopyErrorText(item.name), MsgButtons::OK, title, MsgIcon::Critical);
        return false;
    }
    return true;
}

} // namespace zv
