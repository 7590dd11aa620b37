// The journal file: its JSON form and its place in the data folder.

#include "app/foundation/journal/journalcodec.h"
#include "app/foundation/journal/journalidentity.h"
#include "app/foundation/journal/journalwrites.h"
#include "app/foundation/journal/operationjournal.h"
#include "control/base/binaryinfofile.h"
#include "platform/drives/filesystemname.h"
#include "platform/fs/entryhelpers.h"
#include "platform/fs/fileops.h"
#include "platform/fs/regularfile.h"
#include "platform/fs/safewrite.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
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
    case OperationJournal::Kind::FolderMove:
        return "folderMove";
    case OperationJournal::Kind::FolderCopy:
        return "folderCopy";
    }
    return "";
}

std::optional<OperationJournal::Kind> kindOf(const QString& name)
{
    for (auto k :
         {OperationJournal::Kind::PictureMove, OperationJournal::Kind::PictureCopy, OperationJournal::Kind::AlbumMove,
          OperationJournal::Kind::TrashDelete, OperationJournal::Kind::AlbumCopy, OperationJournal::Kind::FolderMerge,
          OperationJournal::Kind::FolderMove, OperationJournal::Kind::FolderCopy})
        if (name == QLatin1String(kindName(k)))
            return k;
    return std::nullopt;
}

// An identity in one text: "absent", or its type, device, inode, size and modification time in
// nanoseconds (numbers too large for a JSON number to keep exactly), then its change and birth
// times, its owner and the name of its file system, which may hold ':' and comes last. A journal
// of an older version wrote the first five only.
QString identityText(const FileIdentity& id)
{
    if (id.state == FileIdentity::State::Absent)
        return QStringLiteral("absent");
    QString text = QStringLiteral("%1:%2:%3:%4:%5")
                       .arg(QChar::fromLatin1(id.type))
                       .arg(id.device)
                       .arg(id.inode)
                       .arg(id.size)
                       .arg(id.modifiedNs);
    if (!id.fileSystem.isEmpty())
        text += QStringLiteral(":%1:%2:%3:").arg(id.changedNs).arg(id.bornNs).arg(id.owner) + id.fileSystem;
    return text;
}

std::optional<FileIdentity> identityFrom(const QJsonValue& v)
{
    FileIdentity id;
    if (v.isUndefined())
        return id;
    if (!v.isString())
        return std::nullopt;
    const QString text = v.toString();
    if (text == QLatin1String("absent")) {
        id.state = FileIdentity::State::Absent;
        return id;
    }
    const QStringList parts = text.split(QLatin1Char(':'));
    if ((parts.size() != 5 && parts.size() < 9) || parts[0].size() != 1 || !QStringLiteral("fdlo").contains(parts[0]))
        return std::nullopt;
    bool ok[7] = {true, true, true, true, true, true, true};
    id.state = FileIdentity::State::Present;
    id.type = parts[0].at(0).toLatin1();
    id.device = parts[1].toULongLong(&ok[0]);
    id.inode = parts[2].toULongLong(&ok[1]);
    id.size = parts[3].toLongLong(&ok[2]);
    id.modifiedNs = parts[4].toLongLong(&ok[3]);
    if (parts.size() > 5) {
        id.changedNs = parts[5].toLongLong(&ok[4]);
        id.bornNs = parts[6].toLongLong(&ok[5]);
        id.owner = parts[7].toLongLong(&ok[6]);
        id.fileSystem = parts.mid(8).join(QLatin1Char(':'));
        if (id.fileSystem.isEmpty() || id.changedNs < 0 || id.bornNs < 0 || id.owner < -1)
            return std::nullopt;
    }
    // A device number 0 is none a file system has: an identity of it would match on every one.
    if (std::find(std::begin(ok), std::end(ok), false) != std::end(ok) || id.size < 0 || id.device == 0)
        return std::nullopt;
    return id;
}

void insertIdentity(QJsonObject& o, const char* name, const FileIdentity& id)
{
    if (id.state != FileIdentity::State::Unrecorded)
        o.insert(QLatin1String(name), identityText(id));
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
        if (!f.aside.isEmpty() && f.asideSize >= 0)
            step.insert(QStringLiteral("asideSize"), double(f.asideSize));
        insertIdentity(step, "fromId", f.source);
        insertIdentity(step, "replacedId", f.replaced);
        list.append(step);
    }
    o.insert(QStringLiteral("files"), list);
    if (filesDone)
        o.insert(QStringLiteral("filesDone"), true);
    if (identified) {
        o.insert(QStringLiteral("identified"), true);
        insertIdentity(o, "sourceId", sourceRoot);
        insertIdentity(o, "targetId", targetRoot);
        insertIdentity(o, "targetParentId", targetParent);
        QJsonArray tree;
        for (const JournalFolder& f : folders)
            tree.append(QJsonArray{f.path, identityText(f.identity)});
        if (!tree.isEmpty())
            o.insert(QStringLiteral("folders"), tree);
        if (!temporaries.isEmpty())
            o.insert(QStringLiteral("temporaries"), QJsonArray::fromStringList(temporaries));
        QJsonArray driveList;
        for (const JournalDrive& d : drives)
            driveList.append(QJsonArray{d.fileSystem, d.label, d.mountPoint});
        if (!driveList.isEmpty())
            o.insert(QStringLiteral("drives"), driveList);
    }
    if (!albums.isEmpty()) {
        QJsonArray merged;
        for (const JournalAlbum& a : albums) {
            QJsonObject album{{QStringLiteral("folder"), a.folder},
                              {QStringLiteral("destination"), a.destination},
                              {QStringLiteral("existed"), a.destinationExisted},
                              {QStringLiteral("created"), a.created},
                              {QStringLiteral("savedName"), a.savedName},
                              {QStringLiteral("saved"), QString::fromLatin1(a.saved.toBase64())},
                              {QStringLiteral("ownInfo"), a.ownInfo}};
            if (!a.records.isEmpty())
                album.insert(QStringLiteral("records"), QString::fromLatin1(a.records.toBase64()));
            merged.append(album);
        }
        o.insert(QStringLiteral("albums"), merged);
    }
    // Identities in decimal text: a number of the JSON form keeps 53 bits only.
    if (!madeFolder.path.isEmpty()) {
        QJsonObject made{{QStringLiteral("path"), madeFolder.path},
                         {QStringLiteral("device"), QString::number(madeFolder.identity.device)},
                         {QStringLiteral("inode"), QString::number(madeFolder.identity.inode)}};
        // By name only beside the device and inode, which a reader of an older version reads.
        if (madeFolder.identity.named())
            insertIdentity(made, "id", madeFolder.identity);
        o.insert(QStringLiteral("madeFolder"), made);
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
    // The range is checked on the double: converting one outside int's range is undefined.
    const double d = v.toDouble();
    if (!(d >= double(std::numeric_limits<int>::min()) && d <= double(std::numeric_limits<int>::max())) ||
        d != std::floor(d))
        return std::nullopt;
    return int(d);
}

// A field that may be missing (a journal of an older version): there, it must be of its type.
bool absentOr(const QJsonValue& v, bool (QJsonValue::*is)() const)
{
    return v.isUndefined() || (v.*is)();
}

// Each element of an optional list read by `read`; none when the list or one of them is not
// the program's.
template <typename T, typename Read> bool readList(const QJsonValue& list, QList<T>& into, Read read)
{
    if (!absentOr(list, &QJsonValue::isArray))
        return false;
    for (const QJsonValue& v : list.toArray()) {
        std::optional<T> each = read(v);
        if (!each)
            return false;
        into.append(std::move(*each));
    }
    return true;
}

// Base64 text as the program writes it (strictly), or the empty text of a field it left out.
std::optional<QByteArray> base64Field(const QJsonValue& v)
{
    if (!absentOr(v, &QJsonValue::isString))
        return std::nullopt;
    auto bytes = QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return std::nullopt;
    return *bytes;
}

std::optional<JournalPicture> readPicture(const QJsonValue& v)
{
    const QJsonObject p = v.toObject();
    const auto name = textField(p, "name"), dest = textField(p, "dest");
    const auto trashNo = intField(p, "trashNo");
    if (!v.isObject() || !name || !dest || !trashNo)
        return std::nullopt;
    return JournalPicture{*name, *dest, *trashNo};
}

std::optional<JournalDrive> readDrive(const QJsonValue& v)
{
    const QJsonArray d = v.toArray();
    if (!v.isArray() || d.size() != 3 || !d[0].isString() || !d[1].isString() || !d[2].isString())
        return std::nullopt;
    return JournalDrive{d[0].toString(), d[1].toString(), d[2].toString()};
}

std::optional<QString> readText(const QJsonValue& v)
{
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

// The pictures' records in the information file's layout, one for each picture.
bool readRecords(const QJsonValue& v, OperationJournal& j)
{
    if (!absentOr(v, &QJsonValue::isString))
        return false;
    if (v.toString().isEmpty())
        return true;
    orvi::AlbumInfo album;
    auto table = std::make_unique<orvi::PictureTable>();
    if (!orvi::decodePicInfo3(QByteArray::fromBase64(v.toString().toLatin1()), album, *table))
        return false;
    for (int i = 0; i < album.PicN; ++i)
        j.records.append((*table)[size_t(i)]);
    return j.records.size() == j.pictures.size();
}

// A folder copy's temporary folder: its path, device and inode in decimal text, and its
// identity by name beside them (a journal of an older version has none).
bool readMadeFolder(const QJsonValue& made, JournalMadeFolder& into)
{
    if (made.isUndefined())
        return true;
    const QJsonObject m = made.toObject();
    const auto path = textField(m, "path"), device = textField(m, "device"), inode = textField(m, "inode");
    const auto identity = made.isObject() ? identityFrom(m.value(QStringLiteral("id"))) : std::nullopt;
    bool deviceRead = false, inodeRead = false;
    into.path = path.value_or(QString());
    const quint64 deviceNo = device.value_or(QString()).toULongLong(&deviceRead);
    const quint64 inodeNo = inode.value_or(QString()).toULongLong(&inodeRead);
    if (!made.isObject() || !path || path->isEmpty() || !deviceRead || !inodeRead || !identity)
        return false;
    if (identity->state != FileIdentity::State::Unrecorded) {
        if (!identity->named() || identity->type != 'd' || identity->device != deviceNo || identity->inode != inodeNo)
            return false;
        into.identity = *identity;
    } else if (deviceNo != 0 || inodeNo != 0) {
        into.identity.state = FileIdentity::State::Present;
        into.identity.type = 'd';
        into.identity.device = deviceNo;
        into.identity.inode = inodeNo;
    }
    return true;
}

} // namespace

namespace journal {

std::optional<FileIdentity> readIdentity(const QJsonValue& v)
{
    return identityFrom(v);
}

std::optional<JournalFile> readFileStep(const QJsonValue& v)
{
    const QJsonObject f = v.toObject();
    const auto from = textField(f, "from"), to = textField(f, "to");
    const auto picture = intField(f, "picture");
    const QJsonValue derived = f.value(QStringLiteral("derived")), aside = f.value(QStringLiteral("aside"));
    const QJsonValue asideSize = f.value(QStringLiteral("asideSize"));
    if (!v.isObject() || !from || !to || !picture || !derived.isBool() || !absentOr(aside, &QJsonValue::isString))
        return std::nullopt;
    // A size is a whole number of bytes; a journal of an older version has none.
    const double size = asideSize.isUndefined() ? -1 : asideSize.isDouble() ? asideSize.toDouble() : -2;
    if (size < -1 || size > 9.0e15 || size != std::floor(size) || (size >= 0 && aside.toString().isEmpty()))
        return std::nullopt;
    const auto source = identityFrom(f.value(QStringLiteral("fromId")));
    const auto replaced = identityFrom(f.value(QStringLiteral("replacedId")));
    if (!source || !replaced)
        return std::nullopt;
    return JournalFile{*from, *to, *picture, derived.toBool(), aside.toString(), qint64(size), *source, *replaced};
}

std::optional<JournalFolder> readFolder(const QJsonValue& v)
{
    const QJsonArray pair = v.toArray();
    const auto id = pair.size() == 2 && pair[0].isString() ? identityFrom(pair[1]) : std::nullopt;
    if (!id || !id->present())
        return std::nullopt;
    return JournalFolder{pair[0].toString(), *id};
}

std::optional<JournalAlbum> readAlbum(const QJsonValue& v)
{
    const QJsonObject a = v.toObject();
    const auto folder = textField(a, "folder"), destination = textField(a, "destination");
    const auto savedName = textField(a, "savedName"), savedText = textField(a, "saved");
    const QJsonValue existed = a.value(QStringLiteral("existed")), created = a.value(QStringLiteral("created"));
    const QJsonValue ownInfo = a.value(QStringLiteral("ownInfo"));
    if (!v.isObject() || !folder || !destination || !savedName || !savedText || !existed.isBool() ||
        !created.isDouble() || !absentOr(ownInfo, &QJsonValue::isBool))
        return std::nullopt;
    const auto saved = base64Field(*savedText);
    // The album's own records, in the information file's layout; a journal of an older version
    // has none.
    const auto kept = base64Field(a.value(QStringLiteral("records")));
    if (!saved || !kept)
        return std::nullopt;
    if (!kept->isEmpty()) {
        orvi::AlbumInfo album;
        auto table = std::make_unique<orvi::PictureTable>();
        if (!orvi::decodePicInfo3(*kept, album, *table))
            return std::nullopt;
    }
    return JournalAlbum{*folder,    *destination, existed.toBool(), created.toDouble(),
                        *savedName, *saved,       ownInfo.toBool(), *kept};
}

} // namespace journal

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
    const QJsonValue identified = o.value(QStringLiteral("identified"));
    const QJsonValue filesDone = o.value(QStringLiteral("filesDone"));
    const auto sourceRoot = identityFrom(o.value(QStringLiteral("sourceId")));
    const auto targetRoot = identityFrom(o.value(QStringLiteral("targetId")));
    const auto targetParent = identityFrom(o.value(QStringLiteral("targetParentId")));
    if (!kind || !phase || !source || !sourceInfo || !target || !targetInfo || !pictures.isArray() ||
        !files.isArray() || !absentOr(identified, &QJsonValue::isBool) || !absentOr(filesDone, &QJsonValue::isBool) ||
        !sourceRoot || !targetRoot || !targetParent)
        return std::nullopt;
    OperationJournal j;
    j.kind = *kind;
    j.phase = *phase;
    j.sourceFolder = *source;
    j.sourceInfoFolder = *sourceInfo;
    j.targetFolder = *target;
    j.targetInfoFolder = *targetInfo;
    j.identified = identified.toBool();
    j.filesDone = filesDone.toBool();
    j.sourceRoot = *sourceRoot;
    j.targetRoot = *targetRoot;
    j.targetParent = *targetParent;
    // The drives only name what a wait is for: a journal without them (of an older version) waits
    // naming its folders.
    if (!readList(pictures, j.pictures, readPicture) || !readRecords(o.value(QStringLiteral("records")), j) ||
        !readList(files, j.files, journal::readFileStep) ||
        !readList(o.value(QStringLiteral("folders")), j.folders, journal::readFolder) ||
        !readList(o.value(QStringLiteral("temporaries")), j.temporaries, readText) ||
        !readList(o.value(QStringLiteral("drives")), j.drives, readDrive) ||
        !readList(o.value(QStringLiteral("albums")), j.albums, journal::readAlbum) ||
        !readMadeFolder(o.value(QStringLiteral("madeFolder")), j.madeFolder))
        return std::nullopt;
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
    // One journal at a time: a pending one of another operation (or one that cannot be read) is
    // finished or set aside by its recovery, never written over.
    std::optional<OperationJournal> pending;
    if (journalPending(dataFolder)) {
        pending = readJournal(dataFolder);
        if (!pending || !journal::sameOperation(*pending, journal))
            return false;
    }
    const FileSystemNameScope names;
    OperationJournal recorded = journal;
    journal::recordIdentities(recorded, pending);
    const QByteArray bytes = recorded.encode();
    return !bytes.isEmpty() && writeFileAtomically(journalPath(dataFolder), bytes);
}

std::optional<OperationJournal> readJournal(const QString& dataFolder)
{
    return readJournalFile(journalPath(dataFolder));
}

std::optional<OperationJournal> readJournalFile(const QString& path)
{
    // A named pipe at the journal's name is refused, never waited on.
    QFile file(path);
    if (!openRegularFile(file) || file.size() > kMaxJournalBytes)
        return std::nullopt;
    return OperationJournal::decode(file.readAll());
}

bool journalPending(const QString& dataFolder)
{
    return pathExists(journalPath(dataFolder));
}

void removeJournal(const QString& dataFolder)
{
    removeFile(journalPath(dataFolder));
    removeWriteLog(dataFolder);
}

} // namespace zv
