/*
 * Builds the yes/no questions and refusals of the folder delete, move and copy. It also collects
 * what those questions need from the disk: an album's picture names, the extra files and
 * sub-folders a delete would take along, and the destination folders whose album information
 * cannot be identified. Texts are assembled from kCrLf-separated lines, and long lists are capped
 * with dots standing in for the rest. albumPictureNames feeds ListFolderExtras, whose text becomes
 * the body of deleteExtras.
 */
#include "app/mainwindow/fileops/folderopquestions.h"
#include "app/foundation/pathhelpers.h"

#include "app/foundation/folderlisting.h"
#include "control/IORVI.h"
#include "control/base/albuminfofiles.h"
#include "control/stock/stockidentity.h"
#include "platform/drives/driveservice.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/pathjoin.h"
#include "platform/text/crlf.h"

#include <memory>

namespace zv {

namespace {

// At most five extra files, and five folders with sub-folders counted together, are named before a
// list is cut off with dots.
constexpr int kMaxListed = 5;

bool isOneOf(const QString& name, std::initializer_list<const char*> names)
{
    // Names match whole and in any letter case.
    for (const char* n : names)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isInformationFolder(const QString& name)
{
    // These three names are left out of every sub-folder listing here.
    return isOneOf(name, {"sFolder", "rFolder", "pFolder"});
}

QStringList subFolderNames(const QString& folder)
{
    QList<DirEntry> entries;
    // Hidden and system directories are listed too. Symbolic links to folders are then skipped, so
    // a link never counts as a sub-folder.
    dirList(childPath(folder, QStringLiteral("*")), Attr::Directory | Attr::Hidden | Attr::System, entries);
    QStringList names;
    for (const DirEntry& e : entries)
        if ((e.attributes & Attr::Directory) && !e.isSymlink && !isInformationFolder(e.name))
            names.append(e.name);
    return names;
}

} // namespace

FolderOpQuestions::Question FolderOpQuestions::editLock(int mode, const QStringList& lockedFolders,
                                                        const QString& documentsName)
{
    static const char* const titles[] = {"フォルダ削除", "フォルダ移動", "フォルダコピー"};
    static const char* const asks[] = {"かまわず削除しますか？", "かまわず移動しますか？", "かまわずコピーしますか？"};
    // The mode is clamped to 1..3 before indexing, so 0 gets the delete wording and 7 the copy
    // wording, instead of reading outside the tables.
    const int m = qBound(1, mode, 3) - 1;
    Question q{QString::fromUtf8(titles[m]), QString()};
    const qsizetype n = lockedFolders.size();
    // With no locked album, the question comes back with its title and an empty text.
    if (n == 0)
        return q;
    QString list;
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype number = i + 1;
        // The first ten folders get numbered lines. The eleventh starts a line with one dot and
        // each later folder adds another, so 13 folders show ten entries and a line of three dots.
        if (number <= 10)
            list += kCrLf + QString::number(number) + QStringLiteral(" : ") +
                    WrapMyDocumentsPath(lockedFolders.at(i), documentsName);
        else if (number == 11)
            list += kCrLf + QStringLiteral(" ･");
        else
            list += QStringLiteral("･");
    }
    q.text = QStringLiteral("以下のアルバムが編集不可に設定されています。") + kCrLf + kCrLf +
             QString::fromUtf8(asks[m]) + kCrLf + kCrLf;
    // A single album is shown by its path alone, without the count or the numbered list.
    if (n == 1)
        q.text += WrapMyDocumentsPath(lockedFolders.first(), documentsName);
    else
        q.text += QStringLiteral("アルバム総数 : ") + QString::number(n) + list;
    return q;
}

FolderOpRefusal FolderOpQuestions::nonStockDelete()
{
    return {QStringLiteral("アルバム削除"),
            QStringLiteral("アルバム情報を保存しないモードで開かれているので") + kCrLf +
                QStringLiteral("デスクトップのゴミ箱移動ができません。"),
            true};
}

FolderOpRefusal FolderOpQuestions::nonStockMove()
{
    return {QStringLiteral("アルバム移動"),
            QStringLiteral("アルバム移動元のフォルダが、アルバム情報を保存しない") + kCrLf +
                QStringLiteral("モード(NonStockOpen)で開かれているので移動できません。"),
            true};
}

FolderOpQuestions::Question FolderOpQuestions::deleteExtras(const QString& listing)
{
    Question q{QStringLiteral("同時に削除されるファイル/フォルダの確認"), QString()};
    // An empty listing, as ListFolderExtras gives when nothing extra was found, yields a question
    // without text.
    if (listing.isEmpty())
        return q;
    q.text = QStringLiteral("このフォルダには、以下のファイルやサブフォルダが存在します。") + kCrLf + kCrLf + listing +
             kCrLf + kCrLf + QStringLiteral("が存在します。") + kCrLf +
             QStringLiteral("これ等も共に削除されますが、よろしいですか？");
    return q;
}

QStringList FolderOpQuestions::unidentifiableFolders(const QStringList& destinationFolders)
{
    QStringList out;
    for (const QString& folder : destinationFolders) {
        // A folder whose drive name is empty is skipped. Only folders on a named drive that
        // StockIdentity cannot identify are returned.
        const orvi::StockIdentity::FolderIdentity id = orvi::StockIdentity::GetFolderDriveInfo(folder);
        if (id.driveName.isEmpty())
            continue;
        if (!orvi::StockIdentity::identifiable(id, folder))
            out.append(folder);
    }
    return out;
}

FolderOpQuestions::Question FolderOpQuestions::informationLoss(int mode, const QStringList& unidentified)
{
    Question q{QStringLiteral("アルバム情報が消失"), QString()};
    if (unidentified.isEmpty())
        return q;
    QString list;
    for (qsizetype i = 0; i < unidentified.size(); ++i) {
        // Ten folders are written out in full; the eleventh adds a line with one dot and each
        // later folder another dot.
        if (i < 10)
            list += kCrLf + unidentified.at(i);
        else if (i == 10)
            list += kCrLf + QStringLiteral("･");
        else
            list += QStringLiteral("･");
    }
    // The total counts every folder, whether listed or not.
    const QString total =
        QStringLiteral("　合計 : ") + QString::number(unidentified.size()) + QStringLiteral(" ファイル");
    QStringList lines;
    if (mode == FolderOpChecks::kMove)
        lines = {QStringLiteral("以下のフォルダが、ディスクのシリアル番号、ボリウム"),
                 QStringLiteral("ラベルが無く、フォルダパス名の長さが６文字以内なの"),
                 QStringLiteral("で、アルバム情報が失われます。"),
                 QString(),
                 QStringLiteral("移動先のディスクにボリウムラベルを付けるか、サブフォ"),
                 QStringLiteral("ルダにするか、可能であればフォルダパス名を６文字以上"),
                 QStringLiteral("に変更してから、再度移動をしてください。"),
                 QString(),
                 QStringLiteral("アルバム情報が失われてもかまわず移動しますか？")};
    else
        lines = {QStringLiteral("以下のフォルダが、コピー先のディスクのシリアル番号、"),
                 QStringLiteral("ボリウムラベルが無く、フォルダパス名の長さが６文字以"),
                 QStringLiteral("内なので、アルバム情報が失われます。"),
                 QString(),
                 QStringLiteral("コピー先のディスクにボリウムラベルを付けるか、をサブ"),
                 QStringLiteral("フォルダにするか、可能であればフォルダパス名を６文字"),
                 QStringLiteral("以上に変更してください。"),
                 QString(),
                 QStringLiteral("アルバム情報が失われてもかまわずコピーしますか？")};
    // The explanation, a blank line, the total and another blank line come before the list, which
    // itself begins with a line break.
    lines << QString() << total << QString();
    q.text = lines.join(kCrLf) + list;
    return q;
}

FolderOpQuestions::ClosePrompt FolderOpQuestions::moveOpenAlbum()
{
    return {QStringLiteral("開いているアルバムを移動"),
            QStringLiteral("編集情報を保存したい場合には、移動する前に、 ") + documentsFolderName() +
                QStringLiteral(" などに") + kCrLf + QStringLiteral("アルバムをコピーしてください。")};
}

FolderOpQuestions::ClosePrompt FolderOpQuestions::moveOverOpenAlbum()
{
    return {QStringLiteral("開いているアルバムにオーバーライト移動"),
            QStringLiteral("編集情報を保存したい場合には、移動する前に、固定ディスクなどに") + kCrLf +
                QStringLiteral("アルバムをコピーしてください。")};
}

FolderOpQuestions::ClosePrompt FolderOpQuestions::copyOverOpenAlbum()
{
    return {QStringLiteral("開いているアルバムにオーバーライトコピー"),
            QStringLiteral("編集情報を保存したい場合にはコピーする前に、現在開いている") + kCrLf +
                QStringLiteral("アルバムを ") + documentsFolderName() + QStringLiteral(" などにコピーしてください。")};
}

FolderOpQuestions::Question FolderOpQuestions::openCopiedAlbum(const QString& copiedFolder,
                                                               const QString& documentsName)
{
    return {QStringLiteral("アルバムコピー"),
            QStringLiteral("コピー先のアルバム ") + kCrLf + kCrLf + QStringLiteral("  ") +
                WrapMyDocumentsPath(copiedFolder, documentsName) + kCrLf + kCrLf + QStringLiteral("を開きますか？")};
}

std::optional<QStringList> FolderOpQuestions::albumPictureNames(orvi::IORVI& control, const QString& openAlbFolder,
                                                                const QString& folder, const QString& infoFolder)
{
    QStringList names;
    // For the album open in the control, the names come from the control in picture order rather
    // than from the information on disk. The folder strings must match exactly for this path to be
    // taken.
    if (control.AlbOpened() && !openAlbFolder.isEmpty() && folder == openAlbFolder) {
        for (int16_t i = 0; i < control.PicN(); ++i)
            names.append(control.FileName(i));
        return names;
    }
    orvi::AlbumInfo album;
    auto pictures = std::make_unique<orvi::PictureTable>();
    bool old = false;
    // Otherwise the album information is read from infoFolder when one is given, else from the
    // folder. A result of zero or less gives nullopt, meaning the names are unknown.
    if (orvi::OpenAlbumInfo(infoFolder.isEmpty() ? folder : infoFolder, album, *pictures, old) <= 0)
        return std::nullopt;
    // Reading stops at the smaller of PicN and the table size, so a PicN larger than the table
    // cannot index past it.
    for (int i = 0; i < album.PicN && i < int(pictures->size()); ++i)
        names.append(pictures->at(size_t(i)).FileName);
    return names;
}

QString FolderOpQuestions::ListFolderExtras(const QString& folder, const std::optional<QStringList>& pictureNames)
{
    QString extras;
    QList<DirEntry> files;
    dirList(childPath(folder, QStringLiteral("*")), Attr::Hidden | Attr::System, files);
    int fileCount = 0;
    for (const DirEntry& f : files) {
        // Only real sub-folders are skipped here, since they are handled below; a directory entry
        // that is a symbolic link falls through and can be listed as a file.
        if ((f.attributes & Attr::Directory) && !f.isSymlink)
            continue;
        // The album information files, Thumbs.db and .hidden are never counted as extras.
        if (isOneOf(f.name, {"TextPicInfo3.txt", "TextPicInfo2.txt", "TextPicInfo.txt", "Thumbs.db", ".hidden"}))
            continue;
        // With known picture names, the album's own pictures are skipped regardless of letter
        // case. With nullopt, every remaining file counts.
        if (pictureNames && pictureNames->contains(f.name, Qt::CaseInsensitive))
            continue;
        extras += kCrLf + QStringLiteral("ファイル : ") + f.name;
        // The fifth listed file ends the file list with a line of dots.
        if (++fileCount == kMaxListed) {
            extras += kCrLf + QStringLiteral("         ・・・");
            break;
        }
    }
    if (fileCount > 0)
        extras += kCrLf;

    int folderCount = 0;
    const QStringList folders = subFolderNames(folder);
    QStringList listed;
    for (const QString& name : folders) {
        extras += kCrLf + QStringLiteral("フォルダ : ") + name;
        listed.append(name);
        if (++folderCount == kMaxListed) {
            extras += kCrLf + QStringLiteral(" ・・・");
            break;
        }
    }
    // Sub-folders one level down are added only while fewer than five folders are listed, and they
    // share the same count: three folders with four sub-folders give the three, two sub-folders
    // and a line of dots.
    if (folderCount < kMaxListed) {
        for (const QString& name : std::as_const(listed)) {
            bool full = false;
            for (const QString& sub : subFolderNames(childPath(folder, name))) {
                extras += kCrLf + QStringLiteral("サブフォルダ : ") + sub;
                if (++folderCount == kMaxListed) {
                    extras += kCrLf + QStringLiteral(" ・・・");
                    full = true;
                    break;
                }
            }
            if (full)
                break;
        }
    }
    // When nothing is found, the result is an empty string, which deleteExtras turns into a
    // question without text.
    if (fileCount == 0 && folderCount == 0)
        return QString();
    return extras;
}

} // namespace zv
