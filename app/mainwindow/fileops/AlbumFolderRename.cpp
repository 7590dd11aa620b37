/*
 * Renames a folder on disk and carries the new path into the stock table, the folder tree, the
 * shelves, the lists and the open album. The menu command asks for a name in a loop and trims it
 * with TypedFolderName. It then hands the name to RenameAlbumFolder and opens the box again with
 * the typed text while the result is NameRefused. RenameAlbumFolder checks the name and the drive,
 * and collects the album and picture folders at and below the old path. It then checks short paths
 * and closes the open album when it is among them. Stock entries are pointed at the new paths
 * before the disk rename and back again if that rename fails; on success the tree, shelves and
 * lists follow, and the album reopens under its new path.
 */
#include "app/mainwindow/fileops/AlbumFolderRename.h"

#include "app/foundation/pathhelpers.h"
#include "app/foundation/typedtext.h"
#include "app/mainwindow/fileops/AlbumFolderHost.h"
#include "app/mainwindow/fileops/AlbumPathFixup.h"
#include "app/mainwindow/navigation/FolderFacts.h"
#include "app/mainwindow/navigation/albumfolderpath.h"
#include "app/mainwindow/state/PendingPasteState.h"
#include "app/mainwindow/state/mainsettings.h"
#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "control/base/infofileoptions.h"
#include "control/base/pathhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

namespace zv {

namespace {

const QChar kBlank = QLatin1Char(' ');
// The ideographic space U+3000 counts as a blank beside the ASCII space, both for the one-blank
// answer and for trimming.
const QChar kWideBlank = QChar(0x3000);

bool isBlank(QChar c)
{
    return c == kBlank || c == kWideBlank;
}

} // namespace

bool AlbumFolderRename::TypedFolderName(const QString& answer, const QString& current, QString& name)
{
    if (answer.isEmpty())
        return false;
    // A single blank of either width is the only answer that yields the empty name with true; it
    // is passed on to the rename as it is.
    if (answer.size() == 1 && isBlank(answer.at(0))) {
        name.clear();
        return true;
    }
    // Compared before trimming and with letter case ignored: with current 'Trip', the answer
    // 'TRIP' ends the command here.
    if (answer.compare(current, Qt::CaseInsensitive) == 0)
        return false;
    qsizetype first = 0;
    while (first < answer.size() && isBlank(answer.at(first)))
        ++first;
    if (first == answer.size()) {
        name = answer; // blanks only: refused later as no folder name
        return true;
    }
    qsizetype last = answer.size() - 1;
    // Needs no bound check: a non-blank was found at first, so last stops at or after it.
    while (isBlank(answer.at(last)))
        --last;
    // Example with current 'Trip': ' Trip ' trims to 'Trip' and returns false, but ' TRIP ' gives
    // 'TRIP', which differs in case and returns true.
    name = answer.mid(first, last - first + 1);
    // Blanks around the current name: nothing to rename.
    return name != current;
}

void AlbumFolderRename::refuse(const QString& title, const QString& text, bool informationIcon) const
{
    msgBox(text, MsgButtons::OK, title, informationIcon ? MsgIcon::Information : MsgIcon::None);
}

void AlbumFolderRename::mnuAlbumFolderRename_Click()
{
    // Nothing happens without an open album, while the full-frame pane covers the thumbnails, or
    // when the control reports the disk as not writable.
    if (!m_control.AlbOpened() || m_host.fullFrameShown() || !m_control.WritableDisk())
        return;
    const QString title = QStringLiteral("アルバムフォルダ名の変更");
    // Drawing is kept under the description and input boxes; every exit below redraws with
    // RefreshViews(false).
    m_host.RefreshViews(true);
    // The description is shown only to non-experts and only while its setting is 1; ticking its
    // box writes 0 into the setting.
    if (m_settings.ExpertMode == 0 && m_settings.AlbumNameChangeDescription == 1)
        m_host.explain(title,
                       QStringList{QStringLiteral("現在開いているアルバムのフォルダ名を変更します。"), QString(),
                                   QStringLiteral("新しいアルバムフォルダ名を入力して下さい。"), QString(),
                                   QStringLiteral("(ファイルマネージャで変更した場合には"),
                                   QStringLiteral("アルバムリストや本棚は連動しません。)")}
                           .join(kCrLf),
                       m_settings.AlbumNameChangeDescription);
    const QString current = GetLastFolderName(m_album.OpenAlbFolder);
    // The album's path goes into the album lists and shelves, which hold it in CP932: a name
    // with a character they cannot hold is refused naming it, and comes back as typed. So does
    // a name the rename refuses after the box closed (reserved, unsuitable, taken): the box
    // opens again holding it, until a rename is done, refused for the folder, or cancelled.
    QString typed = current;
    for (;;) {
        const QString answer = AskStorableText(
            InputBoxRequest{
                title,
                QStringList{QStringLiteral("新しいアルバムフォルダ名を入力してください。"), QString(),
                            QStringLiteral("元のアルバムフォルダ名は ") + current + QStringLiteral(" です。")}
                    .join(kCrLf),
                typed},
            QStringLiteral("アルバムフォルダ名"), TypedKind::FileName, title,
            [&current](const QString& a) { return a == current ? std::nullopt : std::optional<QString>(a); });
        QString name;
        // An empty answer or an unchanged name ends the command without touching the disk.
        if (!TypedFolderName(answer, current, name)) {
            m_host.RefreshViews(false);
            return;
        }
        m_host.RefreshViews(false);
        m_host.setBusy(true);
        const FolderRenameResult renamed = RenameAlbumFolder(m_album.OpenAlbFolder, name);
        m_host.setBusy(false);
        m_host.RefreshViews(false);
        // Only a refused name with an album still open loops. Renamed, Refused, or a NameRefused
        // after which no album is open (the reopen after a taken name failed) end the command.
        if (renamed != FolderRenameResult::NameRefused || !m_control.AlbOpened())
            return;
        // The untrimmed answer goes back into the box, so the user sees exactly what was refused.
        typed = answer;
    }
}

FolderRenameResult AlbumFolderRename::RenameAlbumFolder(const QString& OldPath, const QString& NewName)
{
    const QString nameTitle = QStringLiteral("フォルダ名変更");
    QString oldPath = OldPath;
    // Trailing slashes go first so lastIndexOf finds the parent's separator: '/p/a/' becomes
    // '/p/a', and with NewName 'b' newPath is '/p/b'.
    while (oldPath.size() > 1 && oldPath.endsWith(QLatin1Char('/')))
        oldPath.chop(1);
    const QString newPath = oldPath.left(oldPath.lastIndexOf(QLatin1Char('/')) + 1) + NewName;
    if (const FolderRenameResult allowed = renameAllowed(oldPath, NewName); allowed != FolderRenameResult::Renamed)
        return allowed;
    // An identical name counts as Refused, not NameRefused, so the menu loop ends instead of
    // asking again.
    if (newPath == oldPath)
        return FolderRenameResult::Refused;
    // Collected before anything closes or changes, from the folders as they stand under the old
    // path.
    const QList<AffectedFolder> kept = affectedFolders(oldPath, newPath);
    // A longer name makes the paths long enough.
    if (!shortPathsAllowed(oldPath, kept))
        return FolderRenameResult::NameRefused;
    qsizetype openIndex = -1;
    QString openFolder;
    // A refusal here leaves the stock table and the disk unchanged.
    if (!closeOpenAlbum(kept, openIndex, openFolder))
        return FolderRenameResult::Refused;

    // Stock entries name the new paths before the disk rename; on failure they are renamed back
    // below, so the table again names the folders as they are on disk.
    for (const AffectedFolder& f : std::as_const(kept))
        m_control.ChangeStockFolderName(f.oldPath, f.newPath);
    const FsResult renamed = renameNoReplace(oldPath, newPath);
    if (!renamed) {
        // The folders keep their names: their stock entries must name them again.
        for (const AffectedFolder& f : std::as_const(kept))
            m_control.ChangeStockFolderName(f.newPath, f.oldPath);
        // An Exists error is reported as a taken name and returns NameRefused so the menu asks
        // again; any other failure is Refused.
        const bool taken = renamed.error == FsError::Exists;
        refuse(nameTitle, taken ? QStringLiteral("このフォルダ名 : ") + NewName +
                                      QStringLiteral(" と同じ名前のフォルダまたはファイルが既にあります。")
                                : QStringLiteral("フォルダ名を変更できませんでした。"));
        // The album closed for the rename is reopened under its old path, which still exists.
        if (openIndex >= 0) {
            m_album.OpenAlbFolder.clear();
            m_host.OpenAlbum(openFolder, false, false, false);
        }
        return taken ? FolderRenameResult::NameRefused : FolderRenameResult::Refused;
    }

    m_host.renameTreeNode(oldPath, newPath);
    // A marked tree node held for a pending paste is dropped after a completed rename.
    m_pending.m_MarkedNode.clear();
    // Shelves and lists are updated only after the disk rename has succeeded.
    m_fixup.RenameBookAndList(oldPath, kept);
    if (openIndex >= 0) {
        // The folder has its new name now; a failed open reports itself, and the album
        // is not looked for under the old name, which no longer exists.
        m_album.OpenAlbFolder.clear();
        m_host.OpenAlbum(kept.at(openIndex).newPath, false, false, false);
    }
    return FolderRenameResult::Renamed;
}

FolderRenameResult AlbumFolderRename::renameAllowed(const QString& oldPath, const QString& NewName) const
{
    const QString nameTitle = QStringLiteral("フォルダ名変更");
    // The program's information sub-folder names are refused in any letter case.
    if (orvi::kInfoSubFolderNames.contains(NewName, Qt::CaseInsensitive)) {
        refuse(nameTitle, QStringList{QStringLiteral("このフォルダ名 : ") + NewName + QStringLiteral(" は"),
                                      QStringLiteral("ゼンドラボリストでは使用できません。"), QString(),
                                      QStringLiteral("名前を変えてください。")}
                              .join(kCrLf));
        return FolderRenameResult::NameRefused;
    }
    if (!orvi::IsFolderWritable(oldPath)) {
        refuse(QStringLiteral("ドライブがリードオンリーてないか確認"),
               QStringLiteral("このドライブは書込み禁止になっています。"));
        return FolderRenameResult::Refused;
    }
    if (!CanChangeFolderAttributes(oldPath)) {
        refuse(QStringLiteral("書き込み権限確認"), QStringLiteral("このフォルダには名前変更の権限がありません。"));
        return FolderRenameResult::Refused;
    }
    // The name is tried as a sub-folder of the work folder, so the disk itself decides whether it
    // can be a folder name.
    if (!CanMakeSubFolder(m_workFolderPath, NewName)) {
        refuse(nameTitle,
               QStringLiteral("このフォルダ名 : ") + NewName + QStringLiteral(" はフォルダ名として不適当です。"));
        return FolderRenameResult::NameRefused;
    }
    return FolderRenameResult::Renamed;
}

QList<AffectedFolder> AlbumFolderRename::affectedFolders(const QString& oldPath, const QString& newPath) const
{
    // The renamed folder itself comes before its sub-folders.
    QStringList all{oldPath};
    FolderFacts::CollectSubFolders(oldPath, all);
    QList<AffectedFolder> kept;
    for (const QString& f : std::as_const(all))
        if (m_facts.ClassifyFolder(f) != kPlainFolder)
            kept.append({f, false, newPath + f.mid(oldPath.size())});
    return kept;
}

bool AlbumFolderRename::shortPathsAllowed(const QString& oldPath, const QList<AffectedFolder>& kept) const
{
    double created = 0;
    int32_t serial = 0;
    QString volume;
    int isRoot = 0;
    const int driveType = FolderFacts::GetFolderDriveInfo(oldPath, created, serial, volume, isRoot);
    // The length rule applies only when the drive reports no serial and no volume label, and a
    // drive type other than 2.
    if (driveType != 2 && serial == 0 && volume.isEmpty()) {
        for (const AffectedFolder& f : std::as_const(kept)) {
            // Only stocked folders count: a new path '/a/b' (4 characters) is refused, while
            // '/photos' (7) passes; the first offender ends the check.
            if (m_control.SearchStockFolder(f.oldPath).isEmpty() || f.newPath.size() >= 7)
                continue;
            refuse(QStringLiteral("アルバム名変更"),
                   QStringList{QStringLiteral("ディスクにボリウムラベルが無く、フォルダのフルパスの文字数が"),
                               QStringLiteral("６文字以内になると、間違ったアルバム情報が適用される可能性が"),
                               QStringLiteral("高くなるために、このプログラムでは許されていません。"), QString(),
                               QStringLiteral("フルパス名 : ") + f.newPath + QStringLiteral(" --- ") +
                                   QString::number(f.newPath.size()) + QStringLiteral(" 文字"),
                               QString(),
                               QStringLiteral("文字数を長めにするか、ディスクにボリウムラベルを付けてくださ"),
                               QStringLiteral("い。")}
                       .join(kCrLf),
                   true);
            return false;
        }
    }
    return true;
}

bool AlbumFolderRename::closeOpenAlbum(const QList<AffectedFolder>& kept, qsizetype& openIndex, QString& openFolder)
{
    if (m_control.AlbOpened()) {
        // The loop stops at the first kept folder that is the open album.
        for (qsizetype i = 0; i < kept.size() && openIndex < 0; ++i)
            if (sameAlbumFolder(kept.at(i).oldPath, m_album.OpenAlbFolder))
                openIndex = i;
        if (openIndex >= 0) {
            // Refused before AlbumClose, so the album stays open and nothing has changed.
            if (m_control.NonStockOpen()) {
                refuse(QStringLiteral("アルバム名変更"),
                       QStringList{QStringLiteral("現在アルバム情報を保存しないモードで開かれて"),
                                   QStringLiteral("いますのでアルバム名を変更できません。"), QString(),
                                   QStringLiteral("先ずアルバムを閉じてください。")}
                           .join(kCrLf),
                       true);
                return false;
            }
            // The path is taken before AlbumClose so the caller can reopen the album under its new
            // path, or under its old one after a failed rename.
            openFolder = m_album.OpenAlbFolder;
            m_control.AlbumClose();
        }
    }
    return true;
}

} // namespace zv
