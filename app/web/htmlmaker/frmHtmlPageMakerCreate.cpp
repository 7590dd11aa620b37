// The HTML page maker window's page making and re-editing: the checks before a page is
// made, the making itself, the choices of the page's folder, file and links, and loading
// a made page back into the work area.
#include "app/web/htmlmaker/frmHtmlPageMaker.h"

#include "app/dialogs/frmDirSelectBox.h"
#include "app/dialogs/frmFileSelectBox.h"
#include "app/foundation/formatting.h"
#include "app/foundation/paralleljobs.h"
#include "app/foundation/pathhelpers.h"
#include "app/foundation/settingsstore.h"
#include "app/foundation/typedtext.h"
#include "app/web/htmlmaker/htmlmakerwidgets.h"
#include "app/web/htmlmaker/htmlreedit.h"
#include "control/base/derivednames.h"
#include "platform/fs/pathjoin.h"
#include "platform/prompt/prompt.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace zv {

using namespace htmlmakerui;

namespace {

// The chosen file's path; empty when the folder or the file was not chosen.
QString choicePath(const frmHtmlPageMaker::FileChoice& chosen)
{
    return !chosen.folder.isEmpty() && !chosen.file.isEmpty() ? childPath(chosen.folder, chosen.file) : QString();
}

} // namespace

bool frmHtmlPageMaker::CheckHtmlPageSettings()
{
    HtmlPageCondition& c = cond();
    c.PageFolder = txtPageFolder->text();
    c.PageName = txtPageName->text();
    if (!checkRootFolder(c))
        return false;
    if (!checkPageFileName(c) || !checkRootLink(c) || !checkThumbnailFits(c))
        return forgetMadeRootFolder();
    m_madeRootFolder.clear();
    UpdateThumbsPerRowShown(cond().ThumbsPerRow);
    return true;
}

// The root folder is set and exists, or is made when its parent exists.
bool frmHtmlPageMaker::checkRootFolder(const HtmlPageCondition& c)
{
    const QString title = QStringLiteral("サムネールページのルートフォルダー設定");
    if (c.PageFolder.isEmpty()) {
        msgBox(QStringLiteral("サムネールページを保存する") + kCrLf +
                   QStringLiteral("ルートフォルダーを設定してください。"),
               MsgButtons::OK, title);
        return false;
    }
    if (QFileInfo(c.PageFolder).isDir())
        return true;
    const int slash = int(c.PageFolder.lastIndexOf(QLatin1Char('/')));
    const QString parent = slash <= 0 ? QStringLiteral("/") : c.PageFolder.left(slash);
    if (slash < 0 || !QFileInfo(parent).isDir()) {
        msgBox(QStringLiteral("設定されているサムネールページを") + kCrLf +
                   QStringLiteral("保存するルートフォルダーが見つかりません。"),
               MsgButtons::OK, title);
        return false;
    }
    if (!QDir().mkdir(c.PageFolder)) {
        msgBox(QStringLiteral("設定されているサムネールページを") + kCrLf +
                   QStringLiteral("保存するルートフォルダー名が") + kCrLf +
                   QStringLiteral("フォルダー名として不適当です。"),
               MsgButtons::OK, title);
        return false;
    }
    m_madeRootFolder = c.PageFolder;
    return true;
}

// A root folder made by the checks goes again when a later check fails (only when empty).
bool frmHtmlPageMaker::forgetMadeRootFolder()
{
    if (!m_madeRootFolder.isEmpty())
        QDir().rmdir(m_madeRootFolder);
    m_madeRootFolder.clear();
    return false;
}

bool frmHtmlPageMaker::checkPageFileName(const HtmlPageCondition& c)
{
    const QString title = QStringLiteral("サムネールページファイル名設定");
    if (c.PageName.isEmpty()) {
        msgBox(QStringLiteral("サムネールページを保存する") + kCrLf + QStringLiteral("ファイル名を設定してください。"),
               MsgButtons::OK, title);
        return false;
    }
    if (!IsHtmlEntryName(c.PageName + QStringLiteral(".htm")) ||
        !CanWriteTextFileName(c.PageFolder, c.PageName + QStringLiteral(".txt"))) {
        const bool exists = QFileInfo(childPath(c.PageFolder, c.PageName + QStringLiteral(".txt"))).exists();
        if (!exists || !IsHtmlEntryName(c.PageName + QStringLiteral(".htm"))) {
            msgBox(QStringLiteral("設定されているサムネールページを") + kCrLf +
                       QStringLiteral("保存するファイル名がファイル名として") + kCrLf + QStringLiteral("不適当です。"),
                   MsgButtons::OK, title);
            return false;
        }
    }
    return true;
}

// A page without frames links back to a root page: an address, or a file asked about when missing.
bool frmHtmlPageMaker::checkRootLink(const HtmlPageCondition& c)
{
    if (c.FrameUse != 0)
        return true;
    const QString title = QStringLiteral("サムネールページファイル名設定");
    if (c.RootLink.isEmpty()) {
        msgBox(QStringLiteral("ルートページへのリンクを入力してください。"), MsgButtons::OK, title);
        return false;
    }
    return c.RootLink.startsWith(QStringLiteral("http"), Qt::CaseInsensitive) || QFileInfo(c.RootLink).isFile() ||
           msgBox(QStringLiteral("ルートページへのリンクファイルが") + kCrLf +
                      QStringLiteral("存在しませんが、よろしいですか？"),
                  MsgButtons::OKCancel, title, MsgIcon::None, 2) == MsgResult::OK;
}

bool frmHtmlPageMaker::checkThumbnailFits(const HtmlPageCondition& c)
{
    const bool frame = c.FrameUse == 1;
    const int room = c.DispWidth - c.HSpace - (frame ? c.FHSpace : 0);
    if (c.ThumbWidth <= room)
        return true;
    msgBox(QStringLiteral("サムネールが横に1つも入らない数値関係になっています。") + kCrLf +
               QStringLiteral("サムネールのサイズを") + kCrLf +
               (frame ? QStringLiteral("　ディスプレーのサイズ - ブラウザの使用するスペース(横) - "
                                       "フレームの使用する範囲(横)")
                      : QStringLiteral("　ディスプレーのサイズ - ブラウザの使用する水平スペース")) +
               kCrLf + QStringLiteral("以内にしてください。"),
           MsgButtons::OK, QStringLiteral("サムネールページファイル名設定"));
    return false;
}

void frmHtmlPageMaker::showCreateProgress(int percent, const QString& caption)
{
    ProgressBar1->setValue(percent);
    if (!caption.isEmpty()) {
        Label5->setText(caption);
        Label5->repaint();
    }
}

bool frmHtmlPageMaker::CreateHtmlPage()
{
    // The page and its work files are written by this command alone.
    const MakerAutoSave::Hold hold(m_autosave);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // The work album's copies go on beside the window after 作成, whatever it came to (those
    // made for the page are flushed, and the record goes on without them).
    auto finish = [this](bool result) {
        startWorkCopies();
        ProgressBar1->hide();
        Label5->setText(QString());
        Label5->repaint();
        return result;
    };
    if (!CheckHtmlPageSettings())
        return finish(false);
    // 作成 takes the work album: its copies beside the window stop first.
    stopWorkCopies();
    const QString title = QStringLiteral("HTMLページ作成");
    const HtmlPagePaths page = HtmlPagePathsFor(cond());
    if (PageInsideMakerFolder(page, m_paths)) {
        msgBox(QStringLiteral("HTMLページメーカーの作業フォルダーの中にはHTMLページを作成できません。") + kCrLf +
                   QStringLiteral("別のフォルダーを設定してください。"),
               MsgButtons::OK, title);
        return finish(false);
    }
    if (PageHoldsFolder(page, m_host.source.OpenAlbFolder) || PageHoldsFolder(page, m_host.source.AlbumInfoFolder)) {
        msgBox(QStringLiteral("アルバムのフォルダにはHTMLページを作成できません。") + kCrLf +
                   QStringLiteral("別のフォルダーを設定してください。") + kCrLf + kCrLf + page.PageFolder,
               MsgButtons::OK, title, MsgIcon::Exclamation);
        return finish(false);
    }
    RemovePageLeftovers(page);
    // Only what the page's record names may go; anything else is the user's.
    MadeCheck check = CheckMadeFiles(HtmlPageScope(page));
    // Everything refused in one question (a chmod -R of the page's folder refuses every file it
    // made): moved to the desktop trash on the user's word, the rest is looked at again.
    if (check.state == MadeCheck::Foreign) {
        if (QString why; !AskToTrashRefused(check, title, &why)) {
            if (!why.isEmpty())
                msgBox(why, MsgButtons::OK, title, MsgIcon::Exclamation);
            return finish(false);
        }
        check = CheckMadeFiles(HtmlPageScope(page));
        if (check.state == MadeCheck::Foreign) {
            msgBox(MadeRefusalText(check), MsgButtons::OK, title, MsgIcon::Exclamation);
            return finish(false);
        }
    }
    // The page's copy for re-editing is taken from these files.
    if (!saveWorkArea(title, true))
        return finish(false);
    // Every picture as it was chosen, before the old page is touched: what cannot be had is
    // asked about once, the page made without it or not at all.
    Label5->setText(QStringLiteral("写真の確認"));
    const std::vector<HtmlSourceProblem> left =
        PrepareHtmlPageSources(entries(), m_paths, [this](int percent) { ProgressBar1->setValue(percent * 5 / 100); });
    if (windowJobsEnding())
        return finish(false);
    // Not one picture can be had: there is no page to make, and the one made before stays.
    int pictures = 0;
    for (int i = 0; i < entries().EntryN; ++i)
        pictures += entries().isTextArea(i) ? 0 : 1;
    if (!left.empty() && int(left.size()) >= pictures) {
        msgBox(QStringLiteral("HTMLページに入れられる写真が1枚もないため、HTMLページを作成できません。") + kCrLf +
                   QStringLiteral("前に作成したHTMLページはそのまま残っています。") + kCrLf + kCrLf +
                   HtmlPictureName(entries(), left.front().entry) + kCrLf + left.front().why,
               MsgButtons::OK, title, MsgIcon::Exclamation);
        return finish(false);
    }
    if (!left.empty() && !askToMakeWithout(left, title))
        return finish(false);
    const std::unique_ptr<HtmlEntryList> pageList = HtmlListWithout(entries(), left);
    if (PageReplacesExisting(page, check) &&
        msgBox(QStringLiteral("HTMLページのルートフォルダ：") + cond().PageFolder + kCrLf +
                   QStringLiteral("HTMLページファイル名：") + orvi::GetFileBaseName(cond().PageName) +
                   QStringLiteral(".htm") + kCrLf + QStringLiteral("このHTMLページは既に存在します。") + kCrLf + kCrLf +
                   QStringLiteral("すべて削除して作り直します。") + kCrLf + kCrLf + QStringLiteral("よろしいですか？"),
               MsgButtons::OKCancel, title, MsgIcon::None, 2) != MsgResult::OK)
        return finish(false);
    // A page of an older version, or files of the user's: to the trash, when the user agrees.
    if (QString why; check.state == MadeCheck::Unrecorded && !AskToTrashUnrecorded(check, check.present, title, &why)) {
        if (!why.isEmpty())
            msgBox(why, MsgButtons::OK, title, MsgIcon::Exclamation);
        return finish(false);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString failure;
    const bool made = WriteHtmlPage(
        cond(), *pageList, m_paths, m_host.ProgramFolder, m_dispSizes,
        [this](int percent, const QString& caption) { showCreateProgress(percent, caption); }, &failure);
    QApplication::restoreOverrideCursor();
    // A run stopped by the program's end is no failure to tell.
    if (!made && !windowJobsEnding()) {
        msgBox(QStringLiteral("HTMLページ作成でエラーを起こしました。") +
                   (failure.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + failure),
               MsgButtons::OK, title);
    }
    if (!made)
        return finish(false);
    // A page without some of the pictures still waits for them.
    PageEdited = !left.empty();
    return finish(true);
}

bool frmHtmlPageMaker::askToMakeWithout(const std::vector<HtmlSourceProblem>& left, const QString& title)
{
    // The first few named with why, the rest counted: the box stays on the screen.
    constexpr int kNamed = 8;
    QString text =
        QStringLiteral("次の写真は、選んだときの内容のファイルがないか読み込めないため、HTMLページに入れられません。");
    // Each says whether its picture can come back or must be added again.
    int lost = 0;
    for (const HtmlSourceProblem& one : left)
        lost += one.lost ? 1 : 0;
    for (size_t k = 0; k < left.size() && k < size_t(kNamed); ++k)
        text += kCrLf + kCrLf + HtmlPictureName(entries(), left[k].entry) + kCrLf + left[k].why + kCrLf +
                (left[k].lost ? QStringLiteral("→ 選んだときの内容はもうありません。写真を追加し直してください。")
                              : QStringLiteral("→ ファイルが元に戻れば、次の作成に使えます。"));
    if (left.size() > size_t(kNamed))
        text += kCrLf + kCrLf + QStringLiteral("ほか ") + QString::number(left.size() - kNamed) + QStringLiteral(" 枚");
    text += kCrLf + kCrLf + QStringLiteral("これらの写真を除いてHTMLページを作成しますか？") + kCrLf +
            QStringLiteral("写真一覧のこれらの項目とタイトル、コメントなどはそのまま残ります。");
    if (lost < int(left.size()))
        text += kCrLf + QString::number(int(left.size()) - lost) +
                QStringLiteral(" 枚は、ファイルが元に戻れば次の作成に使えます。");
    if (lost > 0)
        text += kCrLf + QString::number(lost) +
                QStringLiteral(" 枚は、選んだときの内容がもうないため、写真を追加し直す必要があります。");
    text += kCrLf + QStringLiteral("「キャンセル」で作成を中止します。");
    return msgBox(text, MsgButtons::OKCancel, title, MsgIcon::Exclamation, 2) == MsgResult::OK;
}

void frmHtmlPageMaker::cmdPageFolder_Click()
{
    QString folder;
    const QString caption = QStringLiteral("サムネールページルートフォルダー(作成または選択してください)");
    if (chooseFolder) {
        folder = chooseFolder(caption, cond().PageFolder);
    } else if (m_host.store) {
        frmDirSelectBox box(*m_host.store, PictureTypes{}, this);
        box.setInitDir(cond().PageFolder);
        box.setMakeFolder(true);
        box.setWindowTitle(caption);
        runModal(box);
        folder = box.Folder();
    }
    // A picked folder is taken whole or not at all: one the file cannot hold is refused here,
    // before its box would leave its character out.
    if (!folder.isEmpty() &&
        StorableTypedText(QStringLiteral("ルートフォルダー"), folder, TypedKind::FileName, kMakerCaption))
        txtPageFolder->setText(folder);
    cond().PageFolder = txtPageFolder->text();
    setEdited();
}

frmHtmlPageMaker::FileChoice frmHtmlPageMaker::pickHtmlFile(const QString& caption, const QString& initDir,
                                                            const QString& file)
{
    if (chooseHtmlFile)
        return chooseHtmlFile(caption, initDir, file);
    return runHtmlFileBox(caption, initDir, file);
}

// The file chooser for HTML files; nothing chosen without a settings store.
frmHtmlPageMaker::FileChoice frmHtmlPageMaker::runHtmlFileBox(const QString& caption, const QString& initDir,
                                                              const QString& file)
{
    FileChoice choice;
    if (!m_host.store)
        return choice;
    frmFileSelectBox box(*m_host.store, QString(), this);
    box.setFilter(QStringLiteral("HTMLファイル(*.htm;*.html)|*.htm;*.html|すべてのファイル(*.*)|*.*"));
    box.setFilterIndex(1);
    box.setFileCount(1);
    box.setInitDir(initDir);
    box.setFile(0, file);
    box.setWindowTitle(caption);
    runModal(box);
    choice.folder = box.Folder();
    choice.file = box.File(0);
    return choice;
}

void frmHtmlPageMaker::cmdPageName_Click()
{
    const QString init = cond().PageFolder.isEmpty() ? QString() : GetFolderOfPath(cond().PageFolder);
    const FileChoice chosen =
        pickHtmlFile(QStringLiteral("サムネールページのファイル名"), init, QFileInfo(cond().PageName).fileName());
    if (!chosen.file.isEmpty() &&
        StorableTypedText(QStringLiteral("ファイル名"), chosen.file, TypedKind::FileName, kMakerCaption))
        txtPageName->setText(chosen.file);
    setEdited();
}

void frmHtmlPageMaker::chooseLink(bool next)
{
    QString& link = next ? cond().NextPageLink : cond().PrevPageLink;
    const bool present = !link.isEmpty() && QFileInfo(link).isFile();
    const QString caption =
        next ? QStringLiteral("次のサムネールページへジャンプ先") : QStringLiteral("前のサムネールページへジャンプ先");
    const FileChoice chosen = pickHtmlFile(caption, present ? GetFolderOfPath(link) : cond().PageFolder,
                                           present ? QFileInfo(link).fileName() : QString());
    const QString path = choicePath(chosen);
    if (!StorableTypedText(caption, path, TypedKind::FileName, kMakerCaption))
        return;
    link = path;
    setEdited();
    redisplay();
}

void frmHtmlPageMaker::cmdT2_3_Click()
{
    HtmlPageCondition& c = cond();
    QString init = c.PageFolder, file;
    if (c.RootLink.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
        c.RootLink.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
        // No keeps the address: the question asks whether to replace it by a file.
        if (msgBox(QStringLiteral("URLが書かれていますが、ファイル名に変更しますか？"), MsgButtons::YesNo,
                   QStringLiteral("ルートページへのリンク"), MsgIcon::None, 2) != MsgResult::Yes)
            return;
    } else if (!c.RootLink.isEmpty()) {
        init = GetFolderOfPath(c.RootLink);
        file = QFileInfo(c.RootLink).fileName();
    }
    const FileChoice chosen =
        pickHtmlFile(QStringLiteral("ルートページへのリンク(URLの場合には直接書き込んでください)"), init, file);
    const QString path = choicePath(chosen);
    if (!StorableTypedText(QStringLiteral("ルートページへのリンク"), path, TypedKind::FileName, kMakerCaption))
        return;
    c.RootLink = path;
    txtT2_3->setText(c.RootLink);
    setEdited();
    redisplay();
}

void frmHtmlPageMaker::reeditCommand()
{
    const QString title = QStringLiteral("既存ページの再編集");
    if (PageEdited && msgBox(QStringLiteral("現在編集中のHTMLページがまだ保存されていません。") + kCrLf + kCrLf +
                                 QStringLiteral("保存するには「いいえ」をクリックして一旦再編集を中止し、") + kCrLf +
                                 QStringLiteral("先に「HTMLページ(作成)」を行ってください。") + kCrLf +
                                 QStringLiteral("このまま進めた場合には現在編集中の内容は破棄されます。") + kCrLf +
                                 kCrLf + QStringLiteral("現在編集中の内容を破棄してよろしていですか？"),
                             MsgButtons::YesNo, title, MsgIcon::None, 2) != MsgResult::Yes)
        return;
    QString path;
    if (chooseReeditFile) {
        path = chooseReeditFile();
    } else {
        path = choicePath(runHtmlFileBox(QStringLiteral("再編集するサムネールページのHTMLファイル選択してください"),
                                         cond().PageFolder, QString()));
    }
    if (path.isEmpty())
        return;
    if (orvi::GetFileBaseName(path).compare(cond().PageName, Qt::CaseInsensitive) == 0 &&
        msgBox(QStringLiteral("現在編集中のページと同名ですが、よろしいですか？") + kCrLf + kCrLf +
                   QStringLiteral("もしも、内容が異なるようであれば、別のページとして") + kCrLf +
                   QStringLiteral("編集できますので支障はありません。"),
               MsgButtons::YesNo, title, MsgIcon::None, 2) != MsgResult::Yes)
        return;
    ReeditHtmlPageShown(path);
}

bool frmHtmlPageMaker::ReeditHtmlPageShown(const QString& path)
{
    // The re-edit replaces the work album: nothing else writes there meanwhile.
    const MakerAutoSave::Hold hold(m_autosave);
    stopWorkCopies();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString caption = Label5->text();
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    const ReeditResult result =
        ReeditHtmlPage(path, m_paths, m_session.HtmlCond, *m_session.entries,
                       [this](int percent, const QString& text) { showCreateProgress(percent, text); });
    ProgressBar1->hide();
    Label5->setText(caption);
    QApplication::restoreOverrideCursor();
    if (result != ReeditResult::Done)
        return false;
    ShowHtmlPageSettings();
    FillPhotoTable();
    PageEdited = false;
    setCaption();
    return true;
}

} // namespace zv
