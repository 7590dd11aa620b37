#include "app/backup/backupcopy.h"

#include "app/backup/backupmessages.h"

#include "app/foundation/madefiles/maderecord.h"
#include "app/foundation/paralleljobs.h"
#include "app/foundation/pathhelpers.h"
#include "control/base/infofileoptions.h"
#include "control/base/pathhelpers.h"
#include "platform/drives/driveservice.h"
#include "platform/fs/attributes.h"
#include "platform/fs/fileops.h"
#include "platform/fs/safewrite.h"
#include "platform/fs/treewalk.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>

namespace zv {

namespace {

const QString kTitle = QStringLiteral("コピー");

// The step, the path and the system's reason (the result's text names the path itself).
QString failureText(const QString& what, const QString& path, const FsResult& r)
{
    return what + kCrLf + kCrLf + (r.text.contains(path) ? r.text : path + QStringLiteral(": ") + r.text);
}

// Makes the folder, noted as made. Whatever stands at its name (a file, a link, a folder the
// copy did not make: the earlier disk folders went before the copy began) is never written
// through nor into.
FsResult ensureFolder(const QString& path, MadeNotes& made)
{
    const QFileInfo info(path);
    if (info.isSymLink() || info.exists())
        return FsResult::fromErrno(EEXIST, path);
    made.expect(path);
    const FsResult result = makeFolder(path);
    if (result.ok())
        made.note(path);
    return result;
}

// The copy's own files and folders stay its owner's to write and delete, whatever the
// source's permissions (a read-only album never makes the next copy impossible).
FsResult ownCopies(const QStringList& paths)
{
    for (const QString& path : paths) {
        struct stat st = {};
        const QByteArray name = QFile::encodeName(path);
        if (::lstat(name.constData(), &st) != 0)
            return FsResult::fromErrno(errno, path);
        const mode_t own = S_ISDIR(st.st_mode) ? S_IRWXU : S_IRUSR | S_IWUSR;
        if (!S_ISLNK(st.st_mode) && (st.st_mode & own) != own &&
            ::chmod(name.constData(), (st.st_mode & 07777) | own) != 0)
            return FsResult::fromErrno(errno, path);
    }
    return FsResult::success();
}

// The file name part of a path.
QString fileNameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

namespace {

// Why the destination cannot take the copy where it stands against the source; empty
// when they lie apart.
QString placeProblem(const QString& sourceRoot, const QString& destinationRoot)
{
    switch (placeOfDestination(sourceRoot, destinationRoot)) {
    case DestinationPlace::Same:
        return QStringLiteral("作成するルートフォルダが、元のルートフォルダと同じです。");
    case DestinationPlace::Inside:
        return QStringLiteral("作成するルートフォルダが、元のルートフォルダの") + kCrLf +
               QStringLiteral("下にあります。分けてください。");
    case DestinationPlace::Above:
        return QStringLiteral("作成するルートフォルダが、元のルートフォルダの") + kCrLf +
               QStringLiteral("上にあります。分けてください。");
    case DestinationPlace::Unknown:
        return QStringLiteral("元のルートフォルダが見つかりません。");
    case DestinationPlace::Apart:
        break;
    }
    return QString();
}

// Information kept outside the source (stock folders) and the program's own folders must
// not overlap the destination; the message names the first that does.
QString keptFolderProblem(const BackupTable& table, const QStringList& keptFolders, const QString& destinationRoot)
{
    QStringList kept = keptFolders;
    for (const BackupAlbum& album : table.m_Albums) {
        if (!album.InfoFolder.isEmpty() && album.InfoFolder != album.FolderPath && !kept.contains(album.InfoFolder))
            kept.append(album.InfoFolder);
    }
    for (const QString& folder : kept) {
        const DestinationPlace place = placeOfDestination(folder, destinationRoot);
        if (place == DestinationPlace::Same || place == DestinationPlace::Inside || place == DestinationPlace::Above)
            return QStringLiteral("作成するルートフォルダが、アルバム情報やプログラムのデータを") + kCrLf +
                   QStringLiteral("保管しているフォルダと重なっています。分けてください。") + kCrLf + kCrLf + folder;
    }
    return QString();
}

// The destination's disk folders and the record of what a copy wrote into them; entries
// whose names begin with a dot are nobody's concern here (a mount point's trash, say).
MadeScope destinationScope(const QString& destinationRoot, const QStringList& diskNames = {})
{
    return MadeScope{destinationRoot, childPath(destinationRoot, QStringLiteral(".zvmade")), diskNames, true};
}

// The folder itself stays (it may be a mount point); the earlier disk folders go, then their
// record, without following links: a folder that cannot go keeps the record that proves it
// ours.
CopyCheck deleteEarlier(const QString& destinationRoot, const MadeCheck& check)
{
    QString path;
    if (const FsResult r = DeleteMadeFiles(destinationScope(destinationRoot), check, &path); !r.ok())
        return {false, failureText(QStringLiteral("作成するルートフォルダの中を削除できませんでした。"), path, r)};
    return {true, QString()};
}

// A destination with entries in it is emptied once the user agrees: the disk folders an
// earlier copy recorded are deleted; entries without a record (an older version's, another
// program's or the user's) go to the desktop trash after a question naming the folder and how
// much goes. Anything else beside recorded disk folders refuses the copy, naming it.
CopyCheck emptyDestination(const QString& destinationRoot, const std::function<void(bool)>& busy)
{
    if (!QFileInfo(destinationRoot).isReadable())
        return {false, failureText(QStringLiteral("作成するルートフォルダが読めません。"), destinationRoot,
                                   FsResult::fromErrno(EACCES, destinationRoot))};
    // What a killed copy left where its record proves the folders its own goes first.
    RemoveMadeLeftovers(destinationScope(destinationRoot));
    MadeCheck check = CheckMadeFiles(destinationScope(destinationRoot));
    // Everything refused in one question (a chmod -R of the backup refuses every file it made):
    // moved to the desktop trash on the user's word, the rest is looked at again.
    if (check.state == MadeCheck::Foreign) {
        if (QString why; !AskToTrashRefused(check, kTitle, &why))
            return {false, why};
        check = CheckMadeFiles(destinationScope(destinationRoot));
        // The user agreed to go on: what is left holds no file (the copy's own folders) and
        // needs no second question.
        if (check.state == MadeCheck::Made && check.files == 0) {
            if (busy)
                busy(true);
            return deleteEarlier(destinationRoot, check);
        }
    }
    switch (check.state) {
    case MadeCheck::DeleteWithoutAsking:
        // Empty folders only: the copy's beginning removes them.
        return {true, QString()};
    case MadeCheck::Foreign:
        return {false, MadeRefusalText(check)};
    case MadeCheck::Unrecorded: {
        QString why;
        return {AskToTrashUnrecorded(check, {destinationRoot}, kTitle, &why), why};
    }
    case MadeCheck::Made:
        break;
    }
    if (msgBox(QStringLiteral("作成するルートフォルダには既にファイルが存在します。") + kCrLf + kCrLf +
                   QStringLiteral("削除してよろしいですか？"),
               MsgButtons::OKCancel, kTitle, MsgIcon::Information, 2) != MsgResult::OK)
        return {false, QString()};
    if (busy)
        busy(true);
    return deleteEarlier(destinationRoot, check);
}

} // namespace

CopyCheck checkCopyStart(const BackupTable& table, const QString& sourceRoot, const QString& destinationRoot,
                         const QStringList& keptFolders, const std::function<void(bool)>& busy)
{
    if (table.diskCount() == 0 || !table.m_Complete)
        return {false, QStringLiteral("配置表作成がされていません。")};
    if (destinationRoot.isEmpty())
        return {false, QStringLiteral("作成するルートフォルダを入力してください。")};
    // A hidden disk folder would stand outside what the copy records of its own.
    for (const QString& disk : table.m_DiskNames) {
        if (disk.startsWith(QLatin1Char('.')))
            return {false, dotFolderNameText()};
    }
    if (!QDir::isAbsolutePath(destinationRoot) || !QFileInfo(destinationRoot).isDir())
        return {false, QStringLiteral("作成するルートフォルダが見つかりません。")};
    if (const QString problem = placeProblem(sourceRoot, destinationRoot); !problem.isEmpty())
        return {false, problem};
    if (const QString problem = keptFolderProblem(table, keptFolders, destinationRoot); !problem.isEmpty())
        return {false, problem};
    if (const CopyCheck emptied = emptyDestination(destinationRoot, busy); !emptied.go)
        return emptied;
    if (busy)
        busy(true);
    const qint64 free = drives().freeSpace(destinationRoot);
    if (free < 0 || double(free) < table.m_TotalBytes + 100000000.0)
        return {false, QStringLiteral("空き容量が不足しています。")};
    return {true, QString()};
}

namespace {

// Runs the copy's steps (a file, a folder, a disk's size, the flush) one at a time on a
// thread of the jobs while the window handles its events and its stop button: a large file
// or a slow disk never stops the window. Events also run after every step, as before. The
// system's end stops the copy as the stop button does, after the step that runs.
class Steps
{
public:
    explicit Steps(const CopyHooks& hooks) : m_hooks(hooks), m_work([this] { handleEvents(); }) {}

    // True once the user or the system's end asked to stop; lets pending events run.
    bool stopRequested()
    {
        handleEvents();
        return m_stop;
    }
    // True when the stop came from the program's end.
    bool programEnding() const { return m_ending; }

    void run(const std::function<void()>& step) { runBesideWindow(m_work, step); }

private:
    void handleEvents()
    {
        if (m_stop)
            return;
        const bool stopped = m_hooks.events && !m_hooks.events();
        m_ending = windowJobsEnding();
        m_stop = stopped || m_ending;
    }

    const CopyHooks& m_hooks;
    bool m_stop = false;
    bool m_ending = false;
    WindowWork m_work;
};

// Marks the outcome failed with the step, the path and the reason; false, to end the copy.
bool failed(CopyOutcome& out, const QString& what, const QString& path, const FsResult& r)
{
    out.end = CopyEnd::Failed;
    out.message = failureText(what, path, r);
    return false;
}

// The albums' folder names on disk d (numbered where two share a last name); each
// numbered one is noted in the outcome.
QStringList diskAlbumNames(const BackupTable& table, int d, CopyOutcome& out)
{
    QStringList lastNames;
    for (int k = table.m_DiskFirst[d]; k < table.diskEnd(d); ++k)
        lastNames.append(GetLastFolderName(table.m_Albums[k].FolderPath));
    const QStringList names = albumFolderNamesOnDisk(lastNames);
    for (int i = 0; i < names.size(); ++i) {
        if (names[i] != lastNames[i])
            out.renamedAlbums.append(table.m_Albums[table.m_DiskFirst[d] + i].FolderPath + QStringLiteral(" → ") +
                                     table.m_DiskNames[d] + QLatin1Char('/') + names[i]);
    }
    return names;
}

// The album's information file and, when asked, its thumbnail and corrected-picture folders.
bool copyAlbumInfo(const BackupAlbum& album, const QString& target, bool incThumbRot, CopyOutcome& out, Steps& steps,
                   MadeNotes& made)
{
    if (album.InfoFolder.isEmpty())
        return true;
    const QString text = orvi::SafeDir(childPath(album.InfoFolder, orvi::kTextPicInfo3Name), orvi::kMaskHiddenFiles);
    const QString textPath = childPath(album.InfoFolder, text.isEmpty() ? orvi::kTextPicInfo3Name : text);
    FsResult copied = FsResult::fromErrno(ENOENT, textPath);
    made.expect(childPath(target, orvi::kTextPicInfo3Name));
    if (!text.isEmpty())
        steps.run([&] { copied = copyFileOwned(textPath, childPath(target, orvi::kTextPicInfo3Name), false, false); });
    if (const FsResult& r = copied; !r.ok())
        return failed(out, QStringLiteral("アルバム情報ファイルをコピーできませんでした。"), textPath, r);
    made.note(childPath(target, orvi::kTextPicInfo3Name));
    if (!incThumbRot)
        return true;
    for (const QString& sub : {orvi::kSFolderName, orvi::kRFolderName}) {
        const QString found = orvi::SafeDir(childPath(album.InfoFolder, sub), orvi::kMaskHiddenFolders);
        const QString from = childPath(album.InfoFolder, found);
        // An album without corrected pictures has no rFolder: nothing to copy.
        if (found.isEmpty() || !QFileInfo(from).isDir())
            continue;
        const QString to = childPath(target, sub);
        // The album's folder is the copy's own and new: what stands there came from elsewhere.
        if (QFileInfo(to).exists() || QFileInfo(to).isSymLink())
            return failed(out, QStringLiteral("フォルダをコピーできませんでした。"), to,
                          FsResult::fromErrno(EEXIST, to));
        FsResult copiedTree;
        QStringList copies;
        made.expect(to);
        steps.run([&] {
            copiedTree = copyTreeUnsynced(from, to, [&](const QString& path) {
                made.note(path);
                copies << path;
            });
            if (copiedTree.ok())
                copiedTree = ownCopies(copies);
            // A change of permissions changes the change time: recorded as they now stand.
            for (const QString& copy : std::as_const(copies))
                made.note(copy);
        });
        if (!copiedTree.ok())
            return failed(out, QStringLiteral("フォルダをコピーできませんでした。"), from, copiedTree);
    }
    return true;
}

// One album into its folder on the disk: its pictures, then its information. False when
// the copy failed or was stopped (the outcome says which).
bool copyAlbum(const BackupAlbum& album, const QString& disk, const QString& name, const CopyInput& input,
               const CopyHooks& hooks, Steps& steps, CopyOutcome& out, MadeNotes& made)
{
    const QString target = childPath(disk, name);
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..") ||
        name.contains(QLatin1Char('/')))
        return failed(out, QStringLiteral("アルバムのフォルダを作成できませんでした。"), target,
                      FsResult::fromErrno(EINVAL, target));
    if (const FsResult r = ensureFolder(target, made); !r.ok())
        return failed(out, QStringLiteral("アルバムのフォルダを作成できませんでした。"), target, r);
    const int count = int(album.PicPaths.size());
    for (int i = 0; i < count; ++i) {
        if (steps.stopRequested()) {
            out.end = CopyEnd::Cancelled;
            return false;
        }
        const QString& picture = album.PicPaths[i];
        const QString copy = childPath(target, fileNameOf(picture));
        FsResult r;
        made.expect(copy);
        steps.run([&] { r = copyFileOwned(picture, copy, false, false); });
        if (!r.ok())
            return failed(out, QStringLiteral("画像ファイルをコピーできませんでした。"), picture, r);
        made.note(copy);
        if (hooks.picturesCopied)
            hooks.picturesCopied(i + 1, count);
    }
    return copyAlbumInfo(album, target, input.incThumbRot, out, steps, made);
}

// A finished disk is marked done, and over (and named) when it came out larger than a disk.
void finishDisk(BackupTable& table, int d, const QString& disk, double diskSizeMb, CopyOutcome& out, Steps& steps)
{
    bool limit = false;
    TreeSizeResult size;
    steps.run([&] { size = treeSize(disk, 0, 0, limit); });
    if (double(size.size) > diskSizeMb * 1000000.0) {
        table.m_DiskOver[d] = true;
        out.oversizedDisks.append(table.m_DiskNames[d]);
    }
    table.m_DiskDone[d] = true;
}

} // namespace

namespace {

// Copies the disks in order; false when the copy failed or was stopped (the outcome says which).
bool copyDisks(BackupTable& table, const CopyInput& input, const CopyHooks& hooks, Steps& steps, CopyOutcome& out,
               MadeNotes& made)
{
    int j = 0;
    for (int d = 0; d < table.diskCount(); ++d) {
        const QString disk = childPath(input.destinationRoot, table.m_DiskNames[d]);
        if (const FsResult r = ensureFolder(disk, made); !r.ok())
            return failed(out, QStringLiteral("ディスクのフォルダを作成できませんでした。"), disk, r);
        const QStringList names = diskAlbumNames(table, d, out);
        for (int k = table.m_DiskFirst[d]; k < table.diskEnd(d); ++k) {
            if (steps.stopRequested()) {
                out.end = CopyEnd::Cancelled;
                return false;
            }
            ++j;
            if (hooks.albumStarted)
                hooks.albumStarted(j);
            if (!copyAlbum(table.m_Albums[k], disk, names[k - table.m_DiskFirst[d]], input, hooks, steps, out, made))
                return false;
        }
        finishDisk(table, d, disk, input.diskSizeMb, out, steps);
    }
    return true;
}

} // namespace

CopyOutcome copyBackupTable(BackupTable& table, const CopyInput& input, const CopyHooks& hooks)
{
    CopyOutcome out;
    Steps steps(hooks);
    MadeNotes made;
    // Empty folders still standing go first; each file is recorded as it is copied, so that a
    // copy that is killed leaves what it wrote its own, for the next copy to replace.
    if (const QString why = BeginMadeFiles(destinationScope(input.destinationRoot), made); !why.isEmpty()) {
        out.end = CopyEnd::Failed;
        out.message = QStringLiteral("作成するルートフォルダの中を削除できませんでした。") + kCrLf + kCrLf + why;
        return out;
    }
    const bool copied = copyDisks(table, input, hooks, steps, out, made);
    out.programEnding = steps.programEnding();
    // What the copy wrote, also when it stopped on the way, is recorded as its own, so that
    // the next copy into the destination replaces it.
    QString recordWhy;
    steps.run([&] { recordWhy = RecordMadeFiles(destinationScope(input.destinationRoot, table.m_DiskNames), made); });
    if (!recordWhy.isEmpty()) {
        const QString told =
            QStringLiteral("コピーしたファイルの記録を書き込めませんでした。") + kCrLf + kCrLf + recordWhy;
        out.message = copied ? told : out.message + kCrLf + kCrLf + told;
        out.end = copied ? CopyEnd::Failed : out.end;
        return out;
    }
    if (!copied || table.diskCount() == 0)
        return out;
    // The files are copied without a flush each (the source stays as it is); the backup is
    // complete once they are on the destination's disk, flushed here in one go.
    bool synced = true;
    QString why; // the flushing thread's own reason
    steps.run([&] {
        synced = syncFileSystemOf(input.destinationRoot);
        if (!synced)
            why = lastWriteFailure();
    });
    if (!synced) {
        out.end = CopyEnd::Failed;
        out.message = QStringLiteral("コピーしたファイルをディスクに書き込めませんでした。") + kCrLf + kCrLf +
                      input.destinationRoot + QStringLiteral(": ") + why;
    }
    return out;
}

} // namespace zv
