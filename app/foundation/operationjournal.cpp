#include "app/foundation/operationjournal.h"

#include "app/foundation/albumfiles.h"
#include "app/foundation/stocklookup.h"
#include "control/base/albuminfofiles.h"
#include "control/base/binaryinfofile.h"
#include "control/base/derivednames.h"
#include "control/base/infofileoptions.h"
#include "control/stock/stockidentity.h"
#include "control/stock/stockinfofile.h"
#include "platform/fs/attributes.h"
#include "platform/fs/dirlookup.h"
#include "platform/fs/fileops.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/safewrite.h"
#include "platform/prompt/prompt.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <limits>
#include <memory>

namespace zv {

namespace {

const QString kJournalName = QStringLiteral("OperationJournal.json");
constexpr qint64 kMaxJournalBytes = 64LL * 1024 * 1024;

const char* kindName(OperationJournal::Kind kind)
{
    switch (kind) {
    case OperationJournal::Kind::PictureMove:
        return "pictureMove";
    case OperationJournal::Kind::PictureCopy:
        return "pictureCopy";
    case OperationJournal::Kind::AlbumMove:
        return "albumMove";
    case OperationJournal::Kind::TrashDelete:
        return "trashDelete";
    case OperationJournal::Kind::AlbumCopy:
        return "albumCopy";
    case OperationJournal::Kind::FolderMerge:
        return "folderMerge";
    }
    return "";
}

std::optional<OperationJournal::Kind> kindOf(const QString& name)
{
    for (auto k :
         {OperationJournal::Kind::PictureMove, OperationJournal::Kind::PictureCopy, OperationJournal::Kind::AlbumMove,
          OperationJournal::Kind::TrashDelete, OperationJournal::Kind::AlbumCopy, OperationJournal::Kind::FolderMerge})
        if (name == QLatin1String(kindName(k)))
            return k;
    return std::nullopt;
}

QString parentOf(const QString& path)
{
    QString folder, last;
    splitLastPart(path, folder, last);
    return folder;
}

bool exists(const QString& path)
{
    return !path.isEmpty() && fileAttributes(path) >= 0;
}

bool isFolderPath(const QString& path)
{
    const int a = fileAttributes(path);
    return a >= 0 && (a & Attr::Directory);
}

bool sameContent(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        const QByteArray x = fa.read(1 << 16), y = fb.read(1 << 16);
        if (x != y || x.isEmpty())
            return x == y && fa.atEnd();
    }
    return true;
}

// Moves a file whose read-only mark must not stop it.
bool moveKeepingMarks(const QString& from, const QString& to)
{
    const int a = fileAttributes(from);
    const bool readOnly = a >= 0 && (a & Attr::ReadOnly) && !(a & Attr::Directory);
    if (readOnly)
        setFileAttributes(from, a & ~Attr::ReadOnly);
    const bool moved = moveEntry(from, to).ok();
    if (readOnly)
        setFileAttributes(moved ? to : from, a);
    return moved;
}

// One file step of a move brought to its end. A target that exists under its name is
// complete (copies get their names only after they arrived), so a source still beside
// it is the half of a move whose delete did not happen. A picture never replaces another
// file: where the two differ, both stay.
bool finishMove(const JournalFile& f)
{
    if (!exists(f.from))
        return true;
    if (exists(f.to)) {
        if (isFolderPath(f.from) || isFolderPath(f.to)) {
            // A folder of information: the target has it complete; the rest of the source goes.
            return deleteTree(f.from).ok();
        }
        if (f.derived) {
            // A stale derived file of the same name, or the complete copy: either way the
            // source's is the one the records belong to.
            setFileAttributes(f.to, 0);
            if (!removeFile(f.to).ok())
                return false;
            return moveKeepingMarks(f.from, f.to);
        }
        if (!sameContent(f.from, f.to))
            return false;
        setFileAttributes(f.from, 0);
        return removeFile(f.from).ok();
    }
    if (!exists(parentOf(f.to)) && !makeFolder(parentOf(f.to)).ok())
        return false;
    return moveKeepingMarks(f.from, f.to);
}

bool finishCopy(const JournalFile& f)
{
    if (!exists(f.from) || exists(f.to))
        return true;
    if (!exists(parentOf(f.to)) && !makeFolder(parentOf(f.to)).ok())
        return false;
    return copyFile(f.from, f.to).ok();
}

// A step taken back before any record promised the pictures elsewhere.
bool takeBackMove(const JournalFile& f)
{
    if (!exists(f.to))
        return true;
    if (exists(f.from))
        return true; // the move never happened: what stands at the target is not ours
    return moveKeepingMarks(f.to, f.from);
}

struct Table
{
    orvi::AlbumInfo album;
    std::unique_ptr<orvi::PictureTable> pictures = std::make_unique<orvi::PictureTable>();
    int read = -1;
};

Table readTable(const QString& infoFolder)
{
    Table t;
    bool old = false;
    t.read = orvi::OpenAlbumInfo(infoFolder, t.album, *t.pictures, old);
    if (t.read <= 0) {
        t.album = orvi::AlbumInfo();
        t.album.PicN = 0;
        *t.pictures = orvi::PictureTable();
    }
    return t;
}

int indexOfName(const Table& t, const QString& name)
{
    for (int i = 0; i < t.album.PicN; ++i)
        if ((*t.pictures)[size_t(i)].FileName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Removes the records at the given positions; false when the file could not be saved.
bool removeRecords(const QString& infoFolder, Table& t, QList<int> positions)
{
    if (positions.isEmpty())
        return true;
    std::sort(positions.begin(), positions.end());
    const int index = t.album.IndexPicNo;
    const QString indexName = index >= 0 && index < t.album.PicN ? (*t.pictures)[size_t(index)].FileName : QString();
    qint64 total = t.album.TotalSize;
    int kept = 0;
    for (int i = 0; i < t.album.PicN; ++i) {
        if (positions.contains(i)) {
            total -= (*t.pictures)[size_t(i)].FileSize;
            continue;
        }
        if (kept != i)
            (*t.pictures)[size_t(kept)] = (*t.pictures)[size_t(i)];
        ++kept;
    }
    for (int i = kept; i < t.album.PicN; ++i)
        (*t.pictures)[size_t(i)] = orvi::PictureInfo();
    t.album.PicN = int16_t(kept);
    t.album.TotalSize = int32_t(std::clamp<qint64>(total, 0, std::numeric_limits<int32_t>::max()));
    t.album.IndexPicNo = 0;
    for (int i = 0; i < kept; ++i)
        if ((*t.pictures)[size_t(i)].FileName == indexName)
            t.album.IndexPicNo = int16_t(i);
    return SaveAlbumInfo(infoFolder, t.album, *t.pictures);
}

// The target's records for the pictures of a phase-1 operation, added again where a
// failed or interrupted write left them out.
bool addMissingRecords(const OperationJournal& j)
{
    Table t = readTable(j.targetInfoFolder);
    const bool fresh = t.album.PicN == 0;
    bool changed = false;
    for (int i = 0; i < j.pictures.size() && i < j.records.size(); ++i) {
        if (indexOfName(t, j.pictures[i].dest) >= 0)
            continue;
        if (t.album.PicN >= orvi::kMaxPictures)
            return false;
        orvi::PictureInfo rec = j.records[i];
        rec.FileName = j.pictures[i].dest;
        (*t.pictures)[size_t(t.album.PicN)] = rec;
        t.album.PicN = int16_t(t.album.PicN + 1);
        t.album.TotalSize =
            int32_t(std::min<qint64>(qint64(t.album.TotalSize) + rec.FileSize, std::numeric_limits<int32_t>::max()));
        changed = true;
    }
    if (!changed)
        return true;
    if (fresh) {
        t.album.IndexPicNo = 0;
        if (t.album.AlbDate == 0)
            t.album.AlbDate = (*t.pictures)[0].TakeDate;
    }
    return SaveAlbumInfo(j.targetInfoFolder, t.album, *t.pictures);
}

// Phase 0: the target may hold records written just before the kill; their files never came.
bool dropUnarrivedTargetRecords(const OperationJournal& j)
{
    if (!exists(j.targetInfoFolder))
        return true;
    Table t = readTable(j.targetInfoFolder);
    QList<int> positions;
    for (const JournalPicture& p : j.pictures) {
        const int at = indexOfName(t, p.dest);
        if (at >= 0 && !exists(childPath(j.targetFolder, p.dest)))
            positions.append(at);
    }
    return removeRecords(j.targetInfoFolder, t, positions);
}

bool trashEntryListed(const InternalTrash& trash, int number, const QString& name)
{
    for (int i = 0; i < trash.TrashN(); ++i)
        if (trash.TrashNos()[size_t(i)] == number &&
            trash.Entries()[size_t(i)].PicInfo.FileName.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool completeTrash(const OperationJournal& j, const RecoveryContext& ctx)
{
    TrashNumbers numbers;
    numbers.fill(int16_t(TrashInfoFile::kFreeNumber));
    InternalTrash trash(ctx.trash, numbers, ctx.types);
    trash.LoadTrashInfo();
    bool changed = false;
    for (int i = 0; i < j.pictures.size() && i < j.records.size(); ++i) {
        const JournalPicture& p = j.pictures[i];
        if (trashEntryListed(trash, p.trashNo, p.dest))
            continue;
        if (trash.TrashN() >= kTrashCapacity)
            return false;
        const int slot = trash.TrashN();
        trash.TrashNos()[size_t(slot)] = int16_t(p.trashNo);
        trash.Entries()[size_t(slot)] = TrashEntry{j.sourceFolder, j.records[i]};
        trash.setTrashN(int16_t(slot + 1));
        changed = true;
    }
    if (changed && !trash.SaveTrashInfo())
        return false;
    bool ok = true;
    for (const JournalFile& f : j.files)
        ok = finishMove(f) && ok;
    return ok;
}

bool takeBackTrash(const OperationJournal& j, const RecoveryContext& ctx)
{
    bool ok = true;
    for (auto it = j.files.crbegin(); it != j.files.crend(); ++it)
        ok = takeBackMove(*it) && ok;
    TrashNumbers numbers;
    numbers.fill(int16_t(TrashInfoFile::kFreeNumber));
    InternalTrash trash(ctx.trash, numbers, ctx.types);
    trash.LoadTrashInfo();
    int kept = 0;
    const int before = trash.TrashN();
    for (int i = 0; i < before; ++i) {
        bool ours = false;
        for (const JournalPicture& p : j.pictures)
            ours = ours || (trash.TrashNos()[size_t(i)] == p.trashNo &&
                            trash.Entries()[size_t(i)].PicInfo.FileName.compare(p.dest, Qt::CaseInsensitive) == 0);
        if (ours)
            continue;
        if (kept != i) {
            trash.Entries()[size_t(kept)] = trash.Entries()[size_t(i)];
            trash.TrashNos()[size_t(kept)] = trash.TrashNos()[size_t(i)];
        }
        ++kept;
    }
    for (int i = kept; i < before; ++i) {
        trash.TrashNos()[size_t(i)] = int16_t(TrashInfoFile::kFreeNumber);
        trash.Entries()[size_t(i)] = TrashEntry{};
    }
    trash.setTrashN(int16_t(kept));
    return (kept == before || trash.SaveTrashInfo()) && ok;
}

QStringList pictureNames(const OperationJournal& j)
{
    QStringList names;
    for (const JournalPicture& p : j.pictures)
        names.append(p.name);
    return names;
}

// The folders whose leftovers a finished recovery removes.
QStringList foldersOf(const OperationJournal& j)
{
    QStringList folders;
    for (const QString& f : {j.sourceFolder, j.sourceInfoFolder, j.targetFolder, j.targetInfoFolder}) {
        if (f.isEmpty())
            continue;
        for (const QString& sub : {QString(), orvi::kSFolderName, orvi::kRFolderName, orvi::kPFolderName}) {
            const QString path = sub.isEmpty() ? f : childPath(f, sub);
            if (!folders.contains(path))
                folders.append(path);
        }
    }
    return folders;
}

// The old folder of a moved album goes when nothing but its hidden-names list is left.
void removeEmptyFolder(const QString& folder)
{
    if (removeFolder(folder).ok())
        return;
    QList<DirEntry> entries;
    dirList(childPath(folder, QStringLiteral("*")), Attr::Hidden | Attr::System | Attr::Directory, entries);
    if (entries.size() == 1 && entries.first().name == QLatin1String(".hidden")) {
        deleteTree(childPath(folder, entries.first().name));
        removeFolder(folder);
    }
}

} // namespace

QByteArray OperationJournal::encode() const
{
    QJsonObject o;
    o.insert(QStringLiteral("kind"), QLatin1String(kindName(kind)));
    o.insert(QStringLiteral("phase"), phase);
    o.insert(QStringLiteral("source"), sourceFolder);
    o.insert(QStringLiteral("sourceInfo"), sourceInfoFolder);
    o.insert(QStringLiteral("target"), targetFolder);
    o.insert(QStringLiteral("targetInfo"), targetInfoFolder);
    QJsonArray pics;
    for (const JournalPicture& p : pictures)
        pics.append(QJsonObject{{QStringLiteral("name"), p.name},
                                {QStringLiteral("dest"), p.dest},
                                {QStringLiteral("trashNo"), p.trashNo}});
    o.insert(QStringLiteral("pictures"), pics);
    if (!records.isEmpty()) {
        // The records travel in the information file's own layout, so nothing of them is lost.
        orvi::AlbumInfo album;
        auto table = std::make_unique<orvi::PictureTable>();
        const int n = int(std::min<qsizetype>(records.size(), orvi::kMaxPictures));
        for (int i = 0; i < n; ++i)
            (*table)[size_t(i)] = records[i];
        album.PicN = int16_t(n);
        album.IndexPicNo = 0;
        const auto bytes = orvi::encodePicInfo3(album, *table);
        if (!bytes)
            return {};
        o.insert(QStringLiteral("records"), QString::fromLatin1(bytes->toBase64()));
    }
    QJsonArray list;
    for (const JournalFile& f : files) {
        QJsonObject step{{QStringLiteral("from"), f.from},
                         {QStringLiteral("to"), f.to},
                         {QStringLiteral("picture"), f.picture},
                         {QStringLiteral("derived"), f.derived}};
        if (!f.aside.isEmpty())
            step.insert(QStringLiteral("aside"), f.aside);
        list.append(step);
    }
    o.insert(QStringLiteral("files"), list);
    if (!albums.isEmpty()) {
        QJsonArray merged;
        for (const JournalAlbum& a : albums)
            merged.append(QJsonObject{{QStringLiteral("folder"), a.folder},
                                      {QStringLiteral("destination"), a.destination},
                                      {QStringLiteral("existed"), a.destinationExisted},
                                      {QStringLiteral("created"), a.created},
                                      {QStringLiteral("savedName"), a.savedName},
                                      {QStringLiteral("saved"), QString::fromLatin1(a.saved.toBase64())}});
        o.insert(QStringLiteral("albums"), merged);
    }
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

namespace {

// The journal is read strictly: a field of another type than the program writes makes it a
// damaged journal, never an empty path or a number 0 that recovery would act on.
std::optional<QString> textField(const QJsonObject& o, const char* name)
{
    const QJsonValue v = o.value(QLatin1String(name));
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

std::optional<int> intField(const QJsonObject& o, const char* name)
{
    const QJsonValue v = o.value(QLatin1String(name));
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (d != double(int(d)))
        return std::nullopt;
    return int(d);
}

} // namespace

std::optional<OperationJournal> OperationJournal::decode(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const auto kindText = textField(o, "kind");
    const auto kind = kindText ? kindOf(*kindText) : std::nullopt;
    const auto phase = intField(o, "phase");
    const auto source = textField(o, "source"), sourceInfo = textField(o, "sourceInfo");
    const auto target = textField(o, "target"), targetInfo = textField(o, "targetInfo");
    const QJsonValue pictures = o.value(QStringLiteral("pictures")), files = o.value(QStringLiteral("files"));
    if (!kind || !phase || !source || !sourceInfo || !target || !targetInfo || !pictures.isArray() || !files.isArray())
        return std::nullopt;
    OperationJournal j;
    j.kind = *kind;
    j.phase = *phase;
    j.sourceFolder = *source;
    j.sourceInfoFolder = *sourceInfo;
    j.targetFolder = *target;
    j.targetInfoFolder = *targetInfo;
    for (const QJsonValue& v : pictures.toArray()) {
        if (!v.isObject())
            return std::nullopt;
        const QJsonObject p = v.toObject();
        const auto name = textField(p, "name"), dest = textField(p, "dest");
        const auto trashNo = intField(p, "trashNo");
        if (!name || !dest || !trashNo)
            return std::nullopt;
        j.pictures.append({*name, *dest, *trashNo});
    }
    const QJsonValue recs = o.value(QStringLiteral("records"));
    if (!recs.isUndefined() && !recs.isString())
        return std::nullopt;
    if (!recs.toString().isEmpty()) {
        orvi::AlbumInfo album;
        auto table = std::make_unique<orvi::PictureTable>();
        if (!orvi::decodePicInfo3(QByteArray::fromBase64(recs.toString().toLatin1()), album, *table))
            return std::nullopt;
        for (int i = 0; i < album.PicN; ++i)
            j.records.append((*table)[size_t(i)]);
        if (j.records.size() != j.pictures.size())
            return std::nullopt;
    }
    for (const QJsonValue& v : files.toArray()) {
        if (!v.isObject())
            return std::nullopt;
        const QJsonObject f = v.toObject();
        const auto from = textField(f, "from"), to = textField(f, "to");
        const auto picture = intField(f, "picture");
        const QJsonValue derived = f.value(QStringLiteral("derived")), aside = f.value(QStringLiteral("aside"));
        if (!from || !to || !picture || !derived.isBool() || (!aside.isUndefined() && !aside.isString()))
            return std::nullopt;
        j.files.append({*from, *to, *picture, derived.toBool(), aside.toString()});
    }
    const QJsonValue albums = o.value(QStringLiteral("albums"));
    if (!albums.isUndefined() && !albums.isArray())
        return std::nullopt;
    for (const QJsonValue& v : albums.toArray()) {
        if (!v.isObject())
            return std::nullopt;
        const QJsonObject a = v.toObject();
        const auto folder = textField(a, "folder"), destination = textField(a, "destination");
        const auto savedName = textField(a, "savedName"), saved = textField(a, "saved");
        const QJsonValue existed = a.value(QStringLiteral("existed")), created = a.value(QStringLiteral("created"));
        if (!folder || !destination || !savedName || !saved || !existed.isBool() || !created.isDouble())
            return std::nullopt;
        const auto bytes = QByteArray::fromBase64Encoding(saved->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!bytes)
            return std::nullopt;
        j.albums.append({*folder, *destination, existed.toBool(), created.toDouble(), *savedName, *bytes});
    }
    return j;
}

QString journalPath(const QString& dataFolder)
{
    return childPath(dataFolder, kJournalName);
}

bool writeJournal(const QString& dataFolder, const OperationJournal& journal)
{
    // Without a data folder the journal would land wherever the process happens to run.
    if (dataFolder.isEmpty())
        return false;
    const QByteArray bytes = journal.encode();
    return !bytes.isEmpty() && writeFileAtomically(journalPath(dataFolder), bytes);
}

std::optional<OperationJournal> readJournal(const QString& dataFolder)
{
    QFile file(journalPath(dataFolder));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxJournalBytes)
        return std::nullopt;
    return OperationJournal::decode(file.readAll());
}

bool journalPending(const QString& dataFolder)
{
    return exists(journalPath(dataFolder));
}

void removeJournal(const QString& dataFolder)
{
    removeFile(journalPath(dataFolder));
}

bool removeDepartedRecords(const QString& infoFolder, const QString& albumFolder, const QStringList& names)
{
    if (!exists(infoFolder))
        return true;
    Table t = readTable(infoFolder);
    if (t.read <= 0)
        return true;
    QList<int> positions;
    for (const QString& name : names) {
        const int at = indexOfName(t, name);
        if (at >= 0 && !positions.contains(at) && !exists(childPath(albumFolder, name)))
            positions.append(at);
    }
    return removeRecords(infoFolder, t, positions);
}

namespace {

// A journal that needs no work: a picture move or copy stopped before its target folder was
// made, which changed nothing.
bool journalChangedNothing(const OperationJournal& j)
{
    const bool picturesOnly =
        j.kind == OperationJournal::Kind::PictureMove || j.kind == OperationJournal::Kind::PictureCopy;
    return picturesOnly && j.phase == 0 && isFolderPath(j.sourceFolder) && !isFolderPath(j.targetFolder) &&
           isFolderPath(QFileInfo(j.targetFolder).path());
}

// An album move removes its old folder by design, last: once it is gone and everything
// arrived, only the journal's own removal was left to do.
bool albumMoveFinished(const OperationJournal& j)
{
    return j.kind == OperationJournal::Kind::AlbumMove && !exists(j.sourceFolder) && isFolderPath(j.targetFolder) &&
           std::all_of(j.files.cbegin(), j.files.cend(), [](const JournalFile& f) { return exists(f.to); });
}

enum class Reach { Here, Waiting, Gone };

// A folder not there now waits while its parent is missing too (a drive not mounted); one
// whose parent is there was removed for good.
Reach reachOf(const QString& folder)
{
    if (isFolderPath(folder))
        return Reach::Here;
    return isFolderPath(parentOf(folder)) ? Reach::Gone : Reach::Waiting;
}

Reach foldersReach(const OperationJournal& j)
{
    if (albumMoveFinished(j))
        return Reach::Here;
    if (j.kind == OperationJournal::Kind::FolderMerge) {
        // The target stood before the merge; the source goes at its end.
        const Reach target = reachOf(j.targetFolder);
        if (target != Reach::Here)
            return target;
        return reachOf(j.sourceFolder) == Reach::Waiting ? Reach::Waiting : Reach::Here;
    }
    const bool targetMayBeMissing =
        j.kind == OperationJournal::Kind::AlbumMove || j.kind == OperationJournal::Kind::AlbumCopy;
    const Reach source = reachOf(j.sourceFolder);
    const Reach target = targetMayBeMissing ? Reach::Here : reachOf(j.targetFolder);
    if (source == Reach::Gone || target == Reach::Gone)
        return Reach::Gone;
    return source == Reach::Here && target == Reach::Here ? Reach::Here : Reach::Waiting;
}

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
           exists(childPath(root, orvi::StockInfoFile::kFileName));
}

// A path below root (root itself when allowed) that leads there with no link on the way out.
bool below(const QString& path, const QString& root, const QString& realRoot, bool rootItself = false)
{
    if (path.isEmpty())
        return false;
    if (rootItself && path == root)
        return true;
    return inside(path, root) && !QFileInfo(path).isSymLink() && inside(realPath(path), realRoot);
}

// A folder merge reaches only its two folder trees: every step keeps its place below the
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
    for (JournalFile& f : j.files) {
        f.from = normalisedPath(f.from);
        f.to = normalisedPath(f.to);
        if (f.picture != -1 || f.derived || !below(f.from, j.sourceFolder, realSource) ||
            f.to != j.targetFolder + f.from.mid(j.sourceFolder.size()) || !below(f.to, j.targetFolder, realTarget))
            return QStringLiteral("file step");
        if (f.aside.isEmpty())
            continue;
        f.aside = normalisedPath(f.aside);
        static const QRegularExpression backup(QStringLiteral("^\\.zv-replaced-[0-9]+-"));
        QString folder, name, asideFolder, asideName;
        splitLastPart(f.to, folder, name);
        splitLastPart(f.aside, asideFolder, asideName);
        const QRegularExpressionMatch m = backup.match(asideName);
        if (asideFolder != folder || !m.hasMatch() || asideName.mid(m.capturedLength()) != name ||
            !below(f.aside, j.targetFolder, realTarget))
            return QStringLiteral("file step");
    }
    for (JournalAlbum& a : j.albums) {
        a.folder = normalisedPath(a.folder);
        a.destination = normalisedPath(a.destination);
        if (!below(a.folder, j.sourceFolder, realSource, true) ||
            a.destination != j.targetFolder + a.folder.mid(j.sourceFolder.size()) ||
            !below(a.destination, j.targetFolder, realTarget, true) ||
            (!a.savedName.isEmpty() && (!orvi::IsPlainFileName(a.savedName) || isLeftoverName(a.savedName))))
            return QStringLiteral("album");
    }
    return {};
}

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
    if (j.kind == OperationJournal::Kind::FolderMerge)
        return confineFolderMerge(j);
    if (!j.albums.isEmpty())
        return QStringLiteral("album");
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
        if (f.picture < -1 || f.picture >= j.pictures.size() || !stepConfined(f.from, from) || !stepConfined(f.to, to))
            return QStringLiteral("file step");
    }
    return {};
}

QString operationName(OperationJournal::Kind kind)
{
    switch (kind) {
    case OperationJournal::Kind::PictureMove:
        return QStringLiteral("写真の移動");
    case OperationJournal::Kind::PictureCopy:
        return QStringLiteral("写真のコピー");
    case OperationJournal::Kind::AlbumMove:
        return QStringLiteral("アルバムの移動");
    case OperationJournal::Kind::TrashDelete:
        return QStringLiteral("ゴミ箱への移動");
    case OperationJournal::Kind::AlbumCopy:
        return QStringLiteral("アルバムのコピー");
    case OperationJournal::Kind::FolderMerge:
        return QStringLiteral("フォルダの移動");
    }
    return {};
}

// Phase 0 takes the moved files and the target's records back; phase 1 completes the
// records, the files and the source's shorter table.
bool recoverPictureTransfer(const OperationJournal& j, RecoveryReport& report)
{
    const bool move = j.kind == OperationJournal::Kind::PictureMove;
    bool ok = true;
    if (j.phase == 0) {
        for (auto it = j.files.crbegin(); it != j.files.crend() && move; ++it)
            ok = takeBackMove(*it) && ok;
        return dropUnarrivedTargetRecords(j) && ok;
    }
    report.completed = true;
    ok = addMissingRecords(j);
    for (const JournalFile& f : j.files)
        ok = (move ? finishMove(f) : finishCopy(f)) && ok;
    if (move)
        ok = removeDepartedRecords(j.sourceInfoFolder, j.sourceFolder, pictureNames(j)) && ok;
    return ok;
}

// The move gives the album's stock row to the target before any file moves; a kill before
// the stock table was saved leaves the row naming the old folder, and the moved album would
// open without its information. The row follows here as it would have then (a row that
// already names the target is dropped, as the move drops it). True when the table names no
// old folder any more or holds no row for it.
bool followStockEntry(const OperationJournal& j)
{
    if (j.sourceInfoFolder == j.sourceFolder)
        return true;
    const QString path = childPath(parentOf(j.sourceInfoFolder), orvi::StockInfoFile::kFileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return !exists(path);
    std::optional<orvi::StockInfoFile::Table> table = orvi::StockInfoFile::decode(file.readAll());
    file.close();
    if (!table)
        return true; // a damaged table is never written over
    const int s = FindStockEntry(j.sourceFolder, table->count, table->rows);
    if (s < 0)
        return true;
    const orvi::StockEntry given = orvi::StockIdentity::rowFor(
        j.targetFolder, orvi::StockIdentity::GetFolderDriveInfo(j.targetFolder), table->rows[s].FolderNo);
    if (!orvi::StockInfoFile::rowStorable(given))
        return true; // the move keeps such a row as it was too
    table->rows[s] = given;
    for (int d = 0; d < table->count; ++d) {
        if (d == s || FindStockEntry(j.targetFolder, 1, table->rows.mid(d, 1)) < 0)
            continue;
        table->rows.removeAt(d);
        table->rows.append(orvi::StockEntry{});
        --table->count;
        break;
    }
    const std::optional<QByteArray> bytes = orvi::StockInfoFile::encode(*table);
    return bytes && writeFileAtomically(path, *bytes);
}

// An album move is always completed: its stock entry went to the target first (or follows
// it now).
bool recoverAlbumMove(const OperationJournal& j, RecoveryReport& report)
{
    report.completed = true;
    bool ok = isFolderPath(j.targetFolder) || makeFolder(j.targetFolder).ok();
    ok = ok && followStockEntry(j);
    for (const JournalFile& f : j.files)
        ok = ok && finishMove(f);
    if (ok) {
        removeLeftovers(j.sourceFolder);
        removeEmptyFolder(j.sourceFolder);
        report.movedAlbumFrom = j.sourceFolder;
        report.movedAlbumTo = j.targetFolder;
        report.movedAlbumOwnInfo = j.sourceInfoFolder == j.sourceFolder;
    }
    return ok;
}

// The stock table beside the source's stock folder has a row for the copy.
bool copyHasStockEntry(const OperationJournal& j)
{
    if (!isFolderPath(j.targetFolder))
        return false;
    QFile file(childPath(parentOf(j.sourceInfoFolder), orvi::StockInfoFile::kFileName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<orvi::StockInfoFile::Table> table = orvi::StockInfoFile::decode(file.readAll());
    return table && FindStockEntry(j.targetFolder, table->count, table->rows) >= 0;
}

// A copy whose stock entry is there gets the rest of its pictures; one without it had
// copied no picture yet and goes with the folder made for it.
bool recoverAlbumCopy(const OperationJournal& j, RecoveryReport& report)
{
    if (j.phase == 0 && !copyHasStockEntry(j)) {
        bool ok = true;
        for (const JournalFile& f : j.files)
            if (exists(f.to) && sameContent(f.from, f.to))
                ok = removeFile(f.to).ok() && ok;
        if (isFolderPath(j.targetFolder))
            removeFolder(j.targetFolder);
        return ok;
    }
    report.completed = true;
    bool ok = isFolderPath(j.targetFolder) || makeFolder(j.targetFolder).ok();
    for (const JournalFile& f : j.files)
        ok = ok && finishCopy(f);
    return ok;
}

bool recoverTrashDelete(const OperationJournal& j, const RecoveryContext& ctx, RecoveryReport& report)
{
    if (j.phase == 0)
        return takeBackTrash(j, ctx);
    report.completed = true;
    const bool ok = completeTrash(j, ctx);
    return removeDepartedRecords(j.sourceInfoFolder, j.sourceFolder, pictureNames(j)) && ok;
}

// The folders below a merge target that a step needs, made hidden where their source
// folders are, as the merge makes them.
bool makeMergeFolders(const OperationJournal& j, const QString& to)
{
    QString made = j.targetFolder;
    for (const QString& part : parentOf(to).mid(j.targetFolder.size()).split(u'/', Qt::SkipEmptyParts)) {
        made = childPath(made, part);
        if (isFolderPath(made))
            continue;
        if (!makeFolder(made).ok())
            return false;
        const int a = fileAttributes(j.sourceFolder + made.mid(j.targetFolder.size()));
        if (a >= 0 && (a & Attr::Hidden))
            setFileAttributes(made, Attr::Hidden);
    }
    return true;
}

// One file of a merge brought to its end. A target under its name is the complete copy
// (a move across file systems renames it there only once it arrived) unless the file it
// replaces has not gone aside yet.
bool finishMergeStep(const OperationJournal& j, const JournalFile& f)
{
    if (!exists(f.from))
        return true;
    if (exists(f.to)) {
        if (f.aside.isEmpty() || exists(f.aside)) {
            if (!sameContent(f.from, f.to))
                return false;
            setFileAttributes(f.from, 0);
            return removeFile(f.from).ok();
        }
        if (!renameNoReplace(f.to, f.aside).ok())
            return false;
    }
    return makeMergeFolders(j, f.to) && moveKeepingMarks(f.from, f.to);
}

// Removes the empty folders of a merged source tree, the deepest first (not through links).
void removeEmptyTree(const QString& folder)
{
    const QStringList subs =
        QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& sub : subs)
        removeEmptyTree(childPath(folder, sub));
    removeEmptyFolder(folder);
}

// The temporaries (not backups) of one folder: a move across file systems copies under a
// temporary name beside its target.
int removeTemporaries(const QString& folder)
{
    int n = 0;
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        if (name.startsWith(QLatin1String(".zvtmp-")) && deleteTree(childPath(folder, name)).ok())
            ++n;
    return n;
}

// A folder merge is always completed: the remaining files move, the replaced files go, the
// emptied source folders go, and the temporaries of the folders involved with them.
bool recoverFolderMerge(const OperationJournal& j, RecoveryReport& report)
{
    report.completed = true;
    bool ok = true;
    for (const JournalFile& f : j.files)
        ok = finishMergeStep(j, f) && ok;
    if (!ok)
        return false;
    QStringList folders;
    for (const JournalFile& f : j.files) {
        if (!f.aside.isEmpty() && exists(f.aside)) {
            setFileAttributes(f.aside, 0);
            ok = deleteTree(f.aside).ok() && ok;
        }
        for (const QString& folder : {parentOf(f.from), parentOf(f.to)})
            if (!folders.contains(folder))
                folders.append(folder);
    }
    for (const QString& folder : std::as_const(folders))
        if (isFolderPath(folder))
            report.leftoversRemoved += removeLeftovers(folder);
    report.leftoversRemoved += removeTemporaries(parentOf(j.targetFolder));
    if (isFolderPath(j.sourceFolder))
        removeEmptyTree(j.sourceFolder);
    return ok;
}

bool recoverOperation(const OperationJournal& j, const RecoveryContext& ctx, RecoveryReport& report)
{
    switch (j.kind) {
    case OperationJournal::Kind::PictureMove:
    case OperationJournal::Kind::PictureCopy:
        return recoverPictureTransfer(j, report);
    case OperationJournal::Kind::AlbumMove:
        return recoverAlbumMove(j, report);
    case OperationJournal::Kind::TrashDelete:
        return recoverTrashDelete(j, ctx, report);
    case OperationJournal::Kind::AlbumCopy:
        return recoverAlbumCopy(j, report);
    case OperationJournal::Kind::FolderMerge:
        return recoverFolderMerge(j, report);
    }
    return false;
}

} // namespace

namespace {

// The journal goes to OperationJournal.json.damaged-<date> (-2, -3 ... beside an earlier one)
// and the user hears once what was pending and where its pictures are. Operations work again.
bool setJournalAside(const QString& dataFolder, const OperationJournal* j)
{
    const QString base = journalPath(dataFolder) + QStringLiteral(".damaged-") +
                         QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    QString aside = base;
    for (int n = 2; exists(aside); ++n)
        aside = base + QLatin1Char('-') + QString::number(n);
    const FsResult moved = moveEntry(journalPath(dataFolder), aside);
    const QString crlf = QStringLiteral("\r\n");
    QString text = j ? QStringLiteral("前回中断された%1を完了できませんでした。").arg(operationName(j->kind)) + crlf +
                           crlf + QStringLiteral("写真は次のフォルダにあります。") + crlf + QStringLiteral("  ") +
                           j->sourceFolder + crlf + QStringLiteral("  ") + j->targetFolder
                     : QStringLiteral("前回中断されたファイル操作の記録を読み取れませんでした。");
    if (moved.ok())
        text +=
            crlf + crlf + QStringLiteral("操作の記録は次の名前で残しました。") + crlf + QStringLiteral("  ") + aside;
    else
        text += crlf + crlf + QStringLiteral("操作の記録を移せませんでした。") + crlf + failureReason(moved);
    msgBox(text, MsgButtons::OK, QStringLiteral("ファイル操作の回復"), MsgIcon::Exclamation);
    return moved.ok();
}

RecoveryReport recoverPending(const RecoveryContext& ctx, bool lastTry)
{
    RecoveryReport report;
    if (!journalPending(ctx.dataFolder))
        return report;
    report.found = true;
    std::optional<OperationJournal> read = readJournal(ctx.dataFolder);
    // Journals are written whole under a temporary name: one that cannot be read is damaged.
    if (!read) {
        report.finished = setJournalAside(ctx.dataFolder, nullptr);
        return report;
    }
    OperationJournal& j = *read;
    if (!confineJournal(j, ctx).isEmpty()) {
        report.finished = setJournalAside(ctx.dataFolder, &j);
        return report;
    }
    if (journalChangedNothing(j)) {
        removeJournal(ctx.dataFolder);
        report.finished = true;
        return report;
    }
    switch (foldersReach(j)) {
    case Reach::Waiting:
        return report;
    case Reach::Gone:
        report.finished = setJournalAside(ctx.dataFolder, &j);
        return report;
    case Reach::Here:
        break;
    }
    if (j.kind == OperationJournal::Kind::FolderMerge) {
        // The information follows with the control; the journal stays until it has.
        if (recoverFolderMerge(j, report))
            report.folderMerge = j;
        else if (lastTry)
            report.finished = setJournalAside(ctx.dataFolder, &j);
        return report;
    }
    const bool ok = recoverOperation(j, ctx, report);
    for (const QString& folder : foldersOf(j))
        if (isFolderPath(folder))
            report.leftoversRemoved += removeLeftovers(folder);
    if (ok) {
        removeJournal(ctx.dataFolder);
        report.finished = true;
    } else if (lastTry) {
        // The start is the last try: a journal kept for ever would stop every later operation.
        report.finished = setJournalAside(ctx.dataFolder, &j);
    }
    return report;
}

} // namespace

RecoveryReport recoverPendingOperation(const RecoveryContext& ctx)
{
    return recoverPending(ctx, false);
}

// The leftovers of a folder and of the folders below it (not through symbolic links).
int removeLeftoversBelow(const QString& folder, int depth)
{
    int n = removeLeftovers(folder);
    if (depth <= 0)
        return n;
    const QStringList subs =
        QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString& sub : subs)
        n += removeLeftoversBelow(childPath(folder, sub), depth - 1);
    return n;
}

RecoveryReport recoverAtStart(const RecoveryContext& ctx)
{
    RecoveryReport report = recoverPending(ctx, true);
    // The data folder holds the trash, the shelves, the lists with their thumbnails and the
    // stock: every file the program writes there passes through a temporary.
    QStringList folders{ctx.dataFolder};
    if (!ctx.stockRootFolder.isEmpty() && !ctx.stockRootFolder.startsWith(ctx.dataFolder + QLatin1Char('/')))
        folders.append(ctx.stockRootFolder);
    for (const QString& folder : folders)
        if (isFolderPath(folder))
            report.leftoversRemoved += removeLeftoversBelow(folder, 4);
    return report;
}

void finishFolderMerge(const QString& dataFolder, const QString& workFolder, const OperationJournal& j,
                       const std::function<bool(const JournalAlbum& album, const QString& savedFile)>& merge)
{
    // A merge of information killed on the way left its private folder in the work folder.
    const QStringList stale =
        QDir(workFolder).entryList({QStringLiteral("merge-??????")}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : stale)
        deleteTree(childPath(workFolder, name));
    bool ok = true;
    for (const JournalAlbum& a : j.albums) {
        const QString saved = a.savedName.isEmpty() ? QString() : childPath(workFolder, a.savedName);
        const bool written =
            saved.isEmpty() || a.saved.isEmpty() ||
            ((isFolderPath(workFolder) || makeFolder(workFolder).ok()) && writeFileAtomically(saved, a.saved));
        ok = written && merge(a, saved) && ok;
        if (!saved.isEmpty() && exists(saved))
            removeFile(saved);
    }
    if (ok)
        removeJournal(dataFolder);
    else
        setJournalAside(dataFolder, &j);
}

bool settlePendingOperation(const QString& dataFolder)
{
    if (!journalPending(dataFolder))
        return true;
    return recoverPendingOperation({dataFolder, TrashFolders::inDataFolder(dataFolder), {}, {}}).finished;
}

void prepareFolderForOpen(const QString& dataFolder, const QString& albumFolder)
{
    if (albumFolder.isEmpty())
        return;
    if (!dataFolder.isEmpty() && journalPending(dataFolder)) {
        const std::optional<OperationJournal> j = readJournal(dataFolder);
        const bool named = !j || j->sourceFolder == albumFolder || j->targetFolder == albumFolder ||
                           (j->kind == OperationJournal::Kind::FolderMerge &&
                            (albumFolder.startsWith(j->sourceFolder + QLatin1Char('/')) ||
                             albumFolder.startsWith(j->targetFolder + QLatin1Char('/'))));
        if (named && !recoverPendingOperation({dataFolder, TrashFolders::inDataFolder(dataFolder), {}, {}}).finished)
            return;
    }
    removeAlbumLeftovers(albumFolder, albumFolder);
}

LateWriteCheck::LateWriteCheck() : m_before(writeFailureCount()) {}

bool LateWriteCheck::failed() const
{
    return writeFailureCount() != m_before;
}

bool LateWriteCheck::tell(const QString& title) const
{
    if (!failed())
        return false;
    msgBox(QStringLiteral("処理は終わりましたが、一覧などの情報の一部を保存できませんでした。") +
               QStringLiteral("\r\n\r\n") + lastFailedWriteReason(),
           MsgButtons::OK, title, MsgIcon::Exclamation);
    return true;
}

int removeAlbumLeftovers(const QString& albumFolder, const QString& infoFolder)
{
    int n = 0;
    QStringList folders;
    for (const QString& f : {albumFolder, infoFolder})
        for (const QString& sub : {QString(), orvi::kSFolderName, orvi::kRFolderName, orvi::kPFolderName}) {
            const QString path = f.isEmpty() ? QString() : sub.isEmpty() ? f : childPath(f, sub);
            if (!path.isEmpty() && !folders.contains(path) && isFolderPath(path))
                folders.append(path);
        }
    for (const QString& folder : folders)
        n += removeLeftovers(folder);
    return n;
}

} // namespace zv
