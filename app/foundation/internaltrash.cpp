/*
 * Keeps the program's own trash of deleted pictures as a table of at most kTrashCapacity entries,
 * each pairing a trash number with a picture record. The table is read from and written to
 * TrashInfo.afi in the hidden sFolder, and every save is followed by a text copy. GetTrashFileName
 * gives each picture a "{nnnn}" tag, and the names of its thumbnails in sFolder and its corrected
 * copy in rFolder are derived from that tagged name. Sync loads the file, drops entries whose
 * picture is gone, adopts stray pictures and sweeps unclaimed derived files. Deletion and emptying
 * remove files first and then close up the table through keepEntries, so the first m_trashN slots
 * are always the ones in use.
 */
#include "app/foundation/internaltrash.h"

#include "control/base/derivednames.h"
#include "control/base/infofileaccess.h"
#include "control/base/pathhelpers.h"
#include "control/pictures/fileprobe.h"
#include "control/pictures/picturecheck.h"
#include "control/pictures/takedate.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"
#include "platform/text/cp932.h"
#include "platform/text/datevalue.h"

#include <QFileInfo>
#include <QImage>
#include <QSet>

namespace zv {

namespace {

// The folded form of this name is also put in the sweep's keep set, so removeStrayDerivedFiles
// never deletes the table file from sFolder.
const QString kTrashInfoName = QStringLiteral("TrashInfo.afi");
const QString kTrashTextName = QStringLiteral("TextTarshInfo.txt");
// No trash file is larger: 1000 records of at most five 65,535-byte texts and four spare
// values each.
constexpr qint64 kMaxTrashInfoBytes = 1024LL * 1024 * 1024;
// kMaskPlain is for the files the trash sizes and sweeps; kMaskAny is for lookups where a hidden
// entry or a folder of that name must also count as present.
constexpr int kMaskPlain = Attr::Normal;
constexpr int kMaskAny = Attr::Hidden | Attr::Directory;

// This is the key used in the sync and sweep sets, so names that differ only in case match each
// other.
QString folded(const QString& name)
{
    return name.toCaseFolded();
}

// A listing that fails gives an empty list, so sync and sweep see an empty folder instead of
// stopping.
QList<DirEntry> plainFiles(const QString& folder)
{
    QList<DirEntry> entries;
    if (!dirList(childPath(folder, QStringLiteral("*")), kMaskPlain, entries).ok())
        return {};
    return entries;
}

// The path of the entry as spelled on disk, or the fixed spelling when there is none yet.
QString spelledPath(const QString& folder, const QString& name)
{
    // Writing to the spelling found on disk replaces the entry that is already there, rather than
    // adding a second name that differs only in case.
    const QString found = orvi::FindExisting(childPath(folder, name), kMaskAny);
    return found.isEmpty() ? childPath(folder, name) : found;
}

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    return writeFileAtomically(path, bytes);
}

qint64 plainFileSize(const QString& path)
{
    const QString found = orvi::FindExisting(path, kMaskPlain);
    // A missing file, or a negative size, counts as 0 bytes.
    return found.isEmpty() ? 0 : std::max<qint64>(QFileInfo(found).size(), 0);
}

// "<title>{nnnn}": the number of a name that the trash gave, or -1.
int trashNumberOfTitle(const QString& title)
{
    // Example: "Photo{0012}" has size 11, ends in '}' and has '{' at index 5; the digits at 6..9
    // are "0012", which gives 12. At least one character must come before the brace.
    if (title.size() < 7 || !title.endsWith(QLatin1Char('}')) || title.at(title.size() - 6) != QLatin1Char('{'))
        return -1;
    int n = 0;
    for (qsizetype i = title.size() - 5; i < title.size() - 1; ++i) {
        const QChar c = title.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

} // namespace

TrashFolders TrashFolders::inDataFolder(const QString& dataFolder)
{
    TrashFolders f;
    f.TrashFolder = childPath(dataFolder, QStringLiteral("TrashPicFolder3"));
    f.TrashSFolder = childPath(f.TrashFolder, QStringLiteral("sFolder"));
    f.TrashRFolder = childPath(f.TrashFolder, QStringLiteral("rFolder"));
    f.TrashInfoFile = childPath(f.TrashSFolder, kTrashInfoName);
    return f;
}

// m_entries is sized to the full capacity, so every index below kTrashCapacity is valid; m_trashN
// tells how many of them are in use.
InternalTrash::InternalTrash(const TrashFolders& folders, TrashNumbers& trashNos, const PictureTypes& types)
    : m_folders(folders), m_trashNos(trashNos), m_types(types), m_entries(kTrashCapacity)
{
}

void InternalTrash::LoadTrashInfo()
{
    // The count is reset first, so every early return leaves an empty trash.
    m_trashN = 0;
    if (orvi::FindExisting(m_folders.TrashSFolder, kMaskAny).isEmpty())
        return;
    const QString path = orvi::FindExisting(m_folders.TrashInfoFile, kMaskAny);
    if (path.isEmpty())
        return;
    const auto bytes = orvi::infofile::readFile(path, kMaxTrashInfoBytes);
    if (!bytes)
        return;
    auto decoded = TrashInfoFile::decode(*bytes);
    if (!decoded)
        return;
    // The table is taken over only after the whole file has decoded, so a damaged file never
    // leaves half a table.
    m_trashNos = decoded->TrashNos;
    m_entries = std::move(decoded->Entries);
    m_trashN = decoded->TrashN;
}

bool InternalTrash::SaveTrashInfo()
{
    m_saveFailure.clear();
    // sFolder must exist, and be hidden, before the table file can be written inside it.
    if (orvi::FindExisting(m_folders.TrashSFolder, kMaskAny).isEmpty()) {
        FsResult made = makeFolder(m_folders.TrashSFolder);
        if (made.ok())
            made = setFileAttributes(m_folders.TrashSFolder, Attr::Hidden);
        if (!made.ok()) {
            m_saveFailure = failureNaming(m_folders.TrashSFolder, made, QStringLiteral("\r\n"));
            return false;
        }
    }
    const auto bytes = TrashInfoFile::encode(m_trashN, m_trashNos, m_entries);
    if (!bytes) {
        m_saveFailure = QStringLiteral("ゴミ箱の情報に保存できない文字が含まれています。");
        return false;
    }
    QString folder;
    QString name;
    // The name is split from its folder so that spelledPath can look up how the existing file is
    // spelled.
    splitLastPart(m_folders.TrashInfoFile, folder, name);
    if (!writeWhole(spelledPath(folder, name), *bytes)) {
        m_saveFailure = lastWriteFailure();
        return false;
    }
    // The text copy is written only after TrashInfo.afi was written, and a failure here does not
    // change the result.
    WriteTrashInfoText();
    return true;
}

void InternalTrash::WriteTrashInfoText()
{
    const QString path = spelledPath(m_folders.TrashFolder, kTrashTextName);
    const auto text =
        TrashInfoFile::text(path, dateValueFromDateTime(QDateTime::currentDateTime()), m_trashN, m_trashNos, m_entries);
    if (text)
        writeWhole(path, *text);
}

QString InternalTrash::GetTrashFileName(int n, const QString& f)
{
    if (f.isEmpty() || n < 0 || n >= kTrashCapacity)
        return QString();
    // Example: n 7 gives "{0007}". "a.b/c.jpg" becomes "a.b/c{0007}.jpg"; "a.b/c" reaches the '/'
    // before any dot and becomes "a.b/c{0007}".
    const QString tag = QStringLiteral("{%1}").arg(n, 4, 10, QLatin1Char('0'));
    for (qsizetype i = f.size() - 1; i >= 0; --i) {
        if (f.at(i) == QLatin1Char('.'))
            return f.left(i) + tag + f.mid(i);
        if (f.at(i) == QLatin1Char('/'))
            break;
    }
    return f + tag;
}

qint64 InternalTrash::GetTrashEntrySize(const QString& folder, int n, const QString& f, const QString& limit) const
{
    const QString trashName = GetTrashFileName(n, f);
    if (trashName.isEmpty() || folder.isEmpty())
        return 0;
    qint64 sum = plainFileSize(childPath(folder, trashName));
    if (limit.isEmpty()) {
        const QString thumb = orvi::GetThumbnailBasePath(folder, trashName);
        // These are the three thumbnail endings; the corrected copy is added below.
        for (const char* ending : {".jpg", "j.jpg", ".bmp"})
            sum += plainFileSize(thumb + QLatin1String(ending));
        sum += plainFileSize(orvi::GetRotatedFilePath(folder, trashName, m_types.AviExcuteEnable));
    }
    return sum;
}

void InternalTrash::keepEntries(const std::function<bool(int)>& keep)
{
    const int before = m_trashN;
    int kept = 0;
    // Because kept never exceeds i, a move only overwrites a slot that has already been read.
    // Example: with 4 entries and 0, 2 and 3 kept, slot 1 gets entry 2, slot 2 gets entry 3, slot
    // 3 is reset, and m_trashN becomes 3.
    for (int i = 0; i < before; ++i) {
        if (!keep(i))
            continue;
        if (kept != i) {
            m_entries[size_t(kept)] = std::move(m_entries[size_t(i)]);
            m_trashNos[size_t(kept)] = m_trashNos[size_t(i)];
        }
        ++kept;
    }
    for (int i = kept; i < before; ++i) {
        m_trashNos[size_t(i)] = TrashInfoFile::kFreeNumber;
        m_entries[size_t(i)] = TrashEntry{};
    }
    m_trashN = int16_t(kept);
}

void InternalTrash::removeEntries(const QList<int>& positions)
{
    keepEntries([&positions](int i) { return !positions.contains(i); });
}

InternalTrash::Deletion InternalTrash::DeleteTrashPictures(const QList<int>& chosen)
{
    Deletion result;
    QList<int> gone;
    for (int position : chosen) {
        // Positions refer to the table as it was before the deletion, because the table closes up
        // only after the loop. Positions that are out of range or repeated are skipped.
        if (position < 0 || position >= m_trashN || gone.contains(position) || result.kept.contains(position))
            continue;
        const QString trashName =
            GetTrashFileName(m_trashNos[size_t(position)], m_entries[size_t(position)].PicInfo.FileName);
        // A name that is not one plain file name names no file of the trash.
        if (trashName.isEmpty() || !orvi::IsPlainFileName(trashName)) {
            gone.append(position);
            continue;
        }
        // A picture that is already missing counts as deleted. If its removal fails, the entry
        // keeps its place and its derived files.
        const QString picture = orvi::FindExisting(childPath(m_folders.TrashFolder, trashName), kMaskAny);
        if (!picture.isEmpty() && !removeFile(picture).ok()) {
            result.kept.append(position);
            continue;
        }
        const QString thumb = orvi::GetThumbnailBasePath(m_folders.TrashFolder, trashName);
        // A derived file that cannot be deleted does not keep its entry.
        for (const char* ending : {"j.jpg", ".bmp", ".jpg"})
            orvi::DeleteIfExists(thumb + QLatin1String(ending), kMaskPlain);
        orvi::DeleteIfExists(orvi::GetRotatedFilePath(m_folders.TrashFolder, trashName, m_types.AviExcuteEnable),
                             kMaskPlain);
        gone.append(position);
    }
    // When nothing left the table, nothing is saved and saved stays true.
    if (gone.isEmpty())
        return result;
    removeEntries(gone);
    result.saved = SaveTrashInfo();
    return result;
}

bool InternalTrash::EmptyTrash()
{
    bool all = true;
    for (const QString& folder : {m_folders.TrashFolder, m_folders.TrashSFolder, m_folders.TrashRFolder}) {
        QList<DirEntry> entries;
        if (!dirList(childPath(folder, QStringLiteral("*")), Attr::Hidden, entries).ok())
            continue;
        for (const DirEntry& e : entries) {
            // The folder's list of hidden names is not the trash's content: without it the
            // trash's information folders would show in every file manager.
            if (e.name == QLatin1String(".hidden"))
                continue;
            if (!removeFile(childPath(folder, e.name)).ok())
                all = false;
        }
    }
    // The information folders that still exist are hidden again, by name, in the trash folder's
    // own list.
    QStringList infoFolders;
    for (const QString& path : {m_folders.TrashSFolder, m_folders.TrashRFolder}) {
        QString parent, name;
        splitLastPart(path, parent, name);
        if (fileAttributes(path) >= 0)
            infoFolders.append(name);
    }
    if (!infoFolders.isEmpty() && !hideEntries(m_folders.TrashFolder, infoFolders).ok())
        all = false;
    // The table is emptied in memory even when a file could not be deleted; it is not saved here.
    for (int i = 0; i < m_trashN; ++i) {
        m_trashNos[size_t(i)] = TrashInfoFile::kFreeNumber;
        m_entries[size_t(i)] = TrashEntry{};
    }
    m_trashN = 0;
    return all;
}

bool InternalTrash::numberInUse(int n) const
{
    for (int i = 0; i < m_trashN; ++i) {
        if (m_trashNos[size_t(i)] == n)
            return true;
    }
    return false;
}

int InternalTrash::freeNumberFor(const QString& fileName) const
{
    // A number is free only if no entry uses it and no file already has its tagged name, so the
    // rename that follows never meets an existing file.
    for (int n = 0; n < kTrashCapacity; ++n) {
        if (numberInUse(n))
            continue;
        if (orvi::FindExisting(childPath(m_folders.TrashFolder, GetTrashFileName(n, fileName)), kMaskAny).isEmpty())
            return n;
    }
    return -1;
}

bool InternalTrash::adoptStray(const QString& name)
{
    // Example: "cat{0003}.jpg" gives the title "cat{0003}", given 3 and shapedName "cat.jpg". An
    // untagged "dog.png" keeps its own name and receives a new number.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString title = dot >= 0 ? name.left(dot) : name;
    const QString ext = orvi::GetExtension(name);
    const int given = trashNumberOfTitle(title);
    const QString shapedName = given >= 0 ? title.left(title.size() - 6) + QLatin1Char('.') + ext : QString();

    int number = -1;
    QString fileName;
    // A tagged name whose number is free and whose tag rebuilds exactly the same name is kept in
    // place without a rename.
    if (given >= 0 && given < kTrashCapacity && !numberInUse(given) && GetTrashFileName(given, shapedName) == name) {
        number = given;
        fileName = shapedName;
    } else {
        fileName = given >= 0 ? shapedName : name;
        number = freeNumberFor(fileName);
        if (number < 0)
            return false;
        // A failed rename stops the adoption; SyncTrashInfo then returns false without saving.
        if (!renameNoReplace(childPath(m_folders.TrashFolder, name),
                             childPath(m_folders.TrashFolder, GetTrashFileName(number, fileName)))
                 .ok())
            return false;
    }

    const QString path = childPath(m_folders.TrashFolder, GetTrashFileName(number, fileName));
    TrashEntry entry;
    orvi::PictureInfo& p = entry.PicInfo;
    p.FileName = fileName;
    p.FileType = orvi::GetFileType(fileName, m_types.PicExt, m_types.AviExcuteEnable);
    p.ModifiedDate = dateValueFromDateTime(QFileInfo(path).lastModified());
    // The take date starts as the modification date, and ReadTakeDate may replace it.
    p.TakeDate = p.ModifiedDate;
    orvi::ReadTakeDate(path, p.TakeDate);
    // Only when AviExcuteEnable is 1 is an avi file treated as a movie and left unmeasured.
    const bool movie =
        m_types.AviExcuteEnable == 1 && p.FileType.compare(QLatin1String("avi"), Qt::CaseInsensitive) == 0;
    if (!movie) {
        // A picture that cannot be read is adopted without a size: it stays restorable.
        QImage work;
        orvi::GetPicturePixelSize(path, p.PicWidth, p.PicHeight, work);
    }
    // Derived files under the older names, which no entry uses.
    orvi::DeleteIfExists(
        GetTrashFileName(number, orvi::GetThumbnailBasePath(m_folders.TrashFolder, fileName) + QStringLiteral(".jpg")),
        kMaskPlain);
    orvi::DeleteIfExists(
        GetTrashFileName(number, orvi::GetRotatedFilePath(m_folders.TrashFolder, fileName, m_types.AviExcuteEnable)),
        kMaskPlain);

    // The entry is appended at m_trashN; SyncTrashInfo stops adopting once capacity is reached, so
    // this index stays within the table.
    m_entries[size_t(m_trashN)] = std::move(entry);
    m_trashNos[size_t(m_trashN)] = int16_t(number);
    ++m_trashN;
    return true;
}

void InternalTrash::removeStrayDerivedFiles()
{
    // The table file's name is part of the keep set, so the sweep of sFolder spares it.
    QSet<QString> thumbnails{folded(kTrashInfoName)};
    QSet<QString> corrected;
    for (int i = 0; i < m_trashN; ++i) {
        const QString trashName = GetTrashFileName(m_trashNos[size_t(i)], m_entries[size_t(i)].PicInfo.FileName);
        if (trashName.isEmpty())
            continue;
        const QString base = orvi::GetFileName(orvi::GetThumbnailBasePath(m_folders.TrashFolder, trashName));
        for (const char* ending : {"j.jpg", ".jpg", ".bmp"})
            thumbnails.insert(folded(base + QLatin1String(ending)));
        corrected.insert(folded(
            orvi::GetFileName(orvi::GetRotatedFilePath(m_folders.TrashFolder, trashName, m_types.AviExcuteEnable))));
    }
    // Every plain file in sFolder that matches none of the entries' thumbnail names is deleted;
    // rFolder is checked the same way against the corrected-copy names.
    for (const DirEntry& e : plainFiles(m_folders.TrashSFolder)) {
        if (!thumbnails.contains(folded(e.name)))
            orvi::DeleteIfExists(childPath(m_folders.TrashSFolder, e.name), kMaskPlain);
    }
    for (const DirEntry& e : plainFiles(m_folders.TrashRFolder)) {
        if (!corrected.contains(folded(e.name)))
            orvi::DeleteIfExists(childPath(m_folders.TrashRFolder, e.name), kMaskPlain);
    }
}

bool InternalTrash::SyncTrashInfo()
{
    // The table is loaded first, so it is compared with the folder as the file has it, not as
    // memory last held it.
    LoadTrashInfo();
    QStringList pictures;
    for (const DirEntry& e : plainFiles(m_folders.TrashFolder)) {
        if (m_types.IsPictureFile(e.name))
            pictures << e.name;
    }
    QSet<QString> listed;
    for (const QString& name : pictures)
        listed.insert(folded(name));

    // Entries whose picture is gone leave the table; the others keep their order.
    const int before = m_trashN;
    QSet<QString> claimed;
    keepEntries([&](int i) {
        const QString trashName = GetTrashFileName(m_trashNos[size_t(i)], m_entries[size_t(i)].PicInfo.FileName);
        // When two entries name the same file, only the first keeps it.
        if (trashName.isEmpty() || !listed.contains(folded(trashName)) || claimed.contains(folded(trashName)))
            return false;
        claimed.insert(folded(trashName));
        return true;
    });
    bool changed = m_trashN != before;

    // Pictures without an entry become entries. Beyond the table's capacity, and with a
    // name the information files cannot hold, they are left where they are.
    for (const QString& name : pictures) {
        if (claimed.contains(folded(name)))
            continue;
        // Stray pictures beyond the capacity stay in the folder without entries.
        if (m_trashN >= kTrashCapacity)
            break;
        if (!isCp932Encodable(name))
            continue;
        if (!adoptStray(name))
            return false;
        changed = true;
    }

    // When the table is empty, no derived files are swept.
    if (m_trashN != 0)
        removeStrayDerivedFiles();
    // The result of the save is not checked; the sync still returns true.
    if (changed)
        SaveTrashInfo();
    return true;
}

} // namespace zv
