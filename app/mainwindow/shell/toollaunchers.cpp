/*
 * Opens the main window's tools from its menu commands. collectSelection and openWithSelection
 * gather the selected picture numbers into the shared ToolRecords and, when there are any, build
 * their records before the factory opens the tool. The two HTML page commands share one path: the
 * new-page command sets HtmlPageNew and then runs the continue-page command. The exhibition maker
 * loads the whole album, writes typed texts back into it through a callback in ToolShared, and
 * runs again each time it saved logo pictures. The backup maker opens only while no album is open.
 */
#include "app/mainwindow/shell/toollaunchers.h"

#include "control/IORVI.h"
#include "platform/fs/pathjoin.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

#include <QDir>
#include <QFileInfo>

namespace zv {

// Every collaborator is held by reference and must outlive the launchers; only the two folder
// paths are copied.
ToolLaunchers::ToolLaunchers(orvi::IORVI& control, ToolRecords& records, ToolShared& shared,
                             const ToolWindowFactory& factory, ToolLaunchHost& host, const QString& dataFolder,
                             const QString& programFolder)
    : m_control(control), m_records(records), m_shared(shared), m_factory(factory), m_host(host),
      m_dataFolder(dataFolder), m_programFolder(programFolder)
{
}

bool ToolLaunchers::collectSelection()
{
    // The count is reset first, so with no album open the command goes on with an empty selection,
    // and a full-frame refusal also leaves the count at 0.
    m_records.SelPicN = 0;
    if (!m_control.AlbOpened())
        return true;
    if (m_host.fullFrameShown())
        return false;
    const int n = m_control.PicN();
    // Picture numbers are taken in album order and the loop stops at orvi::kMaxPictures, so
    // SelPicNos never overflows. For example, pictures 0, 3 and 4 selected give SelPicN 3 and
    // SelPicNos starting 0, 3, 4.
    for (int i = 0; i < n && m_records.SelPicN < orvi::kMaxPictures; ++i) {
        if (m_control.Selected(int16_t(i)))
            m_records.SelPicNos[size_t(m_records.SelPicN++)] = int16_t(i);
    }
    return true;
}

void ToolLaunchers::openWithSelection(ToolWindow kind)
{
    if (!collectSelection())
        return;
    // The selected records are built only when at least one picture is selected.
    if (m_records.SelPicN > 0) {
        ToolRecordProcedures(m_control).BuildSelectedRecords(m_records.SelPicN, m_records.SelPicNos.data(),
                                                             m_records.SelAlbum, m_records.SelPics);
    }
    m_factory.open(kind, m_records, m_shared, m_host.parentWindow());
}

void ToolLaunchers::mnuFilePrintMaker_Click()
{
    openWithSelection(ToolWindow::PrintMaker);
}

void ToolLaunchers::mnuFilePagemaker_Click()
{
    openWithSelection(ToolWindow::PageMaker);
}

void ToolLaunchers::mnuToolsPhotopage_Click()
{
    if (!collectSelection())
        return;
    if (m_records.SelPicN > 0) {
        // While a page is being continued (HtmlPageNew false), selected pictures are added to it
        // only after the user confirms; any answer but Yes ends the command without opening the
        // tool. The new-page path sets HtmlPageNew first, so it skips this question.
        if (!m_shared.HtmlPageNew) {
            const QString text = QString::number(m_records.SelPicN) +
                                 QStringLiteral(" 枚の画像を現在編集中のHTMLページに加えます。") + kCrLf +
                                 QStringLiteral("ただし、既に同じ画像が加えられていた場合には二重に") + kCrLf +
                                 QStringLiteral("加えられることはありません。") + kCrLf + kCrLf +
                                 QStringLiteral("(新たに加えたくない場合には、画像の選択を解除するか、") + kCrLf +
                                 QStringLiteral("アルバムを閉じるかしてください)");
            if (msgBox(text, MsgButtons::YesNo, QStringLiteral("継続HTMLページ編集"), MsgIcon::None, 2) !=
                MsgResult::Yes)
                return;
        }
        ToolRecordProcedures(m_control).BuildSelectedRecords(m_records.SelPicN, m_records.SelPicNos.data(),
                                                             m_records.SelAlbum, m_records.SelPics);
    }
    m_factory.open(ToolWindow::HtmlPageMaker, m_records, m_shared, m_host.parentWindow());
}

void ToolLaunchers::mnuToolsNewPhotopage_Click()
{
    const QString work =
        childPath(childPath(m_dataFolder, QStringLiteral("HtmlMaker3")), QStringLiteral("originalbum"));
    const QFileInfo info(work);
    // A page being edited holds its pictures in the work album, or has them recorded there to
    // be copied when the page is made.
    const bool recorded =
        QFileInfo(childPath(childPath(work, QStringLiteral("sFolder")), QStringLiteral("HtmlOriginals.zvrec")))
            .isFile();
    // The work folder counts as holding a page only when it is a real folder (not a symbolic link)
    // with at least one file directly in it, or when the record file exists in its sFolder. In
    // that case the user must agree to discard the page.
    if (info.isDir() && !info.isSymLink() && (!QDir(work).entryList(QDir::Files).isEmpty() || recorded)) {
        const QString text = QStringLiteral("現在編集中のHTMLページがあります。") + kCrLf +
                             QStringLiteral("このまま続けると現在編集中の内容は破棄されます。") + kCrLf + kCrLf +
                             QStringLiteral("現在編集中の内容を破棄してよろしていですか？") + kCrLf + kCrLf +
                             QStringLiteral("(編集中のページを開くには、「継続HTMLページ編集」") + kCrLf +
                             QStringLiteral("を行ってください)");
        if (msgBox(text, MsgButtons::YesNo, QStringLiteral("新規HTMLページ作成"), MsgIcon::None, 2) != MsgResult::Yes)
            return;
    }
    // This is set only once the discard was agreed or nothing was being edited; the continue-page
    // command then opens the maker for a new page.
    m_shared.HtmlPageNew = true;
    mnuToolsPhotopage_Click();
}

void ToolLaunchers::mnuVIZarado_Click()
{
    if (m_host.fullFrameShown())
        return;
    if (!m_control.AlbOpened()) {
        m_host.openHelpPage(childPath(m_programFolder, QStringLiteral("VIZaradoHelp.htm")));
        return;
    }
    const int n = m_control.PicN();
    if (n < 1) {
        msgBox(QStringLiteral("画像ファイルがありません。"), MsgButtons::OK, QStringLiteral("絵の展示ページ作成"));
        return;
    }
    for (int i = 0; i < n; ++i) {
        // A single avi file, matched by its type ignoring case, refuses the whole album.
        if (m_control.FileType(int16_t(i)).compare(QStringLiteral("avi"), Qt::CaseInsensitive) == 0) {
            msgBox(QStringLiteral("このアルバムには動画像のファイルが含まれています。") + kCrLf +
                       QStringLiteral("動画像はサポートされませんので、アルバムから取り除いてください。"),
                   MsgButtons::OK, QStringLiteral("サポートされない画像混入"), MsgIcon::Critical);
            return;
        }
    }
    // Each pass reloads the whole album into AlbumRecord and AlbumPics; a failed load ends the
    // command.
    for (;;) {
        if (!ToolRecordProcedures(m_control).GetAllRecords(m_records.AlbumRecord, m_records.AlbumPics))
            return;
        // These flags are cleared before each open, so the checks below read only what this run of
        // the tool set.
        m_shared.PdsAlbumEdited = false;
        m_shared.PdsLogoN = 0;
        m_shared.LogoSaved = false;
        // The titles and comments typed in the editor go into the album while it stays open.
        m_shared.AlbumTextsTyped = [this](const orvi::AlbumInfo& album, const orvi::PictureTable& pictures) {
            ToolRecordProcedures(m_control).SaveAlbumTexts(album, pictures);
        };
        m_factory.open(ToolWindow::VIZarado, m_records, m_shared, m_host.parentWindow());
        // The callback is cleared once the tool returns, so the shared values keep no callback
        // into this launcher afterwards.
        m_shared.AlbumTextsTyped = nullptr;
        if (m_shared.PdsAlbumEdited) {
            ToolRecordProcedures(m_control).SaveAlbumTexts(m_records.AlbumRecord, m_records.AlbumPics);
            m_host.albumTextsChanged();
        }
        if (!m_shared.LogoSaved) {
            m_host.updateAlbumMenuState();
            return;
        }
        // The maker opens again on the album that now holds the logo pictures.
        m_host.reopenAlbum();
        // After the host re-opens the album, a closed album ends the loop; otherwise the maker
        // opens again on the album as re-read.
        if (!m_control.AlbOpened())
            return;
    }
}

void ToolLaunchers::mnuMakeDiskBackup_Click()
{
    if (m_host.fullFrameShown())
        return;
    // A backup refuses to start while an album is open, and the user is told how to close it
    // first.
    if (m_control.AlbOpened()) {
        msgBox(QStringLiteral("バックアップを作成する前に、開いているアルバムを") + kCrLf +
                   QStringLiteral("閉じてください。") + kCrLf + kCrLf +
                   QStringLiteral("アルバムを閉じるには、メニューの") + kCrLf +
                   QStringLiteral("「ファイル」-「アルバムを閉じる」をクリックして") + kCrLf +
                   QStringLiteral("ください。"),
               MsgButtons::OK, QStringLiteral("バックアップ作成"));
        return;
    }
    m_factory.open(ToolWindow::DiskBackupMaker, m_records, m_shared, m_host.parentWindow());
}

} // namespace zv
