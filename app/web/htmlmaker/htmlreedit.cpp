#include "app/web/htmlmaker/htmlreedit.h"

#include "app/foundation/makerfiles.h"
#include "app/foundation/paralleljobs.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/regularfile.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <memory>

namespace zv {

namespace {

const QString kTitle = QStringLiteral("再編集");

// failure (when given) names the file that could not be read or written and why.
ReeditResult abnormal(const QString& failure = QString())
{
    msgBox(QStringLiteral("指定のHTMLページは異常があるため再編集できません。") +
               (failure.isEmpty() ? QString() : kCrLf + kCrLf + failure),
           MsgButtons::OK, kTitle);
    return ReeditResult::Refused;
}

// Copies the plain files of one folder into another (made when missing), on all cores while
// the window paints; the caller flushes the copy once it is whole. each is told how many
// files are done of how many. What failed and why, or empty.
QString copyFiles(const QString& from, const QString& to, const std::function<void(int, int)>& each = {})
{
    if (!isFolder(to)) {
        if (const FsResult made = makeFolder(to); !made.ok())
            return HtmlFileFailure(to, made);
    }
    QList<DirEntry> entries;
    if (const FsResult listed = dirList(childPath(from, QStringLiteral("*")), Attr::ReadOnly, entries); !listed.ok())
        return HtmlFileFailure(from, listed);
    const int n = int(entries.size());
    std::vector<QString> failures(static_cast<size_t>(n));
    ParallelJobsOptions jobs;
    if (each)
        jobs.onDone = [&](int done) { each(done, n); };
    const QList<bool> copied = runWindowJobs(
        n,
        [&](int i) {
            const DirEntry& e = entries[i];
            if (e.isSymlink)
                return true;
            const QString target = childPath(to, e.name);
            const FsResult result = copyFileOwned(childPath(from, e.name), target, true, false);
            if (!result.ok())
                failures[size_t(i)] = HtmlFileFailure(target, result);
            return result.ok();
        },
        jobs);
    // A job with no reason was never run: the program's end stopped the copy short.
    if (const qsizetype failed = copied.indexOf(false); failed >= 0)
        return failures[size_t(failed)].isEmpty()
                   ? HtmlFileFailure(to, FsResult::failure(FsError::Cancelled, QString()))
                   : failures[size_t(failed)];
    return QString();
}

using Step = std::function<void(int, const QString&)>;

// The settings and the entry list the page keeps in its copy folder; false when either is
// missing or damaged.
bool readSavedWorkFiles(const QString& copy, const QString& copyS, HtmlPageCondition& cond, HtmlEntryList& list,
                        const Step& step)
{
    const MakerFolders folders{copy, copyS};
    const QString condPath = childPath(copyS, QStringLiteral("HtmlCondition.afi"));
    const QString infoPath = childPath(copyS, QStringLiteral("HtmlInfo.afi"));
    if (!isFolder(copy) || !isRegularFile(condPath) || !isRegularFile(infoPath))
        return false;
    step(5, QStringLiteral("ファイルチェック中"));
    const auto condBody = ReadMakerFileBody(folders, condPath);
    if (!condBody || !ParseHtmlCondition(*condBody, cond))
        return false;
    step(10, QStringLiteral("ファイルチェック中"));
    const auto infoBody = ReadMakerFileBody(folders, infoPath);
    if (!infoBody || !ParseHtmlInfo(*infoBody, list))
        return false;
    step(15, QStringLiteral("ファイルチェック中"));
    return true;
}

// Asks about every entry whose source picture is gone and marks it missing; false when the
// user stops.
bool confirmMissingSources(const HtmlEntryList& list, std::array<bool, kMaxHtmlEntries>& missing)
{
    for (int i = 0; i < list.EntryN; ++i) {
        if (list.isTextArea(i))
            continue;
        const QString& folder = list.EntrySourceFolders[size_t(i)];
        const QString& file = list.EntrySourceFiles[size_t(i)];
        if (!folder.isEmpty() && isFolder(folder) && !file.isEmpty() && isRegularFile(childPath(folder, file)))
            continue;
        if (msgBox(QStringLiteral("フォルダ名：") + folder + kCrLf + QStringLiteral("ファイル名：") + file + kCrLf +
                       kCrLf + QStringLiteral("の画像ファイルが見つかりません。") + kCrLf +
                       QStringLiteral("このページ作成後に編集されたものと思われます。") + kCrLf + kCrLf +
                       QStringLiteral("元画像無しとして進めるしかありませんが、") + kCrLf +
                       QStringLiteral("このまま進めてよろしいですか？"),
                   MsgButtons::YesNo, QStringLiteral("元画像のチェック"), MsgIcon::None, 2) != MsgResult::Yes)
            return false;
        missing[size_t(i)] = true;
    }
    return true;
}

// The page's copy folder becomes the work album. The copy is built beside the work album
// as a temporary and swapped in only when it is whole; on failure the work album stays as
// it was. The work album being replaced waits under a backup name, so that a killed run's
// clean-up (at the start, or when the maker opens) deletes the unfinished copy and gives
// the old work album its name back. What failed and why, or empty.
QString replaceWorkAlbum(const QString& copy, const QString& copyS, const QString& workAlbum, const Step& step)
{
    const QString fresh = temporaryNameBeside(workAlbum);
    const QString old =
        childPath(QFileInfo(workAlbum).path(), QStringLiteral(".zv-replaced-1-") + QFileInfo(workAlbum).fileName());
    deleteTree(old);
    QString why = copyFiles(copy, fresh, [&](int n, int total) { step(n * 60 / std::max(total, 1) + 20, QString()); });
    if (why.isEmpty())
        why = copyFiles(copyS, childPath(fresh, QStringLiteral("sFolder")));
    // The copy is on the disk before it takes the work album's place.
    if (QString reason; why.isEmpty() && !flushBesideWindow(fresh, &reason))
        why = HtmlFileFailure(fresh, reason);
    if (!why.isEmpty()) {
        deleteTree(fresh);
        return why;
    }
    setFileAttributes(childPath(fresh, QStringLiteral("sFolder")), Attr::Hidden);
    step(80, QString());
    if (const FsResult aside = renameNoReplace(workAlbum, old); !aside.ok()) {
        deleteTree(fresh);
        return HtmlFileFailure(workAlbum, aside);
    }
    if (const FsResult swapped = renameNoReplace(fresh, workAlbum); !swapped.ok()) {
        renameNoReplace(old, workAlbum);
        deleteTree(fresh);
        return HtmlFileFailure(workAlbum, swapped);
    }
    deleteTree(old);
    return QString();
}

} // namespace

ReeditResult ReeditHtmlPage(const QString& path, const HtmlMakerPaths& maker, HtmlPageCondition& cond,
                            HtmlEntryList& list, const std::function<void(int, const QString&)>& progress)
{
    auto step = [&](int percent, const QString& caption) {
        if (progress)
            progress(percent, caption);
    };
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) {
        msgBox(QStringLiteral("指定のHTMLファイルが見つかりません。"), MsgButtons::OK, kTitle);
        return ReeditResult::Refused;
    }
    if (!path.right(4).toLower().endsWith(QStringLiteral(".htm"))) {
        msgBox(QStringLiteral("拡張子が\"htm\"ではありません。"), MsgButtons::OK, kTitle);
        return ReeditResult::Refused;
    }
    const QString pageFolder = path.left(path.size() - 4);
    const QString copy = childPath(pageFolder, QStringLiteral("originalbum"));
    const QString copyS = childPath(copy, QStringLiteral("sFolder"));
    auto readCond = std::make_unique<HtmlPageCondition>();
    auto readList = std::make_unique<HtmlEntryList>();
    if (!readSavedWorkFiles(copy, copyS, *readCond, *readList, step))
        return abnormal();
    std::array<bool, kMaxHtmlEntries> missing{};
    if (!confirmMissingSources(*readList, missing))
        return ReeditResult::Cancelled;
    step(20, QStringLiteral("オリジナル画像ファイルをコピー"));
    if (const QString why = replaceWorkAlbum(copy, copyS, maker.WorkAlbumFolder, step); !why.isEmpty())
        return windowJobsEnding() ? ReeditResult::Cancelled : abnormal(why);
    step(90, QString());
    cond = *readCond;
    for (int i = 0; i < readList->EntryN; ++i) {
        if (missing[size_t(i)]) {
            readList->EntrySourceFolders[size_t(i)].clear();
            readList->EntrySourceFiles[size_t(i)].clear();
        }
    }
    list = *readList;
    return ReeditResult::Done;
}

} // namespace zv
