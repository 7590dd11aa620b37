/*
 * Handles drags and drops of URL lists onto the thumbnail view. dragOver picks the pointer's
 * action, and drop sorts the dropped local paths into folders and acceptable picture files. While
 * an album is open, a single folder dropped alone replaces the album after a confirmation, and any
 * other mix goes to adding pictures. With no album open, a lone folder, or the folder of the first
 * dropped picture, is opened through openDropped. openDropped closes the current album first and
 * reopens the previous one if the new open fails.
 */
#include "app/mainwindow/thumbnails/thumbdroptarget.h"
#include "app/foundation/pathhelpers.h"

#include "app/mainwindow/state/PendingPasteState.h"
#include "app/mainwindow/state/thumbviewstate.h"
#include "app/mainwindow/thumbnails/addedpicturecheck.h"
#include "app/mainwindow/thumbnails/thumbnailpanehost.h"
#include "control/IORVI.h"
#include "platform/prompt/prompt.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace zv {

namespace {
// Case-insensitive match against a Latin-1 literal, used for the control's open-mode names.
bool sameText(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}
} // namespace

void ThumbDropTarget::dragOver(QDragMoveEvent& event)
{
    // Refused while the view's own picture drag runs, or when the data carries no URLs.
    if (m_paste.m_PicDragging || !event.mimeData()->hasUrls()) {
        event.ignore();
        return;
    }
    // Move while the drag source is DragPictures, otherwise Copy; if the source does not offer
    // that action, the event is ignored and the pointer shows no drop.
    const Qt::DropAction action =
        m_paste.DragSource == PendingPasteState::DragPictures ? Qt::MoveAction : Qt::CopyAction;
    if (!(event.possibleActions() & action)) {
        event.ignore();
        return;
    }
    event.setDropAction(action);
    event.accept();
}

void ThumbDropTarget::drop(QDropEvent& event, QWidget* window)
{
    // These two calls run for every drop, before any check, so the paste state and host learn of
    // the drop even when it is then refused.
    m_paste.droppedOnThumbnails();
    m_host.dropStarted();
    if (m_paste.m_PicDragging)
        return;
    // Only copies are taken; a drop that offers only a move is left unaccepted.
    if (!(event.possibleActions() & Qt::CopyAction))
        return;
    if (m_host.otherWindowOpen())
        return;
    const QMimeData* data = event.mimeData();
    if (!data || !data->hasUrls())
        return;
    event.setDropAction(Qt::CopyAction);
    event.accept();
    QStringList folders;
    QStringList pictures;
    sortDropped(data->urls(), folders, pictures);
    QString request;
    if (m_orvi.AlbOpened()) {
        // Example: two folders and no pictures reach addDroppedPictures with an empty list, which
        // does nothing; folders dropped together with pictures are ignored.
        if (folders.size() != 1 || !pictures.isEmpty()) {
            addDroppedPictures(pictures);
            return;
        }
        const QString text =
            QStringLiteral("アルバムフォルダ : \r\n\r\n  ") + folders.first() +
            QStringLiteral("\r\n\r\nがドラッグ－ドロップされました。\r\n現在開いているアルバムを閉じ、\r\n"
                           "ドロップされたアルバムを開きます。\r\n\r\nよろしいですか？");
        if (msgBox(text, MsgButtons::OKCancel, QStringLiteral("ドラッグドロップによるアルバムオープン"), MsgIcon::None,
                   2) != MsgResult::OK)
            return;
        // Only OK goes on; Cancel leaves the open album untouched.
        request = folders.first();
    } else if (folders.size() == 1 && pictures.isEmpty()) {
        request = folders.first();
    } else if (folders.isEmpty() && !pictures.isEmpty()) {
        // The first picture's folder is opened; mixes of folders and pictures, or several folders,
        // do nothing.
        request = QFileInfo(pictures.first()).absolutePath();
    } else {
        return;
    }
    openDropped(request, window);
}

void ThumbDropTarget::sortDropped(const QList<QUrl>& urls, QStringList& folders, QStringList& pictures) const
{
    // Folders, and the picture files the album could take; anything else is dropped silently.
    for (const QUrl& url : urls) {
        // Non-local URLs give an empty path and are skipped.
        const QString path = url.toLocalFile();
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        if (info.isDir())
            folders.append(path);
        else if (m_orvi.IsPicExtension(path) && CheckAddedPictureFiles(path, 0, m_state.AviExcuteEnable))
            pictures.append(path);
    }
}

void ThumbDropTarget::addDroppedPictures(const QStringList& pictures)
{
    // Read-only and non-stock opens never take added files.
    if (sameText(m_orvi.AlbOpenMode(), "ReadOnly") || m_orvi.NonStockOpen() || pictures.isEmpty())
        return;
    // The explanation shows only while the setting is 1; ticking its checkbox sets it to 0, so
    // later drops skip it.
    if (m_state.DropFileAddDescription == 1) {
        QString text = QStringLiteral("以下のファイルが ドラッグ－ドロップ されました。\r\n\r\n");
        for (const QString& p : pictures)
            text += QStringLiteral("  ") + QFileInfo(p).fileName() + QStringLiteral("\r\n");
        text +=
            QStringLiteral("\r\nこれらのファイルをオープン中のアルバムに追加(コピー)します。\r\n\r\nよろしいですか？");
        bool dontShow = false;
        if (!m_host.explainDrop(text, dontShow))
            return;
        if (dontShow)
            m_state.DropFileAddDescription = 0;
    }
    m_host.addDroppedFiles(pictures);
}

void ThumbDropTarget::openDropped(const QString& folder, QWidget* window)
{
    // Taken before the close, so it can be reopened if the new open fails.
    const QString previous = m_host.openAlbumFolder();
    if (m_orvi.AlbOpened()) {
        // The extra warning needs all three: Temporary mode, edits made, and a non-stock open.
        if (sameText(m_orvi.AlbOpenMode(), "Temporary") && m_host.albumEditedFlag() && m_orvi.NonStockOpen()) {
            const QString text =
                QStringLiteral("現在このアルバムは\"アルバム情報を保存しないモード\"で開かれています。\r\n"
                               "アルバムを閉じると編集された情報は失われます。よろしいですか？\r\n\r\n"
                               "編集情報などを保存したい場合には、\r\n"
                               "メニュー「ファイル」-「アルバムコピー」を使用して、\r\n ") +
                documentsFolderName() + QStringLiteral(" などにアルバム全体をコピーしてください。");
            if (msgBox(text, MsgButtons::OKCancel, QStringLiteral("アルバムを閉じる"), MsgIcon::None, 2) !=
                MsgResult::OK)
                return;
        }
        m_host.updateAlbumRecords();
        if (!m_orvi.AlbumClose())
            return; // the user kept the album open
    }
    // 0 means the open succeeded. Otherwise the previous album is reopened only when one existed
    // and nothing is open now.
    if (m_host.openAlbum(folder) == 0) {
        if (window)
            window->setFocus();
    } else if (!previous.isEmpty() && !m_orvi.AlbOpened()) {
        // The previous album comes back through the window's open too, so that the
        // window's record of the open album names what the control holds.
        m_host.openAlbum(previous);
    }
}

} // namespace zv
