/*
 * Builds the data for the folder tree pane without any widget. Child folders of a folder are
 * listed by name first (skipping symlinks and the left-out system and album-internal names), then
 * each child's kind and whether it has sub-folders are filled in by parallel jobs. Drive nodes
 * come from the mount table: the root, the home folder's mount and mounts under the usual
 * removable-media folders, in that order without duplicates. Keys are full paths, so revealing a
 * folder is a chain of its ancestors' paths and a rename rewrites every key that starts with the
 * old path.
 */
#include "app/mainwindow/navigation/foldertreenodes.h"

#include "app/foundation/pathhelpers.h"
#include "platform/drives/driveservice.h"
#include "platform/drives/linuxdriveservice.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/pathjoin.h"
#include "platform/threads/paralleljobs.h"

#include <QDir>

#include <algorithm>

namespace zv {

namespace {

// The shown sub-folders of a folder in listing order (sorted ignoring case).
QList<DirEntry> shownSubFolders(const QString& folder, int limit)
{
    QList<DirEntry> entries, shown;
    // Only absolute paths are listed; an empty or relative path gives no sub-folders.
    if (folder.isEmpty() || !folder.startsWith(QLatin1Char('/')))
        return shown;
    if (!dirList(childPath(folder, QStringLiteral("*")), Attr::Directory, entries).ok())
        return shown;
    shown.reserve(std::min<qsizetype>(entries.size(), limit));
    for (DirEntry& e : entries) {
        // Symlinked folders are skipped, which also keeps the tree from walking into loops.
        if (!(e.attributes & Attr::Directory) || e.isSymlink || IsLeftOutFolderName(e.name))
            continue;
        shown.append(std::move(e));
        // The limit stops the scan early: HasTreeSubFolder passes 1 and so stops at the first
        // shown sub-folder.
        if (shown.size() >= limit)
            break;
    }
    return shown;
}

bool underPrefix(const QString& path, const QString& prefix)
{
    // The root is handled apart, since "/" plus '/' would give "//". Otherwise prefix "/home/a"
    // matches "/home/a" and "/home/a/b" but not "/home/ab".
    if (prefix == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == prefix || path.startsWith(prefix + QLatin1Char('/'));
}

} // namespace

bool IsLeftOutFolderName(const QString& name)
{
    // Asked of every sub-folder of folders of thousands: the length sorts out most names.
    static const QString names[] = {QStringLiteral("sFolder"), QStringLiteral("rFolder"), QStringLiteral("pFolder"),
                                    QStringLiteral("System Volume Information"), QStringLiteral("RECYCLER")};
    for (const QString& n : names) {
        if (name.size() == n.size() && name.compare(n, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isFixedTreeKey(const QString& key)
{
    return key == TreeKey::DeskTop || key == TreeKey::MyComputer || key == TreeKey::TrashBox ||
           key == TreeKey::AlbTrashBox;
}

QList<TreeFolderEntry> ListTreeChildNames(const QString& folder)
{
    // Only files and folders are told apart: no entry needs a look of its own.
    const FolderListingScope folders(ListingDetail::Kinds);
    // 32767 caps the number of children a single node can get.
    QList<DirEntry> shown = shownSubFolders(folder, 32767);
    QList<TreeFolderEntry> out(shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // The path is built before the name is moved out of the listing.
        out[i].path = childPath(folder, shown[i].name);
        out[i].name = std::move(shown[i].name);
    }
    return out;
}

void FindTreeChildFacts(const QString& folder, QList<TreeFolderEntry>& children, const FolderKindFn& kindOf)
{
    // Each child is asked its kind (information files, pictures, the stock table by its
    // drive's identity) and whether it has sub-folders, on all cores: a chunk of children a
    // job, each reading its children's folders once, through the folder held open. The drive
    // and the mount table are asked once for all the jobs.
    const DriveLookupScope drives;
    const OpenedFolder parent(folder);
    const quint64 pass = DriveLookupScope::current();
    // data() is taken once on this thread, so the jobs index into a buffer that is not shared or
    // detached again while they write to it.
    TreeFolderEntry* entries = children.data(); // detached here, once: the jobs only write entries
    constexpr qsizetype kChunk = 64;
    ParallelJobsOptions options;
    options.callerWorks = true;
    runParallelJobs(
        int((children.size() + kChunk - 1) / kChunk),
        [&](int chunk) {
            // Each job joins the lookup pass opened above, so drive and mount facts are asked once
            // and not once per job.
            const DriveLookupScope joined(pass);
            const FolderListingScope folders(ListingDetail::Kinds, &parent);
            const qsizetype end = std::min(children.size(), (chunk + 1) * kChunk);
            for (qsizetype i = chunk * kChunk; i < end; ++i) {
                TreeFolderEntry& t = entries[i];
                // Without a kind function every child gets kind 0, the plain folder.
                t.kind = kindOf ? kindOf(t.path) : 0;
                t.hasSubFolders = HasTreeSubFolder(t.path);
            }
            return true;
        },
        options);
}

QList<TreeFolderEntry> ListTreeChildren(const QString& folder, const FolderKindFn& kindOf)
{
    QList<TreeFolderEntry> children = ListTreeChildNames(folder);
    FindTreeChildFacts(folder, children, kindOf);
    return children;
}

bool HasTreeSubFolder(const QString& folder)
{
    return !shownSubFolders(folder, 1).isEmpty();
}

void FolderImageKeys(int kind, QString& openKey, QString& closedKey)
{
    openKey = KindImageKey(QStringLiteral("OpenFolder"), kind);
    closedKey = KindImageKey(QStringLiteral("CloseFolder"), kind);
}

QString KindImageKey(const QString& key, int kind)
{
    // Any suffix after the first '_' is cut before the kind's suffix is added: "OpenFolder_Pic"
    // with kind 1 gives "OpenFolder_Alb", and with kind 0 gives "OpenFolder".
    const int cut = key.indexOf(QLatin1Char('_'));
    const QString base = cut < 0 ? key : key.left(cut);
    if (kind == 1)
        return base + QStringLiteral("_Alb");
    if (kind == 2)
        return base + QStringLiteral("_Pic");
    return base;
}

QString DriveTypeName(int driveType)
{
    switch (driveType) {
    case 0:
        return QStringLiteral("タイプ不明");
    case 1:
        return QStringLiteral("リムーバブルディスク");
    case 2:
        return QStringLiteral("ローカルディスク");
    case 3:
        return QStringLiteral("ネットワーク ドライブ");
    case 4:
        return QStringLiteral("CDディスク");
    case 5:
        return QStringLiteral("RAMディスク");
    default:
        return QStringLiteral("その他");
    }
}

QString DriveNodeText(const QString& label, int driveType, const QString& root)
{
    // A drive without a label is named by its type: an empty label, type 1 and root "/media/x"
    // give the removable-disk name followed by " (/media/x)".
    return (label.isEmpty() ? DriveTypeName(driveType) : label) + QStringLiteral(" (") + root + QStringLiteral(")");
}

namespace {

QList<TreeDrive> treeDrivesOf(const QList<LinuxDriveService::Mount>& mounts, const QString& homeFolder)
{
    QStringList roots;
    auto add = [&](const QString& root) {
        // A root seen twice keeps its first place, so "/" always leads and the home folder's mount
        // comes before the media mounts.
        if (!root.isEmpty() && !roots.contains(root))
            roots.append(root);
    };
    add(QStringLiteral("/"));
    if (const LinuxDriveService::Mount* home = LinuxDriveService::mountFor(mounts, homeFolder))
        add(home->mountPoint);
    for (const LinuxDriveService::Mount& m : mounts) {
        const QString& p = m.mountPoint;
        if (p.startsWith(QLatin1String("/media/")) || p.startsWith(QLatin1String("/run/media/")) ||
            p.startsWith(QLatin1String("/mnt/")))
            add(p);
    }
    QList<TreeDrive> drives;
    int n = 0;
    for (const QString& root : roots) {
        TreeDrive d;
        d.root = root;
        // Image keys are numbered by position in the final list: Drive0 for "/", then Drive1 and
        // so on.
        d.imageKey = QStringLiteral("Drive%1").arg(n++);
        const DriveResult r = zv::drives().drive(root);
        // A drive the service cannot read is shown with type 0 and no label, so its text falls
        // back to the unknown-type name.
        d.driveType = r.ok() ? int(r.info.type) : 0;
        d.text = DriveNodeText(r.ok() ? r.info.volumeName : QString(), d.driveType, root);
        drives.append(d);
    }
    return drives;
}

} // namespace

QList<TreeDrive> TreeDrivesFromMountInfo(const QByteArray& mountInfo, const QString& homeFolder)
{
    // Works from the given mountinfo bytes and home folder instead of the live table and the
    // user's home.
    return treeDrivesOf(LinuxDriveService::parseMountInfo(mountInfo), homeFolder);
}

QList<TreeDrive> ListTreeDrives()
{
    return treeDrivesOf(LinuxDriveService::readMountTable(), QDir::homePath());
}

QStringList RevealKeyChain(const QString& folder, const QString& myDocumentsPath, const QStringList& driveRoots)
{
    QStringList chain;
    if (folder.isEmpty() || !folder.startsWith(QLatin1Char('/')))
        return chain;
    QString start;
    // The documents folder wins over any drive root when the folder lies under it; otherwise the
    // longest matching root is chosen, so "/media/u/cam/DCIM" starts at "/media/u/cam" and not at
    // "/".
    if (!myDocumentsPath.isEmpty() && underPrefix(folder, myDocumentsPath)) {
        start = myDocumentsPath;
    } else {
        for (const QString& root : driveRoots) {
            if (underPrefix(folder, root) && root.size() > start.size())
                start = root;
        }
    }
    // A folder under no known start gives an empty chain, and nothing is revealed.
    if (start.isEmpty())
        return chain;
    chain.append(start);
    QString rest = folder.mid(start.size());
    QString path = start;
    const QStringList parts = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Each part of the remainder adds one ancestor key: start "/media/u/cam" and folder
    // "/media/u/cam/DCIM/100" give the start, ".../DCIM" and ".../DCIM/100".
    for (const QString& part : parts) {
        path = childPath(path, part);
        chain.append(path);
    }
    return chain;
}

QString RenamedDescendantKey(const QString& key, const QString& oldKey, const QString& newKey)
{
    if (key == oldKey)
        return newKey;
    // The '/' keeps sibling names apart: with old "/a/b" and new "/a/c", "/a/b/d" becomes "/a/c/d"
    // while "/a/bx" stays as it is.
    if (key.startsWith(oldKey + QLatin1Char('/')))
        return newKey + key.mid(oldKey.size());
    return key;
}

} // namespace zv
