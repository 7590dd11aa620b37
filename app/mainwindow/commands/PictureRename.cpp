/*
 * Renames the focus picture's file through the control, either to a name the user types or back to
 * the origin name the control keeps for it. Both commands first clear a read-only attribute with
 * the user's consent through clearReadOnly. They then check the target against the folder and the
 * album's other records, and only after that call PicFileRename. UpdateAlbumRecords and
 * ArrangeWindowLayout then bring the records and thumbnails up to date. askNewName loops until a
 * name passes every check or the answer is empty.
 */
#include "app/mainwindow/commands/PictureRename.h"

#include "app/foundation/typedtext.h"
#include "app/mainwindow/commands/renamerules.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "control/base/derivednames.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/attributes.h"
#include "platform/prompt/prompt.h"

namespace zv {

QString PictureRename::pictureFilePath(const QString& albumFolder, const QString& fileName)
{
    // Returns empty without a folder or when IsPlainFileName rejects the name, so SafeDir is only
    // asked about one child entry.
    if (albumFolder.isEmpty() || !orvi::IsPlainFileName(fileName))
        return QString();
    const QString found = orvi::SafeDir(childPath(albumFolder, fileName), orvi::kMaskHiddenFiles);
    return found.isEmpty() ? QString() : childPath(albumFolder, found);
}

bool PictureRename::clearReadOnly(const QString& path, const QString& title)
{
    // An empty path and a failed attribute read (negative) both give false, so a missing file
    // stops the rename before any name is asked.
    const int attributes = path.isEmpty() ? -1 : fileAttributes(path);
    if (attributes < 0)
        return false;
    if (!(attributes & Attr::ReadOnly))
        return true;
    if (msgBox(readOnlyQuestionOne(), MsgButtons::YesNo, title, MsgIcon::None, 2) != MsgResult::Yes)
        return false;
    return setFileAttributes(path, Attr::Normal).ok();
}

QString PictureRename::askNewName(int focus, const QString& current)
{
    orvi::IORVI& c = m_ctx.orvi;
    const QString title = QStringLiteral("ファイル名変更");
    const QString ext = orvi::GetExtension(current);
    const QString prompt = renamePrompt(focus, c.OriginFileName(int16_t(focus)), current);
    // Every refusal asks again with the name as it was typed; one with a character the
    // album's information files cannot hold names it, selected.
    InputBoxRequest request{title, prompt, current};
    QString answer;
    // The loop's increment puts the refused answer back as the default text, so the user edits
    // what they typed instead of starting over from the current name.
    for (;; request.defaultText = answer) {
        answer = AskStorableText(request, QStringLiteral("ファイル名"), TypedKind::FileName, title);
        if (answer.isEmpty())
            return QString();
        if (holdsSeparator(answer)) {
            msgBox(separatorRefusal(), MsgButtons::OK, title);
            continue;
        }
        const QString newName = singleRenameTarget(answer, ext);
        // Case-insensitive, so a change of letter case alone counts as the same name and is
        // refused.
        if (newName.compare(current, Qt::CaseInsensitive) == 0) {
            msgBox(sameNameRefusal(newName, current), MsgButtons::OK, title);
            continue;
        }
        // Only files are matched here; an existing file of that name in the album folder gets its
        // own message before the record check.
        if (orvi::IsPlainFileName(newName) &&
            !orvi::SafeDir(childPath(m_ctx.album.OpenAlbFolder, newName), orvi::kMaskFiles).isEmpty()) {
            msgBox(existingFileRefusal(), MsgButtons::OK, title);
            continue;
        }
        int other = -1;
        // Looks for another record already holding the name, even when its file is absent from the
        // folder; the search stops at the first such index.
        for (int k = 0; k < c.PicN() && other < 0; ++k)
            if (k != focus && c.FileName(int16_t(k)).compare(newName, Qt::CaseInsensitive) == 0)
                other = k;
        if (other >= 0) {
            msgBox(otherPictureRefusal(other), MsgButtons::OK, title);
            continue;
        }
        // In place of renaming the picture there and back to try the name: the name must
        // be one the album's media and information files can hold, and no entry of any
        // kind (hidden files, folders) may have it.
        if (!renameNameUsable(newName) ||
            !orvi::SafeDir(childPath(m_ctx.album.OpenAlbFolder, newName), orvi::kMaskAll).isEmpty()) {
            msgBox(unusableNameRefusal(newName), MsgButtons::OK, title);
            continue;
        }
        return newName;
    }
}

void PictureRename::mnuChangeFileName_Click()
{
    orvi::IORVI& c = m_ctx.orvi;
    const int focus = m_ctx.album.FocusPicNo;
    if (!c.AlbOpened() || c.PicN() == 0 || m_ctx.host.slideState() != 0 || focus < 0 || focus >= c.PicN())
        return;
    if (m_ctx.host.fullFrameVisible())
        m_ctx.host.leaveFullFrame();
    m_ctx.host.RefreshViews(true);
    const QString current = c.FileName(int16_t(focus));
    const QString path = pictureFilePath(m_ctx.album.OpenAlbFolder, current);
    // A name is asked only when the file exists and is not, or is no longer, read-only; otherwise
    // control falls through to restore the views.
    if (clearReadOnly(path, QStringLiteral("ファイル名変更"))) {
        const QString newName = askNewName(focus, current);
        if (!newName.isEmpty()) {
            m_ctx.host.setBusy(true);
            // A failure is reported by the control's ErrOccur; the records follow either way.
            c.PicFileRename(int16_t(focus), newName);
            m_ctx.host.UpdateAlbumRecords(false);
            m_ctx.host.ArrangeWindowLayout();
        }
    }
    // Reached on every path after the views were dimmed above, including a refused read-only
    // question or a cancelled name, so the dimming is always undone.
    m_ctx.host.RefreshViews(false);
    m_ctx.host.setBusy(false);
}

void PictureRename::mnuBackFileName_Click()
{
    orvi::IORVI& c = m_ctx.orvi;
    const int focus = m_ctx.album.FocusPicNo;
    if (!c.AlbOpened() || c.PicN() == 0 || m_ctx.host.slideState() != 0 || focus < 0 || focus >= c.PicN())
        return;
    const auto f = int16_t(focus);
    const QString title = restoreTitle(focus);
    const QString current = c.FileName(f);
    const QString origin = c.OriginFileName(f);
    // Compared without regard to case, so a name that differs from its origin only in case is
    // reported as unchanged and not restored.
    if (origin.compare(current, Qt::CaseInsensitive) == 0) {
        msgBox(QStringLiteral("このファイル名は変更されていません。"), MsgButtons::OK, title);
        return;
    }
    if (!clearReadOnly(pictureFilePath(m_ctx.album.OpenAlbFolder, current), title)) {
        m_ctx.host.setBusy(false);
        return;
    }
    if (originNameBroken(origin)) {
        msgBox(QStringLiteral("このファイルの元ファイル名が異常なため元に戻せません。"), MsgButtons::OK, title);
        return;
    }
    // The scan includes the focus picture itself, which cannot match because its name was just
    // shown to differ from the origin; any other record holding the origin name blocks the
    // restore.
    for (int k = 0; k < c.PicN(); ++k)
        if (c.FileName(int16_t(k)).compare(origin, Qt::CaseInsensitive) == 0) {
            msgBox(restoreTakenRefusal(origin), MsgButtons::OK, title);
            return;
        }
    m_ctx.host.RefreshViews(true);
    const MsgResult answer = msgBox(restoreQuestion(current, origin), MsgButtons::OKCancel, title, MsgIcon::None, 2);
    m_ctx.host.RefreshViews(false);
    if (answer != MsgResult::OK)
        return;
    if (m_ctx.host.fullFrameVisible())
        m_ctx.host.leaveFullFrame();
    m_ctx.host.setBusy(true);
    c.PicFileRename(f, origin);
    m_ctx.host.UpdateAlbumRecords(false);
    // The restore marks the album edited here itself, which the typed rename above does not do.
    m_ctx.album.AlbEdited = true;
    m_ctx.host.ArrangeWindowLayout();
    m_ctx.host.setBusy(false);
}

} // namespace zv
