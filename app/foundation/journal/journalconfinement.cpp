#include "app/foundation/journal/journalconfinement.h"

#include "app/foundation/journal/journalfolders.h"
#include "app/foundation/journal/journalidentity.h"
#include "app/foundation/journal/journalrecovery.h"

#include "control/base/derivednames.h"
#include "control/base/infofileoptions.h"
#include "control/stock/stockinfofile.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/safewrite.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace zv {

namespace journal {

const QString kBackupRefused = QStringLiteral("backup: ");

namespace {

// An absolute path without ".." parts, cleaned; empty when it is none of that or the root.
QString normalisedPath(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || path.contains(QChar(u'\0')))
        return {};
    for (const QStringView part : QStringView(path).split(u'/'))
        if (part == QLatin1String(".."))
            return {};
    const QString clean = QDir::cleanPath(path);
    return clean == QLatin1String("/") ? QString() : clean;
}

// Where a path really leads: its existing part resolved through symbolic links, the rest as
// written. Empty when a link leads nowhere.
QString realPath(const QString& path)
{
    QString head = path;
    QStringList rest;
    for (;;) {
        const QFileInfo info(head);
        if (info.exists() || info.isSymLink())
            break;
        const qsizetype slash = head.lastIndexOf(QLatin1Char('/'));
        rest.prepend(head.mid(slash + 1));
        head = slash <= 0 ? QStringLiteral("/") : head.left(slash);
        if (slash <= 0)
            break;
    }
    QString real = QFileInfo(head).canonicalFilePath();
    if (real.isEmpty())
        return {};
    for (const QString& part : rest)
        real = real == QLatin1String("/") ? real + part : real + QLatin1Char('/') + part;
    return real;
}

bool inside(const QString& path, const QString& root)
{
    return path.startsWith(root + QLatin1Char('/'));
}

bool isInformationFolderName(const QString& name)
{
    for (const QString& n : {orvi::kSFolderName, orvi::kRFolderName, orvi::kPFolderName})
        if (name.compare(n, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A file step reaches only an entry of one of its albums: a picture or information file in the
// folder itself, or a file in one of its information folders, with no link on the way out.
bool stepConfined(const QString& path, const QStringList& roots)
{
    if (path.isEmpty() || QFileInfo(path).isSymLink())
        return false;
    for (const QString& root : roots) {
        if (root.isEmpty() || !inside(path, root))
            continue;
        const QStringList parts = path.mid(root.size() + 1).split(QLatin1Char('/'));
        if (parts.size() > 2 || (parts.size() == 2 && !isInformationFolderName(parts.first())))
            continue;
        const QString realRoot = realPath(root), real = realPath(path);
        if (!realRoot.isEmpty() && !real.isEmpty() && inside(real, realRoot))
            return true;
    }
    return false;
}

// An information folder is its album itself, the trash folder, or a numbered folder of a stock
// root (the one the program uses, or one that holds a stock table).
bool infoFolderAllowed(const QString& info, const QString& album, const RecoveryContext& ctx)
{
    if (info.isEmpty() || info == album)
        return true;
    if (info == normalisedPath(ctx.trash.TrashFolder))
        return true;
    QString root, name;
    splitLastPart(info, root, name);
    bool numbered = false;
    name.mid(10).toInt(&numbered);
    if (!name.startsWith(QLatin1String("StocFolder"), Qt::CaseInsensitive) || name.size() != 14 || !numbered)
        return false;
    const QString usualRoot = childPath(ctx.dataFolder, QStringLiteral("TmpOpenStockFolder33"));
    return (!ctx.stockRootFolder.isEmpty() && root == normalisedPath(ctx.stockRootFolder)) ||
           (!ctx.dataFolder.isEmpty() && root == normalisedPath(usualRoot)) ||
           pathExists(childPath(root, orvi::StockInfoFile::kFileName));
}

// Where the folders of a merge's steps really lead, each resolved once: thousands of steps
// share a folder.
class RealFolders
{
public:
    QString of(const QString& folder)
    {
        auto it = m_known.constFind(folder);
        if (it == m_known.cend())
            it = m_known.insert(folder, realPath(folder));
        return *it;
    }

private:
    QHash<QString, QString> m_known;
};

enum class Entry { NoLink, MayBeLink };

// A path below root (root itself when allowed) that leads there with no link on the way out.
// A file step's own entry may be a symbolic link: the steps move it as a link and never
// follow it.
bool below(const QString& path, const QString& root, const QString& realRoot, RealFolders& real,
           Entry entry = Entry::NoLink, bool rootItself = false)
{
    if (path.isEmpty())
        return false;
    if (rootItself && path == root)
        return true;
    if (!inside(path, root))
        return false;
    const QString realFolder = real.of(path.left(path.lastIndexOf(QLatin1Char('/'))));
    if (realFolder.isEmpty() || (realFolder != realRoot && !inside(realFolder, realRoot)))
        return false;
    return entry == Entry::MayBeLink || !QFileInfo(path).isSymLink();
}

// A folder merge or move reaches only its two folder trees: every step keeps its place below the
// source at the target, a replaced file waits beside it under its backup name, and the
// saved information goes to the work folder under a plain name.
QString confineFolderMerge(OperationJournal& j)
{
    if (!j.sourceInfoFolder.isEmpty() || !j.targetInfoFolder.isEmpty() || !j.pictures.isEmpty())
        return QStringLiteral("information folder");
    const QString realSource = realPath(j.sourceFolder), realTarget = realPath(j.targetFolder);
    if (realSource.isEmpty() || realTarget.isEmpty() || realSource == realTarget || inside(realSource, realTarget) ||
        inside(realTarget, realSource) || inside(j.sourceFolder, j.targetFolder) ||
        inside(j.targetFolder, j.sourceFolder))
        return QStringLiteral("folder");
    RealFolders real;
    for (JournalFile& f : j.files) {
        f.from = normalisedPath(f.from);
        f.to = normalisedPath(f.to);
        if (f.picture != -1 || f.derived || !below(f.from, j.sourceFolder, realSource, real, Entry::MayBeLink) ||
            f.to != j.targetFolder + f.from.mid(j.sourceFolder.size()) ||
            !below(f.to, j.targetFolder, realTarget, real, Entry::MayBeLink))
            return QStringLiteral("file step");
        if (f.aside.isEmpty())
            continue;
        f.aside = normalisedPath(f.aside);
        QString folder, name, asideFolder, asideName;
        splitLastPart(f.to, folder, name);
        splitLastPart(f.aside, asideFolder, asideName);
        if (asideFolder != folder || backedUpName(asideName) != name ||
            !below(f.aside, j.targetFolder, realTarget, real, Entry::MayBeLink))
            return QStringLiteral("file step");
        // A backup is the merge's only at the size its step recorded, and what stands where
        // the merge has yet to set a file aside is the file it planned to replace. A step of
        // an older journal recorded no size: its backup is never deleted, but no folder is one.
        if (f.asideSize < 0) {
            if (isRealFolder(f.aside))
                return QStringLiteral("file step");
            continue;
        }
        const bool waiting = !pathExists(f.aside) && pathExists(f.from) && pathExists(f.to);
        if (pathExists(f.aside) && entrySize(f.aside) != f.asideSize)
            return kBackupRefused + f.aside;
        if (waiting && entrySize(f.to) != f.asideSize)
            return kBackupRefused + f.to;
    }
    for (QString& temp : j.temporaries) {
        temp = normalisedPath(temp);
        if ((!below(temp, j.sourceFolder, realSource, real) && !below(temp, j.targetFolder, realTarget, real)) ||
            temp != hiddenListTemporaryName(parentOf(temp)))
            return QStringLiteral("temporary");
    }
    for (JournalFolder& f : j.folders) {
        f.path = normalisedPath(f.path);
        if (!below(f.path, j.sourceFolder, realSource, real))
            return QStringLiteral("folder");
    }
    for (JournalAlbum& a : j.albums) {
        a.folder = normalisedPath(a.folder);
        a.destination = normalisedPath(a.destination);
        if (!below(a.folder, j.sourceFolder, realSource, real, Entry::NoLink, true) ||
            a.destination != j.targetFolder + a.folder.mid(j.sourceFolder.size()) ||
            !below(a.destination, j.targetFolder, realTarget, real, Entry::NoLink, true) ||
            (!a.savedName.isEmpty() && (!orvi::IsPlainFileName(a.savedName) || isLeftoverName(a.savedName))))
            return QStringLiteral("album");
    }
    return {};
}

// The stock root whose table may name an album: the one of its stock folder, else the
// program's own.
QString stockRootFor(const QString& album, const QString& info, const RecoveryContext& ctx)
{
    if (!info.isEmpty() && info != album)
        return parentOf(info);
    return ctx.stockRootFolder.isEmpty() ? childPath(ctx.dataFolder, QStringLiteral("TmpOpenStockFolder33"))
                                         : ctx.stockRootFolder;
}

// A target that is no album yet holds nothing but what the operation itself puts there (its
// files, its information folders, its temporaries), or is not there at all.
bool onlyOwnEntries(const OperationJournal& j)
{
    if (!isFolder(j.targetFolder))
        return true;
    QStringList own;
    for (const JournalFile& f : j.files)
        own.append(QFileInfo(f.to).fileName());
    const QStringList there =
        QDir(j.targetFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The list of hidden marks the operation writes as it hides the information folders it makes,
    // and the exact temporary it writes that list through.
    own.append(QStringLiteral(".hidden"));
    for (const QString& temp : j.temporaries)
        if (parentOf(temp) == j.targetFolder)
            own.append(QFileInfo(temp).fileName());
    return std::all_of(there.begin(), there.end(), [&](const QString& name) {
        return own.contains(name) || isInformationFolderName(name) || isLeftoverName(name);
    });
}

// Every operation but the merge changes album folders only: pictures leave an album and go
// to an album (or the trash, or a folder not made yet); an album move leaves an album whose
// information is still there or has arrived; an album copy's target is new, an album, or
// holds nothing but the copy's own files. None is ever the home folder, the data folder, a
// root, a mount point or a link.
QString foldersAllowed(const OperationJournal& j, const RecoveryContext& ctx)
{
    const bool trash = j.kind == OperationJournal::Kind::TrashDelete;
    const bool restore = isTrashRestore(j, normalisedPath(ctx.trash.TrashFolder));
    // Pictures move between albums, which may each be a card or partition mounted where it is.
    const bool picturesOnly =
        j.kind == OperationJournal::Kind::PictureMove || j.kind == OperationJournal::Kind::PictureCopy || trash;
    // An album that is a card's own root folder (mounted at a fixed folder) may be moved or
    // copied too: the mount point is the operation's own where the very folder the journal
    // recorded stands there, the card's root, whatever reader brought it back.
    const auto recordedHere = [&](const QString& folder) {
        const FileIdentity& recorded = folder == j.sourceFolder ? j.sourceRoot : j.targetRoot;
        return !j.movesFolderTree() && j.identified && recorded.named() && sameEntryAt(recorded, folder);
    };
    for (const QString& folder : {j.sourceFolder, j.targetFolder})
        if (const QString why = unsafeOperationFolder(folder, ctx.dataFolder, picturesOnly || recordedHere(folder));
            !why.isEmpty() && !(trash && folder == j.targetFolder))
            return why;
    // A folder moved or merged whole need not be an album: it may hold albums.
    if (j.movesFolderTree())
        return {};
    // A folder not there now is the reach's to judge (a drive not mounted waits).
    const bool sourceAlbum =
        !pathExists(j.sourceFolder) || restore ||
        isAlbumOrStockedFolder(j.sourceFolder, stockRootFor(j.sourceFolder, j.sourceInfoFolder, ctx));
    const bool targetAlbum =
        isAlbumOrStockedFolder(j.targetFolder, stockRootFor(j.targetFolder, j.targetInfoFolder, ctx));
    switch (j.kind) {
    case OperationJournal::Kind::AlbumMove:
        return sourceAlbum || targetAlbum ? QString() : QStringLiteral("album");
    case OperationJournal::Kind::AlbumCopy:
        return sourceAlbum && (targetAlbum || onlyOwnEntries(j)) ? QString() : QStringLiteral("album");
    default:
        return sourceAlbum && (trash || targetAlbum || onlyOwnEntries(j)) ? QString() : QStringLiteral("album");
    }
}

} // namespace

// Normalises the journal's paths in place; empty when every path stays inside the albums, the
// trash or the stock root it names, else why not.
QString confineJournal(OperationJournal& j, const RecoveryContext& ctx)
{
    if (j.phase != 0 && j.phase != 1)
        return QStringLiteral("phase");
    j.sourceFolder = normalisedPath(j.sourceFolder);
    j.targetFolder = normalisedPath(j.targetFolder);
    if (j.sourceFolder.isEmpty() || j.targetFolder.isEmpty())
        return QStringLiteral("folder");
    if (const QString why = foldersAllowed(j, ctx); !why.isEmpty())
        return why;
    if (j.movesFolderTree())
        return confineFolderMerge(j);
    // An album move names its album once, with the records it saved, and nothing to merge.
    for (JournalAlbum& a : j.albums) {
        a.folder = normalisedPath(a.folder);
        a.destination = normalisedPath(a.destination);
        if (j.kind != OperationJournal::Kind::AlbumMove || j.albums.size() != 1 || a.folder != j.sourceFolder ||
            a.destination != j.targetFolder || !a.savedName.isEmpty() || !a.saved.isEmpty())
            return QStringLiteral("album");
    }
    for (QString* info : {&j.sourceInfoFolder, &j.targetInfoFolder}) {
        if (info->isEmpty())
            continue;
        *info = normalisedPath(*info);
        if (info->isEmpty())
            return QStringLiteral("information folder");
    }
    // Pictures deleted into the trash go only to the program's own trash folder.
    if (j.kind == OperationJournal::Kind::TrashDelete && j.targetFolder != normalisedPath(ctx.trash.TrashFolder))
        return QStringLiteral("trash folder");
    if (!infoFolderAllowed(j.sourceInfoFolder, j.sourceFolder, ctx) ||
        !infoFolderAllowed(j.targetInfoFolder, j.targetFolder, ctx))
        return QStringLiteral("information folder");
    for (const JournalPicture& p : j.pictures)
        if (!orvi::IsPlainFileName(p.name) || !orvi::IsPlainFileName(p.dest))
            return QStringLiteral("picture name");
    const QStringList from{j.sourceFolder, j.sourceInfoFolder}, to{j.targetFolder, j.targetInfoFolder};
    for (JournalFile& f : j.files) {
        f.from = normalisedPath(f.from);
        f.to = normalisedPath(f.to);
        // Only a merge sets a replaced file aside.
        if (f.picture < -1 || f.picture >= j.pictures.size() || !f.aside.isEmpty() || !stepConfined(f.from, from) ||
            !stepConfined(f.to, to))
            return QStringLiteral("file step");
    }
    // A temporary of a list of hidden marks, in one of the folders the steps or the prepared
    // target write such a list in.
    QStringList written{j.sourceFolder, j.sourceInfoFolder, j.targetFolder, j.targetInfoFolder};
    for (const JournalFile& f : std::as_const(j.files))
        written << parentOf(f.from) << parentOf(f.to);
    for (QString& temp : j.temporaries) {
        temp = normalisedPath(temp);
        const QString folder = parentOf(temp);
        if (temp.isEmpty() || !written.contains(folder) || temp != hiddenListTemporaryName(folder) ||
            !(stepConfined(temp, from) || stepConfined(temp, to)))
            return QStringLiteral("temporary");
    }
    return {};
}

} // namespace journal

} // namespace zv
